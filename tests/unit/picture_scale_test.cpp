// Window pixels to back-buffer pixels of the letterboxed picture.
#include "platform/picture_scale.h"

#include <gtest/gtest.h>

namespace {
TEST(PictureScale, TheLimitingSideOfTheWindowSetsTheScale) {
  struct Case {
    int32_t backW, backH, windowW, windowH;
    float expected;
  } cases[] = {
      {800, 600, 800, 600, 1.0f},       // the window of the back buffer's size
      {800, 600, 1024, 768, 0.78125f},  // full screen at 4:3
      {800, 600, 1600, 1200, 0.5f},
      {800, 600, 400, 300, 2.0f},
      {800, 600, 1000, 500, 1.2f},  // wide: bars left and right, the height limits
      {800, 600, 800, 1200, 1.0f},  // tall: bars above and below, the width limits
      {1024, 768, 1920, 1080, 768.0f / 1080.0f},
      {800, 600, 0, 600, 1.0f},  // no window size (yet): motion as it comes
      {0, 0, 800, 600, 1.0f},    // no back buffer (yet)
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BackBufferPixelsPerWindowPixel(c.backW, c.backH, c.windowW, c.windowH), c.expected)
        << c.windowW << "x" << c.windowH;
}
TEST(PictureScale, ThePictureFillsOneSideWithBarsOnTheOther) {
  struct Case {
    int32_t backW, backH, drawW, drawH;
    PictureRect expected;
  } cases[] = {
      {1024, 768, 1920, 1080, {240, 0, 1440, 1080}},  // full HD: bars left and right
      {1024, 768, 3840, 2160, {480, 0, 2880, 2160}},  // a high-density screen's drawable
      {800, 600, 800, 600, {0, 0, 800, 600}},
      {800, 600, 800, 1200, {0, 300, 800, 600}},  // tall: bars above and below
      {800, 600, 1000, 500, {167, 0, 666, 500}},
      {800, 600, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.backW, c.backH, c.drawW, c.drawH);
    EXPECT_EQ(r.x, c.expected.x) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(r.y, c.expected.y) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(r.width, c.expected.width) << c.drawW << "x" << c.drawH;
    EXPECT_EQ(r.height, c.expected.height) << c.drawW << "x" << c.drawH;
  }
}
}  // namespace
