// The OpenGL device's kept picture, checked by reading back what it drew: a kept picture
// comes back pixel for pixel (with and without multisampling), texts land on it as on the
// picture drawn, and it is refused once the back buffer changed size. Skipped when no
// GL 3.3 context can be made.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gl_test_window.h"
#include "platform/sdl_gl/gfx_gl.h"
#include "render_test_support.h"

namespace {

constexpr int32_t kW = 320, kH = 240;

class GlKeptPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!StartOffscreenVideo() || !device.Open("kept picture test", kW, kH, Params(kW, kH, 0))) return;
    gfx = device.gfx;
    front = gfx->CreateVertexBuffer(28 * 4, kFvfScreenVertex);
    font = gfx->CreateFont(23, 8, 400, "Arial");
    ready = front != nullptr && font != nullptr;
  }
  static void TearDownTestSuite() {
    if (gfx != nullptr) {
      gfx->ReleaseFont(font);
      gfx->ReleaseVertexBuffer(front);
    }
    device.Close();
    SDL_Quit();
    gfx = nullptr;
    ready = false;
  }
  void SetUp() override {
    if (!ready) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    SetGuiStates(gfx);
    gfx->SetTexture(nullptr);
  }
  static GfxPresentParams Params(int32_t w, int32_t h, int32_t samples) {
    return GlTestParams(w, h, samples, false);
  }
  // A half-transparent slanted quad (edges that multisampling blends) on a cleared frame.
  void DrawScene(uint32_t clear) {
    ASSERT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, clear, 1.0f, 0), kGfxOk);
    ASSERT_EQ(gfx->BeginScene(), kGfxOk);
    ScreenV q[4] = {{20, 200, 0, 1, 0x80FF8000, 0, 1},
                    {60, 10, 0, 1, 0x80FF8000, 0, 0},
                    {250, 230, 0, 1, 0x80FF8000, 1, 1},
                    {300, 30, 0, 1, 0x80FF8000, 1, 0}};
    void* p = gfx->Lock(front, sizeof q);
    ASSERT_NE(p, nullptr);
    memcpy(p, q, sizeof q);
    gfx->Unlock(front);
    ASSERT_EQ(gfx->DrawStrip(front, 0, 2), kGfxOk);
  }
  std::vector<uint8_t> Read(int32_t w = kW, int32_t h = kH) {
    std::vector<uint8_t> pixels((size_t)w * h * 4);
    gfx->EndScene();
    EXPECT_EQ(gfx->ReadPixels(pixels.data(), w, h), kGfxOk);
    EXPECT_EQ(gfx->Present(), kGfxOk);
    return pixels;
  }

  static GlTestWindow device;
  static const GfxDevice* gfx;
  static GfxVertexBuffer* front;
  static GfxFont* font;
  static bool ready;
};

GlTestWindow GlKeptPicture::device;
const GfxDevice* GlKeptPicture::gfx = nullptr;
GfxVertexBuffer* GlKeptPicture::front = nullptr;
GfxFont* GlKeptPicture::font = nullptr;
bool GlKeptPicture::ready = false;

TEST_F(GlKeptPicture, AKeptPictureComesBackPixelForPixelUntilTheBackBufferChanges) {
  EXPECT_EQ(gfx->RestorePicture(), kGfxFail) << "nothing kept yet";
  for (int32_t samples : {0, 2}) {
    SCOPED_TRACE(samples);
    GfxPresentParams p = Params(kW, kH, samples);
    ASSERT_EQ(gfx->Reset(&p), kGfxOk);
    DrawScene(0xFF000037);
    ASSERT_EQ(gfx->KeepPicture(), kGfxOk);
    const std::vector<uint8_t> drawn = Read();

    // Another frame of another colour; the kept picture put back over it.
    ASSERT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, 0xFF00FF00, 1.0f, 0), kGfxOk);
    ASSERT_EQ(gfx->BeginScene(), kGfxOk);
    ASSERT_EQ(gfx->RestorePicture(), kGfxOk);
    EXPECT_TRUE(Read() == drawn);

    // A text drawn over the picture put back lands as it does over the drawn one.
    DrawScene(0xFF000037);
    gfx->DrawText(font, "KEPT", 10, 10, 300, 40, kTextLeft, 0xFFFFFFFF);
    const std::vector<uint8_t> withText = Read();
    ASSERT_EQ(gfx->Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0), kGfxOk);
    ASSERT_EQ(gfx->BeginScene(), kGfxOk);
    ASSERT_EQ(gfx->RestorePicture(), kGfxOk);
    gfx->DrawText(font, "KEPT", 10, 10, 300, 40, kTextLeft, 0xFFFFFFFF);
    EXPECT_TRUE(Read() == withText);
  }
  // A back buffer of another size: the kept picture is refused until one is kept again.
  GfxPresentParams other = Params(kW / 2, kH / 2, 0);
  ASSERT_EQ(gfx->Reset(&other), kGfxOk);
  EXPECT_EQ(gfx->RestorePicture(), kGfxFail);
  DrawScene(0xFF000037);
  EXPECT_EQ(gfx->KeepPicture(), kGfxOk);
  EXPECT_EQ(gfx->RestorePicture(), kGfxOk);
  Read(kW / 2, kH / 2);
  GfxPresentParams back = Params(kW, kH, 0);
  ASSERT_EQ(gfx->Reset(&back), kGfxOk);
}

}  // namespace
