// The OpenGL device draws the picture at the size it is shown at: a back buffer of
// 800 x 600 in a window of 1600 x 1200 is drawn with 1600 x 1200 pixels, so edges stay
// one pixel sharp and text is set with a font of twice the size, exactly as a device of
// that size would set it; a window that changes size is followed from the next frame,
// and the engine can still read its picture at its own size. Skipped without GL 3.3.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gl_test_window.h"
#include "platform/sdl_gl/gfx_gl.h"
#include "render_test_support.h"

namespace {

// One device on its own window, released with the object.
struct Device {
  GlTestWindow window;
  const GfxDevice* gfx = GlGfxDevice();
  GfxVertexBuffer* front = nullptr;
  GfxFont* font = nullptr;
  bool ready = false;

  Device(int32_t windowW, int32_t windowH, int32_t backW, int32_t backH, int32_t fontH, int32_t fontW) {
    if (!window.Open("sharp", windowW, windowH, GlTestParams(backW, backH, 0, true))) return;
    gfx->SetRenderState(kRsCullMode, kCullCounterClockwise);
    SetGuiStates(gfx);
    front = gfx->CreateVertexBuffer(11200, kFvfScreenVertex);
    font = gfx->CreateFont(fontH, fontW, 400, "Arial");
    ready = front && font;
  }
  ~Device() {
    if (font) gfx->ReleaseFont(font);
    if (front) gfx->ReleaseVertexBuffer(front);
    window.Close();
  }
  void Quad(float x0, float y0, float x1, float y1) {
    ScreenV q[4] = {{x0, y1, 0, 1, 0xFFFF0000, 0, 1},
                    {x0, y0, 0, 1, 0xFFFF0000, 0, 0},
                    {x1, y1, 0, 1, 0xFFFF0000, 1, 1},
                    {x1, y0, 0, 1, 0xFFFF0000, 1, 0}};
    memcpy(gfx->Lock(front, sizeof q), q, sizeof q);
    gfx->Unlock(front);
    gfx->SetTexture(nullptr);
    gfx->DrawStrip(front, 0, 2);
  }
  std::vector<uint8_t> Read(int32_t w, int32_t h) {
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    EXPECT_EQ(gfx->ReadPixels(rgba.data(), w, h), kGfxOk) << w << "x" << h;
    return rgba;
  }
};

struct GlSharpPicture : ::testing::Test {
  void SetUp() override {
    if (!StartOffscreenVideo()) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

uint8_t Red(const std::vector<uint8_t>& rgba, int32_t width, int32_t x, int32_t y) {
  return rgba[((size_t)y * width + x) * 4];
}

TEST_F(GlSharpPicture, ABackBufferInALargerWindowIsDrawnAtTheWindowsSize) {
  std::vector<uint8_t> big, small, text;
  {
    Device d(1600, 1200, 800, 600, 16, 7);
    if (!d.ready) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    int32_t w = 0, h = 0;
    d.gfx->PictureSize(&w, &h);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);
    GfxViewport vp;
    d.gfx->GetViewport(&vp);
    EXPECT_EQ(vp.width, 800) << "the engine's pixels stay the back buffer's";
    d.gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d.gfx->BeginScene();
    d.Quad(100, 100, 200, 200);
    EXPECT_EQ(d.gfx->DrawText(d.font, "Sharp Ag", 10, 300, 400, 340, kTextLeft, 0xFFFFFFFF), 16)
        << "one line of the asked height, in the engine's pixels";
    d.gfx->EndScene();
    big = d.Read(1600, 1200);
    small = d.Read(800, 600);
    EXPECT_EQ(d.gfx->ReadPixels(small.data(), 1000, 600), kGfxFail);
    d.gfx->Present();
  }
  // The engine's edges run through its pixels' centres (x 100 is the middle of its pixel
  // 100); in the picture's pixels that is a boundary between two: sharp, nothing blended.
  EXPECT_EQ(Red(big, 1600, 200, 300), 0);
  EXPECT_EQ(Red(big, 1600, 201, 300), 255);
  EXPECT_EQ(Red(big, 1600, 400, 300), 255);
  EXPECT_EQ(Red(big, 1600, 401, 300), 0);
  EXPECT_EQ(Red(small, 800, 99, 150), 0);
  EXPECT_EQ(Red(small, 800, 100, 150), 255);
  EXPECT_EQ(Red(small, 800, 199, 150), 255);
  EXPECT_EQ(Red(small, 800, 200, 150), 0);
  {
    // The same text on a device of the picture's size with a font of twice the size.
    Device d(1600, 1200, 1600, 1200, 32, 14);
    ASSERT_TRUE(d.ready);
    d.gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    d.gfx->BeginScene();
    d.gfx->DrawText(d.font, "Sharp Ag", 20, 600, 800, 680, kTextLeft, 0xFFFFFFFF);
    d.gfx->EndScene();
    text = d.Read(1600, 1200);
  }
  int32_t ink = 0, different = 0;
  for (int32_t y = 600; y < 680; ++y)
    for (int32_t x = 20; x < 800; ++x) {
      ink += Red(text, 1600, x, y) > 128;
      different += std::abs(Red(text, 1600, x, y) - Red(big, 1600, x, y)) > 8;
    }
  EXPECT_GT(ink, 300);
  EXPECT_EQ(different, 0) << "of " << ink << " pixels of ink";
}

TEST_F(GlSharpPicture, AWindowThatChangesSizeIsFollowedFromTheNextFrame) {
  Device d(800, 600, 800, 600, 16, 7);
  if (!d.ready) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
  int32_t w = 0, h = 0;
  d.gfx->PictureSize(&w, &h);
  EXPECT_EQ(w, 800);
  SDL_SetWindowSize(d.window.window, 1000, 500);
  d.gfx->Present();
  d.gfx->PictureSize(&w, &h);
  EXPECT_EQ(w, 666) << "as large as fits, 4:3";
  EXPECT_EQ(h, 500);
  d.gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
  d.gfx->BeginScene();
  d.Quad(0, 0, 400, 600);
  d.gfx->EndScene();
  std::vector<uint8_t> picture = d.Read(666, 500);
  EXPECT_EQ(Red(picture, 666, 332, 250), 255);
  EXPECT_EQ(Red(picture, 666, 334, 250), 0);
}
}  // namespace
