// The loading screen on the OpenGL device (Mesa's software GL with SDL_VIDEODRIVER=
// offscreen): device start-up on a real window, textures loaded from files, one loading
// screen shown and read back. Solid test images make each part recognisable by its
// colour where the screen puts it. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "content/asset_loading.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "render/device_startup.h"
#include "render/loading_screen.h"
#include "render/shutdown.h"
#include "render_test_support.h"
#include "test_support.h"

namespace {
constexpr int32_t kW = 800, kH = 600;
const Rgb kLoadpan{200, 0, 0}, kDxlogo{0, 200, 0}, kTblogo{0, 0, 200};

// The gear's eight frames: orange shades by frame.
Rgb GearFrame(int32_t f) { return Rgb{255, 30 * f, 0}; }

struct RenderGl : ::testing::Test {
  std::string folder = MakeTempFolder("render-gl");
  ScopedFolder inFolder{folder};
  Engine& e = TheEngine();
  void* window = nullptr;
  bool started = false;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    StartCleanEngineWithoutDevice();
    g_platform = SdlBackend();
    e.windowed = 1;
    e.multiSampling = 1;
    e.fullScreenFormat = kFormatX8R8G8B8;
    e.deviceWidth = kW;
    e.deviceHeight = kH;
    e.aspect = static_cast<float>(kW) / kH;
    e.mType = 1;
    for (ScreenVertex& v : e.queues.quads) {
      v.rhw = 1.0f;
      v.colour = 0xFFFFFFFF;
    }
    if (!g_platform->RegisterWindowClass("render test")) return;
    window = g_platform->CreateWindow("render test", 0, 0, kW, kH, 1);
    if (!window) return;
    started = StartDevice(e, window) == 0;
    if (started) PinLoadedLibraries();
  }
  void TearDown() override {
    if (started) ShutDown(e);
    g_platform->UnregisterWindowClass("render test");
    StartCleanEngine();
  }
  Picture ReadBack() {
    Picture p;
    p.width = kW;
    p.height = kH;
    p.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    EXPECT_EQ(g_platform->gfx->ReadPixels(p.rgba.data(), kW, kH), kGfxOk);
    return p;
  }
};

TEST_F(RenderGl, TheLoadingScreenShowsItsPartsWhereTheyBelong) {
  if (!started) GTEST_SKIP() << "no GL device under the offscreen driver";
  mkdir("Images", 0755);
  WriteSolidPng("Images/loadpan.png", kLoadpan);
  WriteSolidPng("Images/dxlogo.png", kDxlogo);
  WriteSolidPng("Images/tblogo.png", kTblogo);
  std::vector<Rgb> frames;
  for (int32_t f = 0; f < 8; ++f) frames.push_back(GearFrame(f));
  WriteFramesPng("Images/gear+08.png", frames, 32, 32);
  LoadAssetFolder(e, "Images\\");

  e.forceDraw = 1;
  ShowLoadingScreen(e, "Loading Boards...");
  const int32_t shown = e.loadingCounter % 8;
  Picture p = ReadBack();
  KeepPicture(p, "loading_screen");

  // The background over the whole screen, the logos in the lower corners.
  EXPECT_GT(p.ShareOf(0, 0, 800, 400, kLoadpan), 0.99);
  EXPECT_GT(p.ShareOf(220, 400, 330, 540, kLoadpan), 0.99);
  EXPECT_GT(p.ShareOf(5, 455, 195, 545, kDxlogo), 0.99);
  EXPECT_GT(p.ShareOf(505, 405, 795, 545, kTblogo), 0.99);
  // The gear shows the frame of the loading counter, above and below the status line.
  EXPECT_GT(p.ShareOf(355, 505, 445, 545, GearFrame(shown)), 0.95) << "frame " << shown;
  EXPECT_GT(p.ShareOf(355, 580, 445, 598, GearFrame(shown)), 0.95) << "frame " << shown;
  // The status line: light text centred on the bottom strip, nothing of it elsewhere.
  double x = 0, y = 0;
  int64_t lit = 0;
  for (int32_t py = 549; py < 600; ++py)
    for (int32_t px = 0; px < 800; ++px) {
      Rgb c = p.At(px, py);
      if (c.b > 120 && c.g > 120) {  // only the blended white text has both
        x += px;
        y += py;
        ++lit;
      }
    }
  ASSERT_GT(lit, 100);
  EXPECT_NEAR(x / static_cast<double>(lit), 400.0, 15.0);
  EXPECT_NEAR(y / static_cast<double>(lit), 561.0, 8.0);
  EXPECT_EQ(p.ShareBright(100, 0, 800, 540, 170), 0.0);  // the frame rates stand left of 100
}
}  // namespace
