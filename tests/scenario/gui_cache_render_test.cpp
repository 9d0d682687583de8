// The shipped menus and game screens on the OpenGL device (SDL_VIDEODRIVER=offscreen) with
// the GUI kept between frames, against the same run drawing every frame in full
// (PELLIX_GUI_CACHE=0): the main menu standing still, a button hovered and left, the
// options, the high scores, and a board in play with its bar and message boxes are the
// same pictures pixel for pixel; the hover shows in the very frame the pointer arrives and
// is gone again in the frame it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"

namespace {

// Device pixels at 800 x 600 of the shipped theme's buttons.
const char* const kInput =
    "0 mouse 700 100\n"
    "9 mouse 400 420\n"  // over Options
    "12 mouse 700 100\n"
    "16 mouse 400 420\n18 button 0 down\n20 button 0 up\n"   // Options
    "28 mouse 400 531\n30 button 0 down\n32 button 0 up\n"   // Back
    "34 mouse 400 469\n36 button 0 down\n38 button 0 up\n"   // High Scores
    "46 mouse 400 532\n48 button 0 down\n50 button 0 up\n"   // Back
    "52 mouse 400 269\n54 button 0 down\n56 button 0 up\n";  // New Game
const char* const kShots[] = {"8:idle", "9:hover", "14:left", "26:options", "44:scores", "62:play"};

struct GuiCacheRender : ::testing::Test {
  std::string dir;
  ChildLeakCheckOff leakCheckOff;
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  // A fresh copy of the shipped content (a run records a replay the next would list), at
  // 800 x 600, its panels standing in place at once.
  void CopyData() {
    dir = MakeTempFolder("gui-cache-render");
    CopyShippedContent(dir);
    std::string settings = ReadFile(dir + "/settings.txt");
    const size_t at = settings.find("settings`");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, settings.find(',', settings.find(',', at) + 1) - at, "settings`1,800,600");
    WriteFile(dir + "/settings.txt", settings + "runfunct`PannAnim=0;,\n");
    WriteFile(dir + "/input.txt", kInput);
  }
  void TearDown() override { unsetenv("PELLIX_GUI_CACHE"); }
  // The run's screenshots, by the order of kShots.
  std::vector<Picture> Run(const char* name) {
    CopyData();
    std::string args = "--data " + dir + " --frames 64 --fps 60 --input " + dir + "/input.txt";
    for (const char* s : kShots) {
      const std::string shot = s, at = shot.substr(0, shot.find(':')), what = shot.substr(shot.find(':') + 1);
      args += " --screenshot " + at + ":" + dir + "/" + name + "-" + what + ".png";
    }
    std::string out;
    EXPECT_EQ(RunPellixBinary(args, &out), 0) << out;
    std::vector<Picture> pictures;
    for (const char* s : kShots) {
      const std::string what = std::string(s).substr(std::string(s).find(':') + 1);
      Picture p;
      EXPECT_TRUE(p.Load(dir + "/" + name + "-" + what + ".png")) << what;
      KeepPicture(p, (std::string(name) + "-" + what).c_str());
      pictures.push_back(p);
    }
    return pictures;
  }
};

int32_t DifferingPixels(const Picture& a, const Picture& b, int32_t l, int32_t t, int32_t r, int32_t bottom) {
  int32_t n = 0;
  for (int32_t y = t; y < bottom; ++y)
    for (int32_t x = l; x < r; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

TEST_F(GuiCacheRender, TheKeptGuiGivesThePicturesOfTheGuiDrawnInFull) {
  setenv("PELLIX_GUI_CACHE", "0", 1);
  const std::vector<Picture> full = Run("full");
  unsetenv("PELLIX_GUI_CACHE");
  const std::vector<Picture> kept = Run("kept");
  ASSERT_EQ(full.size(), kept.size());
  for (size_t i = 0; i < full.size(); ++i) {
    SCOPED_TRACE(kShots[i]);
    ASSERT_EQ(kept[i].width, 800);
    ASSERT_EQ(kept[i].height, 600);
    EXPECT_EQ(DifferingPixels(kept[i], full[i], 0, 0, 800, 600), 0);
  }
  // The hover shows at once in the button and nowhere else but under the moved cursor,
  // and the menu comes back as it stood when the pointer leaves.
  const Picture &idle = kept[0], &hover = kept[1], &left = kept[2];
  EXPECT_GT(DifferingPixels(idle, hover, 300, 400, 500, 440), 500) << "Options lit";
  EXPECT_EQ(DifferingPixels(idle, hover, 0, 0, 690, 240), 0) << "the title and art stay";
  EXPECT_EQ(DifferingPixels(idle, left, 0, 0, 800, 600), 0);
  EXPECT_GT(DifferingPixels(idle, kept[3], 0, 0, 800, 600), 10000) << "the options screen";
}

}  // namespace
