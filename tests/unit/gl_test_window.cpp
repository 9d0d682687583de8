// The OpenGL tests' window and device (gl_test_window.h).
#include "gl_test_window.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl_gl/gfx_gl.h"
#include "render_test_support.h"

// Brings up a GL device on a hidden window in a fixed order: SDL's video, then the window, then
// the interface and the device on it; Close undoes the last three in reverse. Open leaves the
// GUI's states unset, so a test that draws applies them afterwards, on the created device.
bool StartOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return SDL_Init(SDL_INIT_VIDEO) == 0;
}

GfxPresentParams GlTestParams(int32_t backW, int32_t backH, int32_t samples, bool depth) {
  GfxPresentParams p;
  // Fields not assigned below reach the device as zero instead of indeterminate.
  std::memset(&p, 0, sizeof p);
  p.backBufferWidth = backW;
  p.backBufferHeight = backH;
  p.backBufferCount = 1;
  p.multiSampleType = samples;
  p.swapEffect = kSwapDiscard;
  p.windowed = 1;
  p.enableAutoDepthStencil = depth ? 1 : 0;
  p.autoDepthStencilFormat = depth ? kFormatD16 : 0;
  p.presentationInterval = kPresentImmediate;
  return p;
}

bool GlTestWindow::Open(const char* title, int32_t windowW, int32_t windowH, GfxPresentParams params) {
  // SDL reads GL attributes when it creates the window, so they come first.
  GlSetWindowAttributes(0);
  window = SDL_CreateWindow(title, 0, 0, windowW, windowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  gfx = GlGfxDevice();
  // The device is tried only once the interface exists; on failure window and gfx stay set for
  // Close.
  if (gfx->CreateInterface(kGfxSdkVersion) != kGfxOk || gfx->CreateDevice(window, 1, &params) != kGfxOk)
    return false;
  PinLoadedLibraries();
  return true;
}

void GlTestWindow::Close() {
  if (gfx != nullptr) {
    gfx->ReleaseDevice();
    gfx->ReleaseInterface();
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  // Cleared so that a second Close does nothing.
  window = nullptr;
  gfx = nullptr;
}

void SetGuiStates(const GfxDevice* gfx) {
  gfx->SetRenderState(kRsAlphaTestEnable, 1);
  gfx->SetRenderState(kRsAlphaRef, 1);
  gfx->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
  gfx->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  gfx->SetRenderState(kRsAlphaBlendEnable, 1);
  gfx->SetTextureStageState(0, kTssAlphaOp, kOpModulate);
  gfx->SetTextureStageState(0, kTssAlphaArg1, kArgTexture);
  gfx->SetTextureStageState(0, kTssAlphaArg2, kArgDiffuse);
}
