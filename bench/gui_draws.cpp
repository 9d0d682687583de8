// Processor time of a menu-like frame on the OpenGL device (with no display set,
// SDL_VIDEODRIVER=offscreen gives Mesa's software renderer) at 800 x 600, summed over every
// thread of the process (the renderer's own threads included), against one full-screen
// textured quad drawn by the same device, all in one run:
//   quad           clear, one full-screen textured quad (not blended), present
//   drawn          clear, the full-screen quad blended as the engine's GUI draws it,
//                  twenty texts, present: a menu drawn in full
//   put back       the depth cleared, the kept picture put back, the twenty texts,
//                  present: a menu that did not change
//   texts only     clear, the twenty texts, present: what texts cost
// Rounds of each in turn; the median round of each is printed, in ms a frame and as a
// ratio to the quad.
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl_gl/gfx_gl.h"

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr int32_t kRounds = 7, kFramesPerRound = 60;
constexpr int32_t kTexts = 20;

struct ScreenV {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

const GfxDevice* g_gfx = nullptr;
GfxVertexBuffer* g_quad = nullptr;
GfxTexture* g_picture = nullptr;
GfxFont* g_font = nullptr;
char g_texts[kTexts][32];

double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return (double)u.ru_utime.tv_sec + (double)u.ru_utime.tv_usec / 1e6 + (double)u.ru_stime.tv_sec +
         (double)u.ru_stime.tv_usec / 1e6;
}

// The GUI's states (device start-up): alpha test above 0, blended over what is there.
void GuiStates(bool blended) {
  g_gfx->SetRenderState(kRsAlphaTestEnable, blended ? 1 : 0);
  g_gfx->SetRenderState(kRsAlphaRef, 1);
  g_gfx->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
  g_gfx->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  g_gfx->SetRenderState(kRsAlphaBlendEnable, blended ? 1 : 0);
  g_gfx->SetTextureStageState(0, kTssAlphaOp, kOpModulate);
  g_gfx->SetTextureStageState(0, kTssAlphaArg1, kArgTexture);
  g_gfx->SetTextureStageState(0, kTssAlphaArg2, kArgDiffuse);
}

bool Start(SDL_Window** window) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  GlSetWindowAttributes(0);
  *window = SDL_CreateWindow("gui draws", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (*window == nullptr) return false;
  g_gfx = GlGfxDevice();
  GfxPresentParams p;
  std::memset(&p, 0, sizeof p);
  p.backBufferWidth = kW;
  p.backBufferHeight = kH;
  p.backBufferCount = 1;
  p.windowed = 1;
  p.presentationInterval = kPresentImmediate;
  if (g_gfx->CreateInterface(kGfxSdkVersion) != kGfxOk || g_gfx->CreateDevice(*window, 1, &p) != kGfxOk)
    return false;
  ScreenV q[4] = {{0, kH - 1, 0, 1, 0xFFFFFFFF, 0, 1},
                  {0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                  {kW - 1, kH - 1, 0, 1, 0xFFFFFFFF, 1, 1},
                  {kW - 1, 0, 0, 1, 0xFFFFFFFF, 1, 0}};
  g_quad = g_gfx->CreateVertexBuffer(sizeof q, kFvfScreenVertex);
  void* v = g_quad ? g_gfx->Lock(g_quad, sizeof q) : nullptr;
  if (v == nullptr) return false;
  std::memcpy(v, q, sizeof q);
  g_gfx->Unlock(g_quad);
  // A picture of the loading screen's size with some alpha, as the menu's art.
  std::vector<uint8_t> pixels((size_t)1024 * 768 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint8_t)(i % 4 == 3 ? 255 : (i * 7) & 0xFF);
  DecodedImage image{1024, 768, pixels.data()};
  g_picture = g_gfx->CreateTexture(&image);
  g_font = g_gfx->CreateFont(23, 8, 400, "Arial");
  if (g_picture == nullptr || g_font == nullptr) return false;
  for (int32_t i = 0; i < kTexts; ++i) std::snprintf(g_texts[i], sizeof g_texts[i], "Menu line %d", i);
  return true;
}

enum Kind { kQuad, kDrawn, kKept, kTextsOnly, kKindCount };
const char* const kNames[kKindCount] = {"one full-screen textured quad", "menu drawn in full",
                                        "menu put back from the kept picture", "texts only (no quad)"};

void Frame(Kind kind) {
  if (kind == kKept) {
    g_gfx->Clear(kClearZBuffer, 0xFF000000, 1.0f, 0);
    g_gfx->BeginScene();
    g_gfx->RestorePicture();
  } else {
    g_gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    g_gfx->BeginScene();
    GuiStates(kind != kQuad);
    g_gfx->SetTexture(g_picture);
    if (kind != kTextsOnly) g_gfx->DrawStrip(g_quad, 0, 2);
  }
  if (kind != kQuad) {
    for (int32_t i = 0; i < kTexts; ++i)
      g_gfx->DrawText(g_font, g_texts[i], 200, 20 + 28 * i, 600, 45 + 28 * i, kTextCenter, 0xFFFFFFFF);
  }
  g_gfx->EndScene();
  g_gfx->Present();
}

}  // namespace

int main() {
  SDL_Window* window = nullptr;
  if (!Start(&window)) {
    std::printf("gui_draws: no OpenGL 3.3 device: %s\n", SDL_GetError());
    return 1;
  }
  // The picture the kept frames put back: the menu's quad, kept once.
  g_gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
  g_gfx->BeginScene();
  GuiStates(true);
  g_gfx->SetTexture(g_picture);
  g_gfx->DrawStrip(g_quad, 0, 2);
  if (g_gfx->KeepPicture() != kGfxOk) std::printf("gui_draws: the device keeps no picture\n");
  g_gfx->EndScene();
  g_gfx->Present();

  std::vector<double> ms[kKindCount];
  for (int32_t round = 0; round < kRounds; ++round) {
    for (int32_t k = 0; k < kKindCount; ++k) {
      Frame(static_cast<Kind>(k));  // the change of kind settles outside the timing
      const double start = CpuSeconds();
      for (int32_t f = 0; f < kFramesPerRound; ++f) Frame(static_cast<Kind>(k));
      ms[k].push_back((CpuSeconds() - start) * 1000.0 / kFramesPerRound);
    }
  }
  double median[kKindCount];
  for (int32_t k = 0; k < kKindCount; ++k) {
    std::sort(ms[k].begin(), ms[k].end());
    median[k] = ms[k][ms[k].size() / 2];
  }
  std::printf("processor time a frame at %d x %d, all threads, median of %d rounds of %d frames\n", kW, kH,
              kRounds, kFramesPerRound);
  for (int32_t k = 0; k < kKindCount; ++k)
    std::printf("  %-40s %7.2f ms   %5.2f x the quad\n", kNames[k], median[k], median[k] / median[kQuad]);
  g_gfx->ReleaseFont(g_font);
  g_gfx->ReleaseTexture(g_picture);
  g_gfx->ReleaseVertexBuffer(g_quad);
  g_gfx->ReleaseDevice();
  g_gfx->ReleaseInterface();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
