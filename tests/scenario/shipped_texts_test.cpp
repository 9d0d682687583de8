// The shipped theme's texts as a player meets them: the keys they name are the keys the
// player bound, and every line of Help, the main menu, the in-game bar and the serve hint
// is drawn whole at both window sizes the game is played at (a line longer than its place
// is cut at the place's edge).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
// A copy of the shipped content with the panels standing still (their roll-in takes
// frames, and the clicks below must find their buttons) and the settings' lines added.
std::string ShippedFolder(const char* name, const std::string& settings) {
  const std::string dir = MakeTempFolder(name);
  EXPECT_EQ(std::system(("cp -r '" + std::string(PELLIX_SOURCE_DIR) + "/assets/.' '" + dir + "'").c_str()),
            0);
  WriteFile(dir + "/settings.txt",
            ReadFile(dir + "/settings.txt") + "runfunct`PannAnim=0;" + settings + ",\n");
  return dir;
}

// A click at GUI units on a window of width x height pixels.
std::string Click(int frame, int gx, int gy, int width = 1024, int height = 768) {
  return std::to_string(frame) + " mouse " + std::to_string(gx * (width - 1) / 800) + " " +
         std::to_string(gy * (height - 1) / 600) + "\n" + std::to_string(frame + 2) + " button 0 down\n" +
         std::to_string(frame + 4) + " button 0 up\n";
}

void CollectTexts(int64_t, void* user) {
  auto& texts = *static_cast<std::set<std::string>*>(user);
  const NullGfxFrame& f = NullGfxGetRecording()->frame;
  for (int32_t i = 0; i < f.textCount && i < kNullMaxTexts; ++i) texts.insert(f.texts[i].text);
}

bool AnyHolds(const std::set<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// Pause bound to P and the serve to S: Help, the serve hint and the pause panel say so.
TEST(ShippedTexts, TheKeysTheTextsNameAreTheKeysThePlayerBound) {
  const std::string dir = ShippedFolder("texts-keys", "KeyPause=80;KeyServe=83;");
  ScopedFolder in(dir);
  // Help, Back, New Game; the serve hint; S serves, P pauses.
  std::string input = Click(100, 345, 520) + Click(200, 360, 482) + Click(300, 400, 270);
  input += "500 key 83 down\n502 key 83 up\n600 key 80 down\n602 key 80 up\n";
  WriteFile(dir + "/input.txt", input);
  StartCleanEngineWithoutDevice();  // the run makes its own
  SetMeshImportHelperBinary(PELLIX_BINARY);
  char error[200] = "";
  ASSERT_EQ(LoadInputScript((dir + "/input.txt").c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 700;
  options.fps = 60;
  options.seed = 1;
  CopyField(options.inputPath, (dir + "/input.txt").c_str());
  std::set<std::string> texts;
  ASSERT_EQ(RunPellix(options, CollectTexts, &texts), 0);
  std::string all;
  for (const std::string& t : texts) all += t + "|";
  EXPECT_TRUE(AnyHolds(texts, "HOW TO PLAY")) << "Help was not shown: " << all;
  EXPECT_TRUE(AnyHolds(texts, "S serves. P or Escape pauses.")) << all;
  EXPECT_TRUE(AnyHolds(texts, "Click or press S to serve")) << all;
  EXPECT_TRUE(AnyHolds(texts, "P or Escape resumes")) << all;
  EXPECT_FALSE(AnyHolds(texts, "Enter or Escape")) << all;
  EXPECT_FALSE(AnyHolds(texts, "Space")) << all;
}

struct TextRect {
  int left, top, right, bottom;  // GUI units
  std::string text;
};

// The text lines of the shipped theme's panel whose title is `title`, placed on the screen.
std::vector<TextRect> PanelTexts(const std::string& theme, const std::string& title) {
  std::istringstream lines(theme);
  std::vector<TextRect> panel;
  int pl = 0, pt = 0;
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("pan`", 0) == 0) {
      if (found) break;
      panel.clear();
      std::sscanf(line.c_str(), "pan`%d,%d", &pl, &pt);
    } else if (line.rfind("\tt`", 0) == 0) {
      TextRect r{};
      int used = 0;
      std::sscanf(line.c_str(), "\tt`%d,%d,%d,%d,%n", &r.left, &r.top, &r.right, &r.bottom, &used);
      r.text = line.substr(static_cast<size_t>(used));
      r.left += pl, r.right += pl, r.top += pt, r.bottom += pt;
      panel.push_back(r);
      found = found || r.text == title + ",";
    }
  }
  return found ? panel : std::vector<TextRect>{};
}

// Runs the shipped game at w x h with the input and expects each of the lines drawn whole
// in the picture of the given frame: some letter in its place, none at its right end (a
// line longer than its place is cut there).
void ExpectLinesWhole(const std::vector<TextRect>& lines, const char* name, int w, int h,
                      const std::string& input, int frame) {
  SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
  const std::string dir = ShippedFolder(name, "");
  std::string settings = ReadFile(dir + "/settings.txt");
  settings.replace(settings.find("settings`1,1024,768,"), 20,
                   "settings`1," + std::to_string(w) + "," + std::to_string(h) + ",");
  WriteFile(dir + "/settings.txt", settings);
  WriteFile(dir + "/input.txt", input);
  std::string out;
  ASSERT_EQ(
      RunPellixBinary("--data " + dir + " --fps 60 --frames " + std::to_string(frame + 10) + " --input " +
                          dir + "/input.txt --screenshot " + std::to_string(frame) + ":" + dir + "/shot.png",
                      &out),
      0)
      << out;
  Picture p;
  ASSERT_TRUE(p.Load(dir + "/shot.png"));
  KeepPicture(p, (std::string(name) + "_" + std::to_string(w)).c_str());
  auto X = [&](int gx) { return gx * (w - 1) / 800; };
  auto Y = [&](int gy) { return gy * (h - 1) / 600; };
  for (const TextRect& r : lines) {
    EXPECT_GT(p.ShareBright(X(r.left), Y(r.top), X(r.right), Y(r.bottom)), 0.0) << "not drawn: " << r.text;
    EXPECT_EQ(p.ShareBright(X(r.right - 4), Y(r.top) + 1, X(r.right), Y(r.bottom) - 1), 0.0)
        << "cut: " << r.text;
  }
}

const std::string& ShippedTheme() {
  static const std::string theme = ReadFile(std::string(PELLIX_SOURCE_DIR) + "/assets/Themes/Default.txt");
  return theme;
}

TEST(ShippedTexts, EveryLineOfHelpIsDrawnWholeAtBothWindowSizes) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::vector<TextRect> lines = PanelTexts(ShippedTheme(), "HOW TO PLAY");
  ASSERT_GT(lines.size(), 10u);
  for (const auto& size : {std::pair{800, 600}, std::pair{1024, 768}})
    ExpectLinesWhole(lines, "texts-help", size.first, size.second,
                     Click(100, 345, 520, size.first, size.second), 150);
}

// The main menu's line over its buttons; in play, the in-game bar (its pause hint last,
// before the Menu button) and the serve hint.
TEST(ShippedTexts, TheMenuTheBarAndTheServeHintAreDrawnWholeAtBothWindowSizes) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::vector<TextRect> menu = PanelTexts(ShippedTheme(), "Choose a board set or start a new game");
  std::vector<TextRect> play = PanelTexts(ShippedTheme(), "Points");
  const std::vector<TextRect> serve = PanelTexts(ShippedTheme(), "Click or press {KeyServe} to serve");
  ASSERT_GT(menu.size(), 2u);
  ASSERT_EQ(play.size(), 8u);
  ASSERT_EQ(serve.size(), 1u);
  play.insert(play.end(), serve.begin(), serve.end());
  for (const auto& size : {std::pair{800, 600}, std::pair{1024, 768}}) {
    ExpectLinesWhole(menu, "texts-menu", size.first, size.second, "0 mouse 0 0\n", 100);
    ExpectLinesWhole(play, "texts-play", size.first, size.second,
                     Click(100, 400, 270, size.first, size.second), 200);
  }
}
// The board-set screen's box (the set's name, what it is, its boards, the first board's
// text): four lines with blank rows of pixels between each and the next, at both sizes.
TEST(ShippedTexts, TheBoardSetBoxHoldsItsFourLinesApartAtBothWindowSizes) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (const auto& size : {std::pair{800, 600}, std::pair{1024, 768}}) {
    const int w = size.first, h = size.second;
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::string dir = ShippedFolder("texts-sets", "");
    std::string settings = ReadFile(dir + "/settings.txt");
    settings.replace(settings.find("settings`1,1024,768,"), 20,
                     "settings`1," + std::to_string(w) + "," + std::to_string(h) + ",");
    WriteFile(dir + "/settings.txt", settings);
    WriteFile(dir + "/input.txt", Click(100, 400, 320, w, h));
    std::string out;
    ASSERT_EQ(RunPellixBinary("--data " + dir + " --fps 60 --frames 160 --input " + dir +
                                  "/input.txt --screenshot 150:" + dir + "/sets.png",
                              &out),
              0)
        << out;
    Picture p;
    ASSERT_TRUE(p.Load(dir + "/sets.png"));
    KeepPicture(p, ("sets_" + std::to_string(w)).c_str());
    // Inside the box's frame: the box is 20,92 - 480,172 of the panel at 150,100.
    const int left = 180 * (w - 1) / 800, right = 620 * (w - 1) / 800;
    // A line begins after two rows without a letter (a thin stroke of a "g" may leave
    // one blank row inside a line).
    int lines = 0, blank = 2;
    for (int y = 197 * (h - 1) / 600; y < 267 * (h - 1) / 600; ++y) {
      const bool text = p.ShareBright(left, y, right, y + 1) > 0.0;
      lines += text && blank >= 2;
      blank = text ? 0 : blank + 1;
    }
    EXPECT_EQ(lines, 4);
  }
}
}  // namespace
