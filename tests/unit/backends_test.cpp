// The engine with and without the backends the program hands it: alone it still runs
// headless, and what needs a backend (a window, a PNG) is refused plainly.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/image_decode.h"
#include "platform/sdl_gl/sdl_gl_backends.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "test_support.h"

namespace {
struct EngineAlone : ::testing::Test {
  void SetUp() override {
    saved = g_backends;
    g_backends = PlatformBackends{};
  }
  void TearDown() override { g_backends = saved; }
  PlatformBackends saved;
};

TEST_F(EngineAlone, AWindowedRunEndsAtOnceAndAHeadlessOneRuns) {
  std::string folder = MakeTempFolder("engine-alone");
  ScopedFolder inFolder{folder};
  RunnerOptions options{};
  options.frames = 3;
  options.fps = 60;
  options.seed = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPellix(options), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("built without a window backend"), std::string::npos);
  options.headless = 1;
  StartCleanEngineWithoutDevice();
  EXPECT_EQ(RunPellix(options), 0);
}

TEST_F(EngineAlone, PicturesOtherThanDdsNeedTheProgramsDecoder) {
  const std::string png = std::string(PELLIX_SOURCE_DIR) + "/assets/Images/ball.png";
  DecodedImage image;
  EXPECT_EQ(DecodeImageFile(png.c_str(), &image), 0);
  EXPECT_EQ(image.rgba, nullptr);
  InstallSdlGlBackends();
  ASSERT_EQ(DecodeImageFile(png.c_str(), &image), 1);
  EXPECT_GT(image.width, 0);
  FreeDecodedImage(&image);
}
}  // namespace
