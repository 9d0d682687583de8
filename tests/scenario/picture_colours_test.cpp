// How rich the picture of play is, on the OpenGL device (SDL_VIDEODRIVER=offscreen) with
// the shipped content and settings at their 1024 x 768: the first board of every shipped
// board set, three seconds into play (the ball waiting on the paddle, the serve hint
// shown), must show at least 100,000 distinct colours and a mean chroma of at least 45.
//
// Chroma of a pixel: the largest of its 8-bit red, green and blue less the smallest (the
// chroma of the HSV and HSL models, 0 for greys, 255 for pure red), averaged over every
// pixel of the frame. The CIELAB chroma sqrt(a*^2 + b*^2) (sRGB, D65) is printed beside it
// for comparison, not asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/shipped_copy.h"
#include "../unit/test_support.h"

namespace {
namespace fs = std::filesystem;

constexpr int64_t kLeastDistinct = 100000;
constexpr double kLeastChroma = 45.0;
constexpr int32_t kShotFrame = 180;  // three seconds at 60 frames a second

struct Richness {
  int64_t distinct = 0;
  double chroma = 0.0;     // mean of max - min of the channels
  double labChroma = 0.0;  // mean CIELAB chroma
};

double Linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

double LabChroma(Rgb c) {
  const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const double a = 500.0 * (LabF(x) - LabF(y)), bb = 200.0 * (LabF(y) - LabF(z));
  return std::sqrt(a * a + bb * bb);
}

Richness Measure(const Picture& p) {
  Richness r;
  std::vector<bool> seen(1u << 24);
  double sum = 0.0, labSum = 0.0;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      const Rgb c = p.At(x, y);
      const uint32_t key = (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | (uint32_t)c.b;
      if (!seen[key]) {
        seen[key] = true;
        ++r.distinct;
      }
      sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
      labSum += LabChroma(c);
    }
  const double pixels = std::max<double>(1.0, (double)p.width * p.height);
  r.chroma = sum / pixels;
  r.labChroma = labSum / pixels;
  return r;
}

std::vector<std::string> ShippedBoardSets() {
  std::vector<std::string> sets;
  for (const fs::directory_entry& f :
       fs::directory_iterator(std::string(PELLIX_SOURCE_DIR) + "/assets/Boards"))
    if (f.path().extension() == ".brd") sets.push_back(f.path().filename().string());
  std::sort(sets.begin(), sets.end());
  return sets;
}

struct PictureColours : ::testing::Test {
  ChildLeakCheckOff leakCheckOff;
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  // The shipped content with only this board set: New Game clicked in the main menu, the
  // picture of frame kShotFrame and the state at the end.
  Picture PlayFirstBoard(const std::string& set, nlohmann::json* state) {
    const std::string dir = MakeTempFolder("picture-colours");
    CopyShippedContent(dir);
    for (const fs::directory_entry& f : fs::directory_iterator(dir + "/Boards"))
      if (f.path().filename() != set) fs::remove(f.path());
    // New Game, at the middle of its button (400, 270 of the 800 x 600 units).
    WriteFile(dir + "/input.txt", "5 mouse 511 345\n6 button 0 down\n8 button 0 up\n");
    std::string out;
    EXPECT_EQ(RunPellixBinary("--data " + dir + " --frames " + std::to_string(kShotFrame + 2) +
                                  " --fps 60 --input " + dir + "/input.txt --screenshot " +
                                  std::to_string(kShotFrame) + ":" + dir + "/play.png --state " + dir +
                                  "/state.json",
                              &out),
              0)
        << out;
    Picture p;
    EXPECT_TRUE(p.Load(dir + "/play.png")) << set;
    KeepPicture(p, ("colours_" + set.substr(0, set.size() - 4)).c_str());
    *state = nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
    return p;
  }
};

TEST_F(PictureColours, TheFirstBoardOfEverySetIsRichInColour) {
  const std::vector<std::string> sets = ShippedBoardSets();
  ASSERT_FALSE(sets.empty());
  for (const std::string& set : sets) {
    nlohmann::json state;
    const Picture p = PlayFirstBoard(set, &state);
    ASSERT_EQ(p.width, 1024) << set;
    ASSERT_EQ(p.height, 768) << set;
    ASSERT_FALSE(state.is_discarded()) << set;
    EXPECT_EQ(state["vars"]["Gamemode"], 1) << set << ": not in play";
    EXPECT_EQ(state["vars"]["in_board"], 0) << set;
    const Richness r = Measure(p);
    std::printf("%-24s distinct colours %7lld  mean chroma %5.1f (max - min)  CIELAB %5.1f\n", set.c_str(),
                (long long)r.distinct, r.chroma, r.labChroma);
    EXPECT_GE(r.distinct, kLeastDistinct) << set;
    EXPECT_GE(r.chroma, kLeastChroma) << set;
  }
}

// The measure itself: a grey picture has no chroma and one colour; pure red has 255 and
// the CIELAB chroma of sRGB red (about 104.6); a ramp of red has a colour a pixel.
TEST(PictureColourMeasure, CountsColoursAndChroma) {
  Picture p;
  p.width = 256;
  p.height = 2;
  p.rgba.assign((size_t)p.width * p.height * 4, 128);
  Richness grey = Measure(p);
  EXPECT_EQ(grey.distinct, 1);
  EXPECT_DOUBLE_EQ(grey.chroma, 0.0);
  EXPECT_NEAR(grey.labChroma, 0.0, 0.01);
  for (int32_t i = 0; i < p.width * p.height; ++i) {
    p.rgba[(size_t)i * 4] = 255;
    p.rgba[(size_t)i * 4 + 1] = p.rgba[(size_t)i * 4 + 2] = 0;
  }
  Richness red = Measure(p);
  EXPECT_EQ(red.distinct, 1);
  EXPECT_DOUBLE_EQ(red.chroma, 255.0);
  EXPECT_NEAR(red.labChroma, 104.6, 0.5);
  for (int32_t x = 0; x < p.width; ++x) {
    p.rgba[(size_t)x * 4] = (uint8_t)x;
    p.rgba[(size_t)x * 4 + 1] = 0;
  }
  EXPECT_EQ(Measure(p).distinct, 256);  // the ramp ends in the red of the other row
}
}  // namespace
