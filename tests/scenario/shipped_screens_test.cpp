// The shipped theme's screens played through the runner as a player clicks and types: the
// game-over name box takes typing at once and Save Score shows the table with the entry,
// a score that cannot enter the table is told so, the board-set chooser never stops on an
// empty slot, and the in-game bar never counts a negative number of lives. Positions are
// device pixels of the shipped 1024 x 768 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
// The shipped content, as the repository holds it.
const std::string& Assets() { return ShippedContent(); }

// A copy of the shipped content whose only board set is one quick board: the ball
// starts far from the paddle and is lost at once, five times over; with `withBlock` it
// breaks the block above it first, which scores 10; without `keepOpen` that block is the
// board's only one, and breaking it finishes the set.
std::string QuickLossFolder(bool withBlock, bool keepOpen = true) {
  std::string dir = MakeTempFolder("screens");
  EXPECT_EQ(std::system(("cp -r '" + Assets() + "/.' '" + dir + "' && rm " + dir + "/Boards/*").c_str()), 0);
  std::string board = "--o = object\n`tb10,Quick,A board lost at once,\nboard`Drop,Lost at once,\n";
  auto raw = [](int row, int from, int to, char code, int extra = -1, char extraCode = '0') {
    std::string line = "\traw`" + std::to_string(row) + ",";
    for (int c = 0; c < 50; ++c)
      line += std::string(1, c == extra ? extraCode : (c >= from && c <= to ? code : '0')) + ",";
    return line + "\n";
  };
  board += raw(49, 0, 49, '1');
  if (keepOpen) board += raw(30, 25, 25, '2');
  if (withBlock) board += raw(5, 40, 40, '2');
  board += raw(2, -1, -1, '0', 40, '4');
  board += raw(1, 3, 7, '6', 5, '3');
  board += raw(0, 0, 49, '5');
  WriteFile(dir + "/Boards/01-Quick.brd", board);
  // Balls go at once: these runs are about the screens, not the serve.
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`Serve=0;,\n");
  return dir;
}

std::string Click(int frame, int x, int y) {
  return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 2) + " button 0 down\n" + std::to_string(frame + 4) + " button 0 up\n";
}

std::string Type(int frame, const std::string& capitals) {
  std::string events;
  for (char c : capitals) {
    events += std::to_string(frame) + " key " + std::to_string(static_cast<int>(c)) + " down\n";
    events += std::to_string(frame + 2) + " key " + std::to_string(static_cast<int>(c)) + " up\n";
    frame += 4;
  }
  return events;
}

std::string RunScreens(const std::string& dir, const std::string& input, int frames) {
  WriteFile(dir + "/input.txt", input);
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --fps 60 --frames " + std::to_string(frames) +
                                " --input " + dir + "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  return ReadFile(dir + "/state.json");
}

const int kGameOver = 2600;  // frames: the quick board's five balls are lost by then

TEST(ShippedScreens, ANameTypedWithoutAClickIsSavedAndShownInTheTable) {
  std::string dir = QuickLossFolder(true);
  std::string input = Click(5, 511, 345);    // New Game
  input += Type(kGameOver, "ANNA");          // no click on the box
  input += Click(kGameOver + 40, 390, 511);  // Save Score
  std::string state = RunScreens(dir, input, kGameOver + 200);
  EXPECT_NE(state.find("\"HSName\":\"anna\""), std::string::npos) << state.substr(0, 600);
  EXPECT_NE(state.find("\"in_pan\":4"), std::string::npos) << "the table is shown";
  EXPECT_NE(state.find("{\"name\":\"anna\",\"score\":10}"), std::string::npos);
  EXPECT_NE(ReadFile(dir + "/Highscore.txt").find("highscore`anna,10,"), std::string::npos);
  // The table panel (4) is open and the game-over panel (7) is not.
  EXPECT_NE(state.find("{\"i\":4,\"used\":1,\"open\":1"), std::string::npos);
  EXPECT_NE(state.find("{\"i\":7,\"used\":1,\"open\":0"), std::string::npos);
}

// Enter in the name box saves the score as Save Score does; it is no part of the name.
TEST(ShippedScreens, EnterInTheNameBoxSavesTheScore) {
  std::string dir = QuickLossFolder(true);
  std::string input = Click(5, 511, 345) + Type(kGameOver, "ANNA");
  input +=
      std::to_string(kGameOver + 40) + " key 13 down\n" + std::to_string(kGameOver + 42) + " key 13 up\n";
  std::string state = RunScreens(dir, input, kGameOver + 200);
  EXPECT_NE(state.find("\"HSName\":\"anna\""), std::string::npos) << state.substr(0, 600);
  EXPECT_NE(state.find("\"in_pan\":4"), std::string::npos) << "the table is not shown";
  EXPECT_EQ(ReadFile(dir + "/Highscore.txt"), "Highscore file\nsetboardset`Quick,\nhighscore`anna,10,\n");
}

TEST(ShippedScreens, AScoreThatCannotEnterTheTableIsToldSo) {
  std::string dir = QuickLossFolder(false);
  std::string state = RunScreens(dir, Click(5, 511, 345), kGameOver + 900);
  EXPECT_NE(state.find("\"Score\":0"), std::string::npos);
  EXPECT_NE(state.find("\"HSPlace\":0"), std::string::npos);
  EXPECT_NE(state.find("\"HSPlace.text\":\"This score does not reach the high-score table.\""),
            std::string::npos)
      << state.substr(0, 900);
  EXPECT_NE(state.find("{\"i\":7,\"used\":1,\"open\":1"), std::string::npos);
}

TEST(ShippedScreens, AFinishedSetHasItsOwnScreenBeforeTheNameEntry) {
  std::string dir = QuickLossFolder(true, false);
  std::string state = RunScreens(dir, Click(5, 511, 345), 600);
  EXPECT_NE(state.find("\"in_pan\":10"), std::string::npos) << state.substr(0, 700);
  EXPECT_NE(state.find("{\"i\":10,\"used\":1,\"open\":1"), std::string::npos);
  EXPECT_NE(state.find("\"Score\":510"), std::string::npos) << "10 for the block, 500 for the set";
  // Continue leads on to the name entry.
  dir = QuickLossFolder(true, false);
  state = RunScreens(dir, Click(5, 511, 345) + Click(600, 511, 511), 700);
  EXPECT_NE(state.find("\"in_pan\":7"), std::string::npos);
  EXPECT_NE(state.find("{\"i\":7,\"used\":1,\"open\":1"), std::string::npos);
}

// A finished set leaves "reload." in the queue (its last play frames found no block).
// Save Score enters the score once and records no second game: with the shipped theme no
// board starts at all; with a theme whose Save Score passes through a play frame to have
// the score taken (the engine's default, no ScoreInMenus), the board that frame starts
// is no game.
TEST(ShippedScreens, SaveScoreAfterAFinishedSetRecordsNoSecondGame) {
  const struct {
    const char* theme;
    const char* saveScore;  // the Save Score button's script; null: as shipped
  } cases[] = {
      {"shipped", nullptr},
      {"through play", "sm(AddHS.);Lives=9;paused=1;in_pan=8;Gamemode=1;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    std::string dir = QuickLossFolder(true, false);
    if (c.saveScore) {
      const std::string path = dir + "/Themes/Default.txt";
      std::string theme = ReadFile(path);
      const std::string shipped = "sm(AddHS.);Lives=9;in_pan=4;,Save Score,";
      const size_t at = theme.find(shipped);
      ASSERT_NE(at, std::string::npos);
      theme.replace(at, shipped.size(), std::string(c.saveScore) + ",Save Score,");
      theme.replace(theme.find("runfunct`ScoreInMenus=1;"), 24, "runfunct`ScoreInMenus=0;");
      theme.replace(theme.find("if(in_pan==4){Gamemode=0;p0=1;};"), 32,
                    "if(in_pan==4){Gamemode=0;p0=1;};if(in_pan==8){in_pan=4;p0=1;};");
      WriteFile(path, theme);
    }
    // New Game; the set is finished by frame 600; Continue, a name, Save Score.
    std::string input = Click(5, 511, 345) + Click(600, 511, 511) + Type(700, "ANNA") + Click(740, 390, 511);
    const std::string state = RunScreens(dir, input, 900);
    EXPECT_NE(state.find("\"in_pan\":4"), std::string::npos) << "the table is shown";
    EXPECT_EQ(ReadFile(dir + "/Highscore.txt"), "Highscore file\nsetboardset`Quick,\nhighscore`anna,510,\n");
    EXPECT_EQ(std::system(("test -e '" + dir + "/Replays/game-000001.pxr'").c_str()), 0)
        << "no game recorded";
    EXPECT_NE(std::system(("test -e '" + dir + "/Replays/game-000002.pxr'").c_str()), 0)
        << "a second game was recorded";
    const std::string log = ReadFile(dir + "/Log.txt");
    const size_t entered = log.find("Message 'AddHS;' processed");
    ASSERT_NE(entered, std::string::npos);
    if (!c.saveScore) {
      EXPECT_EQ(log.find("Loaded\n", entered), std::string::npos) << "a board started";
    }
  }
}

TEST(ShippedScreens, TheChooserNeverStopsOnAnEmptySlot) {
  struct Case {
    int nexts, previouses;
    const char* set;
    int index;
  };
  // The shipped sets are Tutorial, Classic, Arena, Glacier, Volcano and Nebula in slots
  // 0 to 5.
  const Case cases[] = {{1, 0, "Classic", 1}, {9, 0, "Nebula", 5}, {9, 9, "Tutorial", 0}};
  for (const Case& c : cases) {
    std::string dir = MakeTempFolder("chooser");
    ASSERT_EQ(std::system(("cp -r '" + Assets() + "/.' '" + dir + "'").c_str()), 0);
    std::string input = Click(5, 511, 409);  // Board Sets
    int frame = 120;                         // the chooser has slid in
    for (int i = 0; i < c.nexts; ++i, frame += 10) input += Click(frame, 716, 380);
    for (int i = 0; i < c.previouses; ++i, frame += 10) input += Click(frame, 307, 380);
    std::string state = RunScreens(dir, input, frame + 20);
    EXPECT_NE(state.find(std::string("\"Boardset.name\":\"") + c.set + "\""), std::string::npos)
        << c.nexts << " " << c.previouses << state.substr(0, 800);
    EXPECT_NE(state.find("\"in_boardset\":" + std::to_string(c.index)), std::string::npos);
    EXPECT_NE(state.find("\"Boardset.used\":1"), std::string::npos);
  }
}

// What the in-game bar showed after "Lives left" in the frames drawn once the game was
// over (Lives -1), one text a frame the bar was drawn.
void NoteLivesShownAtGameOver(int64_t, void* user) {
  if (TheEngine().lives >= 0) return;
  const NullGfxFrame& f = NullGfxGetRecording()->frame;
  for (int32_t i = 0; i + 1 < f.textCount && i + 1 < kNullMaxTexts; ++i)
    if (std::string(f.texts[i].text) == "Lives left")
      static_cast<std::vector<std::string>*>(user)->push_back(f.texts[i + 1].text);
}

// The bar stays on screen for the game over's first frames (it slides away): it never
// counts the -1 that ends the game as a life.
TEST(ShippedScreens, TheBarNeverShowsANegativeCountOfLives) {
  std::string dir = QuickLossFolder(true);
  WriteFile(dir + "/input.txt", Click(5, 511, 345));  // New Game
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  char error[200] = "";
  ASSERT_EQ(LoadInputScript((dir + "/input.txt").c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = kGameOver;
  options.fps = 60;
  options.seed = 1;
  CopyField(options.inputPath, (dir + "/input.txt").c_str());
  std::vector<std::string> shown;
  ASSERT_EQ(RunPellix(options, NoteLivesShownAtGameOver, &shown), 0);
  ASSERT_FALSE(shown.empty()) << "the bar is drawn after the game ended";
  for (const std::string& lives : shown) EXPECT_EQ(lives, "0");
}
}  // namespace
