// The software rasteriser's threads: for paced play one for every 400,000 pixels of the
// largest picture, unpaced one for every 120,000, two at the least, never more than the
// processors.
#include "platform/sdl_gl/raster_threads.h"

#include <gtest/gtest.h>

namespace {

TEST(RasterThreads, OneForEveryFewHundredThousandPixelsWithinTheProcessors) {
  struct Case {
    int64_t pixels;
    int32_t cores, threads;
  } cases[] = {
      {800 * 600, 15, 2},    {1024 * 768, 15, 2}, {1280 * 960, 15, 4}, {1440 * 1080, 15, 4},
      {2880 * 2160, 15, 15}, {1024 * 768, 1, 1},  {0, 8, 2},           {-5, 8, 2},
      {1440 * 1080, 3, 3},   {1024 * 768, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RasterThreadsFor(c.pixels, c.cores), c.threads)
        << c.pixels << " pixels, " << c.cores << " cores";
}

TEST(RasterThreads, UnpacedFramesGetMoreThreadsAsThePictureGrows) {
  struct Case {
    int64_t pixels;
    int32_t cores, threads;
  } cases[] = {
      {320 * 240, 15, 2},    {800 * 600, 15, 4}, {1024 * 768, 15, 7}, {1440 * 1080, 15, 13},
      {1920 * 1440, 15, 15}, {800 * 600, 3, 3},  {0, 15, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RasterThreadsFor(c.pixels, c.cores, kPixelsPerUnpacedThread), c.threads)
        << c.pixels << " pixels, " << c.cores << " cores";
}

}  // namespace
