// The capped scene on the OpenGL device (SDL_VIDEODRIVER=offscreen, a renderer that draws
// in software): a dense board in play at 800 x 600 drawn with SceneCap 400 (the world at
// 533 x 400, scaled up) against the same frame drawn whole, region by region. Each 16 x 16
// tile's mean colour stays close (a wrong scale or a shifted scene moves them far), the
// in-game bar at the bottom stays as sharp as drawn whole (the GUI is not scaled), and the
// board itself is softer (the cap is in force).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"

namespace {
const std::string kFixture = std::string(PELLIX_SOURCE_DIR) + "/tests/data/perf_pictures";

constexpr int32_t kTile = 16;
constexpr double kFlatTolerance = 6.0;   // largest change of a channel's tile mean (0..255)
constexpr double kEdgeTolerance = 24.0;  // where the whole picture has an edge in the tile
constexpr int kEdgeGradient = 48;        // a neighbour this much brighter or darker: an edge
constexpr double kMeanTolerance = 2.0;   // the mean change over all tiles
constexpr int32_t kBarTop = 556;         // the in-game bar, its top edge and its text
constexpr int32_t kBoardTop = 60, kBoardBottom = 520;

TileVerdict CompareTiles(const Picture& whole, const Picture& capped) {
  return CompareTileMeans(whole, capped, {kTile, kFlatTolerance, kEdgeTolerance, kEdgeGradient});
}

// How sharp a band of rows is: the mean square step between a pixel and its right and
// lower neighbours. Scaling up spreads an edge's step over more pixels, which keeps its
// sum but lowers the sum of its squares.
double Sharpness(const Picture& p, int32_t top, int32_t bottom) {
  double sum = 0.0;
  int64_t n = 0;
  for (int32_t y = top; y + 1 < bottom; ++y)
    for (int32_t x = 0; x + 1 < p.width; ++x, ++n) {
      const Rgb a = p.At(x, y), r = p.At(x + 1, y), d = p.At(x, y + 1);
      const int steps[6] = {a.r - r.r, a.g - r.g, a.b - r.b, a.r - d.r, a.g - d.g, a.b - d.b};
      for (int s : steps) sum += s * s;
    }
  return n ? sum / static_cast<double>(n) : 0.0;
}

// The fixture's board in play at frame 120, with this SceneCap.
Picture PlayFrame(const std::string& dir, int32_t cap) {
  const std::string data = dir + "/cap" + std::to_string(cap);
  EXPECT_EQ(std::system(("mkdir -p " + data).c_str()), 0);
  CopyShippedContent(data);
  const std::string copy = "rm " + data + "/Boards/* && cp '" + kFixture + "/Boards/'* " + data +
                           "/Boards/ && cp '" + kFixture + "/settings.txt' " + data + " && printf '%s\\n' " +
                           "'runfunct`SceneCap=" + std::to_string(cap) + ";,' >> " + data + "/settings.txt";
  EXPECT_EQ(std::system(copy.c_str()), 0);
  WriteFile(data + "/input.txt", "5 mouse 400 262\n6 button 0 down\n8 button 0 up\n");
  std::string out;
  EXPECT_EQ(RunPellixBinary("--data " + data + " --frames 122 --fps 60 --input " + data + "/input.txt" +
                                " --screenshot 120:" + data + "/play.png",
                            &out),
            0)
      << out;
  Picture p;
  EXPECT_TRUE(p.Load(data + "/play.png"));
  KeepPicture(p, cap > 0 ? "scene_cap_capped" : "scene_cap_whole");
  return p;
}

TEST(SceneCap, CappedSceneMatchesTheWholeOneAndTheBarStaysSharp) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir = MakeTempFolder("scene-cap");
  const Picture whole = PlayFrame(dir, 0), capped = PlayFrame(dir, 400);
  ASSERT_EQ(whole.width, 800);
  ASSERT_EQ(whole.height, 600);
  ASSERT_EQ(capped.width, 800);
  ASSERT_EQ(capped.height, 600);

  const TileVerdict v = CompareTiles(whole, capped);
  EXPECT_EQ(v.failed, 0) << "mean change " << v.mean;
  EXPECT_LE(v.mean, kMeanTolerance);

  const double barWhole = Sharpness(whole, kBarTop, 600), barCapped = Sharpness(capped, kBarTop, 600);
  EXPECT_GT(barWhole, 4.0) << "the bar's text is there";
  EXPECT_GE(barCapped, 0.99 * barWhole) << "the GUI is drawn at the picture's size";
  const double boardWhole = Sharpness(whole, kBoardTop, kBoardBottom);
  const double boardCapped = Sharpness(capped, kBoardTop, kBoardBottom);
  EXPECT_LT(boardCapped, 0.9 * boardWhole) << "the board is drawn smaller and scaled up";
}

}  // namespace
