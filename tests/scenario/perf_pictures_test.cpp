// The main menu and a dense board in play at 800 x 600 on the OpenGL device
// (SDL_VIDEODRIVER=offscreen), compared region by region with the pictures the game drew
// before its GL backend was made cheaper (tests/data/perf_pictures/*.png, kept at half
// size). The device may draw without multisampling now, which moves edges by a fraction of
// a pixel, so each 16 x 16 tile's mean colour must stay close to the one before, and may
// move a little more only where the picture before had an edge there. A missing panel, a
// wrong colour or text moved by a few pixels changes tiles far more than that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"

namespace {
const std::string kFixture = std::string(PELLIX_SOURCE_DIR) + "/tests/data/perf_pictures";

constexpr int32_t kTile = 8;             // in the half-size picture: 16 x 16 pixels of the game's
constexpr double kFlatTolerance = 5.0;   // largest change of a channel's tile mean (0..255)
constexpr double kEdgeTolerance = 12.0;  // where the picture before had an edge in the tile
constexpr int kEdgeGradient = 48;        // a neighbour this much brighter or darker: an edge
constexpr double kMeanTolerance = 1.0;   // the mean change over all tiles

// The picture at half size, each pixel the mean of four.
Picture Half(const Picture& p) {
  Picture h;
  h.width = p.width / 2;
  h.height = p.height / 2;
  h.rgba.assign((size_t)h.width * h.height * 4, 255);
  for (int32_t y = 0; y < h.height; ++y)
    for (int32_t x = 0; x < h.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k)
          sum += p.rgba[((size_t)(y * 2 + k / 2) * p.width + x * 2 + k % 2) * 4 + c];
        h.rgba[((size_t)y * h.width + x) * 4 + c] = (uint8_t)((sum + 2) / 4);
      }
  return h;
}

// The picture at double size, each pixel four times.
Picture Double(const Picture& p) {
  Picture d;
  d.width = p.width * 2;
  d.height = p.height * 2;
  d.rgba.resize((size_t)d.width * d.height * 4);
  for (int32_t y = 0; y < d.height; ++y)
    for (int32_t x = 0; x < d.width; ++x)
      for (int c = 0; c < 4; ++c)
        d.rgba[((size_t)y * d.width + x) * 4 + c] = p.rgba[((size_t)(y / 2) * p.width + x / 2) * 4 + c];
  return d;
}

// Each tile of `now` (full size) against the same tile of `before` (half size); the worst
// tile's place in the game's pixels.
TileVerdict CompareTiles(const Picture& before, const Picture& nowFull) {
  TileVerdict v =
      CompareTileMeans(before, Half(nowFull), {kTile, kFlatTolerance, kEdgeTolerance, kEdgeGradient});
  v.worstX *= 2;
  v.worstY *= 2;
  return v;
}

bool Same(const TileVerdict& v) { return v.failed == 0 && v.mean <= kMeanTolerance; }

std::string Describe(const TileVerdict& v) {
  return std::to_string(v.failed) + " tiles moved too far; worst " + std::to_string(v.worst) + " at (" +
         std::to_string(v.worstX) + ", " + std::to_string(v.worstY) + "), mean " + std::to_string(v.mean);
}

Picture LoadBefore(const char* name) {
  Picture p;
  EXPECT_TRUE(p.Load(kFixture + "/" + name)) << name;
  return p;
}

// The fixture's board set and settings over a copy of the shipped content: the menu at
// frame 4, New Game clicked, the board in play at frame 120.
struct PerfPictures : ::testing::Test {
  ChildLeakCheckOff leakCheckOff;
  std::string dir;
  Picture menu, play;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    dir = MakeTempFolder("perf-pictures");
    CopyShippedContent(dir);
    const std::string copy = "rm " + dir + "/Boards/* && cp '" + kFixture + "/Boards/'* " + dir +
                             "/Boards/ && cp '" + kFixture + "/settings.txt' " + dir;
    ASSERT_EQ(std::system(copy.c_str()), 0);
    WriteFile(dir + "/input.txt", "5 mouse 400 262\n6 button 0 down\n8 button 0 up\n");
    std::string out;
    ASSERT_EQ(
        RunPellixBinary("--data " + dir + " --frames 122 --fps 60 --input " + dir + "/input.txt" +
                            " --screenshot 4:" + dir + "/menu.png --screenshot 120:" + dir + "/play.png",
                        &out),
        0)
        << out;
    ASSERT_TRUE(menu.Load(dir + "/menu.png"));
    ASSERT_TRUE(play.Load(dir + "/play.png"));
    KeepPicture(menu, "perf_menu");
    KeepPicture(play, "perf_play");
  }
};

TEST_F(PerfPictures, MenuAndPlayLookAsBeforeTileByTile) {
  const Picture menuBefore = LoadBefore("menu.png"), playBefore = LoadBefore("play.png");
  ASSERT_EQ(menu.width, 800);
  ASSERT_EQ(menu.height, 600);
  ASSERT_EQ(menuBefore.width * 2, menu.width);
  ASSERT_EQ(playBefore.height * 2, play.height);
  const TileVerdict m = CompareTiles(menuBefore, menu), p = CompareTiles(playBefore, play);
  EXPECT_TRUE(Same(m)) << "menu: " << Describe(m);
  EXPECT_TRUE(Same(p)) << "play: " << Describe(p);
}

// A board set chosen in the menu, Glacier, and played: its first frame in play (frame 165)
// already wears the set's floor, walls and blocks, as the game drew it when every set's
// pictures were made at start-up (chosen_set.png).
TEST(SetLookPictures, ASetChosenInTheMenuWearsItsLookOnItsFirstFrame) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir = MakeTempFolder("chosen-set");
  CopyShippedContent(dir);
  const std::string settings = ReadFile(dir + "/settings.txt");
  const size_t size = settings.find("1024,768");
  ASSERT_NE(size, std::string::npos);
  WriteFile(dir + "/settings.txt", settings.substr(0, size) + "800,600" + settings.substr(size + 8));
  // Board Sets, Next three times (Tutorial, Classic, Arena, Glacier), Play.
  std::string input;
  const int clicks[][3] = {{5, 400, 320}, {120, 560, 297}, {130, 560, 297}, {140, 560, 297}, {160, 400, 359}};
  for (const auto& [frame, x, y] : clicks)
    input += std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
             std::to_string(frame + 2) + " button 0 down\n" + std::to_string(frame + 4) + " button 0 up\n";
  WriteFile(dir + "/input.txt", input);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--data " + dir + " --frames 166 --fps 60 --input " + dir + "/input.txt" +
                                " --screenshot 165:" + dir + "/first.png",
                            &out),
            0)
      << out;
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("Boardset[3]'Glacier' Board[0]'Frozen Mirror' Loaded"),
            std::string::npos);
  Picture first;
  ASSERT_TRUE(first.Load(dir + "/first.png"));
  KeepPicture(first, "perf_chosen_set");
  const Picture before = LoadBefore("chosen_set.png");
  ASSERT_EQ(before.width * 2, first.width);
  const TileVerdict v = CompareTiles(before, first);
  EXPECT_TRUE(Same(v)) << Describe(v);
}

// The comparison itself: the picture before matches itself, and each fault a drawing
// change could bring is found.
TEST(PerfPictureCompare, FindsAMissingPanelAWrongColourAndMovedText) {
  const Picture before = LoadBefore("menu.png");
  ASSERT_EQ(before.width, 400);
  const Picture full = Double(before);
  EXPECT_TRUE(Same(CompareTiles(before, full))) << Describe(CompareTiles(before, full));

  // The Watch button (about 530..660 x 512..545) painted over with the colour left of it.
  Picture missing = full;
  for (int32_t y = 512; y < 546; ++y)
    for (int32_t x = 530; x < 660; ++x)
      for (int c = 0; c < 3; ++c)
        missing.rgba[((size_t)y * 800 + x) * 4 + c] = full.rgba[((size_t)y * 800 + 524) * 4 + c];
  EXPECT_FALSE(Same(CompareTiles(before, missing))) << "a missing button";

  // Every red a little stronger.
  Picture tinted = full;
  for (size_t i = 0; i < tinted.rgba.size(); i += 4)
    tinted.rgba[i] = (uint8_t)std::min(255, tinted.rgba[i] + 12);
  EXPECT_FALSE(Same(CompareTiles(before, tinted))) << "a wrong colour";

  // The text of the buttons (about 300..500 x 250..480) moved 4 pixels down.
  Picture moved = full;
  for (int32_t y = 479; y >= 254; --y)
    for (int32_t x = 300; x < 500; ++x)
      for (int c = 0; c < 3; ++c)
        moved.rgba[((size_t)y * 800 + x) * 4 + c] = full.rgba[((size_t)(y - 4) * 800 + x) * 4 + c];
  EXPECT_FALSE(Same(CompareTiles(before, moved))) << "moved text";
}

}  // namespace
