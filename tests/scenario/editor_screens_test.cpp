// The shipped editor played through the runner as a player uses it: the object-info
// panel's buttons act on the selected piece, "Keep edits" lists only what it cleared,
// Save keeps the copy apart from its set and says so, a Test game's way back to the menu
// leads to the editor, and the editor's view keeps the board's near row clear of the
// panels at the bottom. Positions are GUI units of the shipped screen (800 x 600), turned
// into device pixels of the shipped 1024 x 768 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/shipped_copy.h"
#include "../unit/test_support.h"

namespace {
constexpr int kSettled = 100;  // frames after Board Editor: the editor's panels stand still

std::string ShippedCopy(const char* prefix) {
  std::string dir = MakeTempFolder(prefix);
  CopyShippedContent(dir);
  return dir;
}

// A click at a point of the GUI screen: the pointer moves there, the button goes down two
// frames later and up two frames after that.
std::string Click(int frame, int guiX, int guiY) {
  const int x = guiX * 1023 / 800, y = guiY * 767 / 600;
  return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 2) + " button 0 down\n" + std::to_string(frame + 4) + " button 0 up\n";
}

std::string Key(int frame, int vk) {
  return std::to_string(frame) + " key " + std::to_string(vk) + " down\n" + std::to_string(frame + 2) +
         " key " + std::to_string(vk) + " up\n";
}

// The shipped screens' buttons and the floor points of Tutorial's first board.
const std::string kBoardEditor = Click(5, 400, 370);
const std::string kNewGame = Click(5, 400, 270);
const std::string kSelectBlock = Click(kSettled, 407, 317);  // the block at column 24, row 10: Object 49
const int kKeepEditsX = 152, kSaveX = 427, kTestX = 610, kBarY = 20;
const int kRestoreX = 236, kRestoreY = 574, kCopyX = 236, kDeleteX = 398, kLowRowY = 587;

nlohmann::json RunEditor(const std::string& dir, const std::string& input, int frames,
                         const std::string& extra = "") {
  WriteFile(dir + "/input.txt", input);
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --fps 60 --frames " + std::to_string(frames) +
                                " --input " + dir + "/input.txt --state " + dir + "/state.json" + extra,
                            &out),
            0)
      << out;
  return nlohmann::json::parse(ReadFile(dir + "/state.json"));
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EditorScreens, TheObjectInfoButtonsActOnTheSelectedPiece) {
  struct Case {
    const char* button;
    int x, y;
    const char* listed;  // what the list log says the button did
  };
  const Case cases[] = {
      {"Restore Action", kRestoreX, kRestoreY, "Object[49]'s Action Restored to 'Dest;NFNL;50Points;"},
      {"Delete", kDeleteX, kLowRowY, "Object[49] Deleted"},
      {"Copy", kCopyX, kLowRowY, nullptr},
  };
  for (const Case& c : cases) {
    std::string dir = ShippedCopy("editor-info");
    nlohmann::json state =
        RunEditor(dir, kBoardEditor + kSelectBlock + Click(kSettled + 20, c.x, c.y), kSettled + 40);
    ASSERT_EQ(state["vars"]["Gamemode"], 2) << c.button;
    const std::string log = state["engine"]["ListLog"];
    if (c.listed) {
      EXPECT_NE(log.find(c.listed), std::string::npos) << c.button << "\n" << log.substr(log.size() - 300);
    } else {
      // Copy makes the selected piece's template the one placed next: Block, the second
      // of the list.
      EXPECT_EQ(state["engine"]["selectedTemplate"], 1) << c.button;
    }
    // Delete drops the selection; the other two keep it.
    EXPECT_EQ(state["engine"]["selectedObject"], std::string(c.button) == "Delete" ? 9000 : 49) << c.button;
  }
}

TEST(EditorScreens, KeepEditsListsOnlyThePiecesItClears) {
  std::string dir = ShippedCopy("editor-fix");
  // The Delete key removes the selected block; Keep edits then clears its Object.
  std::string input =
      kBoardEditor + kSelectBlock + Key(kSettled + 10, 46) + Click(kSettled + 20, kKeepEditsX, kBarY);
  nlohmann::json state = RunEditor(dir, input, kSettled + 40);
  const std::string log = state["engine"]["ListLog"];
  ASSERT_NE(log.find("Object[49] Deleted"), std::string::npos);
  ASSERT_NE(log.find("Message 'fix.' processed"), std::string::npos);
  EXPECT_EQ(Count(log, "ObjectCleared"), 1u);
}

TEST(EditorScreens, SaveKeepsTheCopyApartFromItsSetAndSaysSo) {
  std::string dir = ShippedCopy("editor-save");
  nlohmann::json state = RunEditor(dir, kBoardEditor + Click(kSettled, kSaveX, kBarY), kSettled + 20);
  const std::string saved = ReadFile(dir + "/Boards/Boardsaved.brd");
  EXPECT_NE(saved.find("`tb10,Tutorial (edited),Ten short boards that teach the game,\n"), std::string::npos)
      << saved.substr(0, 200);
  // The copy keeps the set's look.
  EXPECT_NE(saved.find("\nsetting`meadowfloor,meadowwall,meadowback,meadow,\n"), std::string::npos)
      << saved.substr(0, 300);
  bool told = false;
  for (const nlohmann::json& m : state["messages"])
    told = told || (m["timer"] > 0 && m["text"] == "Saved as 'Tutorial (edited)' in Boards/Boardsaved.brd");
  EXPECT_TRUE(told) << state["messages"].dump();

  // At the next start the copy stands beside its set, under its own name, with a table of
  // its own in Highscore.txt.
  state = RunEditor(dir, "", 3);
  std::vector<std::string> names;
  for (const nlohmann::json& set : state["boardsets"]) names.push_back(set["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Tutorial", "Classic", "Arena", "Glacier", "Volcano", "Nebula",
                                             "Tutorial (edited)"}));
  const std::string scores = ReadFile(dir + "/Highscore.txt");
  EXPECT_EQ(Count(scores, "setboardset`Tutorial,"), 1u) << scores;
  EXPECT_EQ(Count(scores, "setboardset`Tutorial (edited),"), 1u) << scores;
}

// An older game saved the copy under its set's own name, and wrote one block of
// Highscore.txt for each of the two sets of that name. Read now, the second block is the
// copy's (loaded as "Tutorial (2)"), or is kept under that name while the copy is away:
// every score stays in the live file, and no name has two blocks.
TEST(EditorScreens, AnOlderSavedCopyKeepsItsOwnScores) {
  std::string blocks = "Highscore file\nsetboardset`Tutorial,\n";
  for (int i = 0; i < 20; ++i)
    blocks += "highscore`first" + std::to_string(i) + "," + std::to_string(2000 - i) + ",\n";
  blocks += "setboardset`Tutorial,\n";
  for (int i = 0; i < 5; ++i)
    blocks += "highscore`copy" + std::to_string(i) + "," + std::to_string(5000 - i) + ",\n";
  for (bool copyLoaded : {true, false}) {
    std::string dir = ShippedCopy("editor-old-copy");
    if (copyLoaded) WriteFile(dir + "/Boards/Boardsaved.brd", ReadFile(dir + "/Boards/01-Tutorial.brd"));
    WriteFile(dir + "/Highscore.txt", blocks);
    nlohmann::json state = RunEditor(dir, "", 3);
    const std::string scores = ReadFile(dir + "/Highscore.txt");
    EXPECT_EQ(Count(scores, "setboardset`Tutorial,"), 1u) << scores;
    EXPECT_EQ(Count(scores, "setboardset`Tutorial (2),"), 1u) << scores;
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(Count(scores, "highscore`first" + std::to_string(i) + ","), 1u) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Count(scores, "highscore`copy" + std::to_string(i) + ","), 1u) << i;
    EXPECT_LT(scores.find("first19"), scores.find("setboardset`Tutorial (2),")) << scores;
    EXPECT_GT(scores.find("copy0"), scores.find("setboardset`Tutorial (2),")) << scores;
    if (!copyLoaded) continue;
    // The shipped sets, then the copy.
    ASSERT_EQ(state["boardsets"].size(), 7u);
    EXPECT_EQ(state["boardsets"][6]["name"], "Tutorial (2)");
    EXPECT_EQ(state["boardsets"][6]["highscores"].size(), 5u);
    EXPECT_EQ(state["boardsets"][0]["highscores"][0]["name"], "first0");
  }
}

TEST(EditorScreens, TheMenuOfATestGameIsTheEditor) {
  struct Case {
    const char* way;
    std::string start;  // how the game began
    std::string back;   // how the player leaves it
    int gamemode, inPan;
  };
  const int play = kSettled + 120;  // the tested board has started by then
  const std::string pausedBack = Key(play, 27) + Click(play + 60, 400, 322);
  const Case cases[] = {
      {"Test, Escape, Back to menu", kBoardEditor + Click(kSettled, kTestX, kBarY), pausedBack, 2, 5},
      {"Test, the bar's Menu", kBoardEditor + Click(kSettled, kTestX, kBarY), Click(play, 760, 580), 2, 5},
      {"New Game, Escape, Back to menu", kNewGame, pausedBack, 0, 0},
  };
  for (const Case& c : cases) {
    std::string dir = ShippedCopy("editor-test");
    nlohmann::json state = RunEditor(dir, c.start + c.back, play + 120);
    EXPECT_EQ(state["vars"]["Gamemode"], c.gamemode) << c.way;
    EXPECT_EQ(state["vars"]["in_pan"], c.inPan) << c.way;
    EXPECT_EQ(state["vars"]["EditorTest"], 0) << c.way << ": the mark is gone once the game is left";
    if (c.gamemode != 2) continue;
    // The board is loaded for editing again after the game, its pieces shown.
    const std::string log = ReadFile(dir + "/Log.txt");
    const size_t played = log.find("Board[0]'First Steps' Loaded\n");
    ASSERT_NE(played, std::string::npos) << c.way;
    EXPECT_NE(log.find("Board[0]'First Steps' Loaded for Editing", played), std::string::npos) << c.way;
    EXPECT_GT(state["eobj"].size(), 40u) << c.way;
  }
}

// Rendered on the GL device: the near row of Tutorial's first board, its killers, stands
// between the piece list and the right edge above the panels at the bottom, which do not
// hide any of it.
TEST(EditorScreens, ThePanelsAtTheBottomLeaveTheNearRowInSight) {
  ChildLeakCheckOff leakCheckOff;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string dir = ShippedCopy("editor-view");
  const Rgb killer{255, 0, 255}, pann{0, 160, 0};
  WriteSolidPng(dir + "/Images/killer.png", killer);
  WriteSolidPng(dir + "/Images/pann.png", pann);
  // Plain colours: no lighting; an 800 x 600 window, so device pixels are GUI units.
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + "runfunct`Lighting=0;Backdrop=0;,\n");
  std::string settings = ReadFile(dir + "/settings.txt");
  settings.replace(settings.find("settings`1,1024,768,"), 20, "settings`1,800,600,");
  WriteFile(dir + "/settings.txt", settings);
  WriteFile(dir + "/input.txt", "5 mouse 400 370\n7 button 0 down\n9 button 0 up\n20 mouse 790 300\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--data " + dir + " --fps 60 --frames 130 --input " + dir +
                                "/input.txt --screenshot 120:" + dir + "/editor.png",
                            &out),
            0)
      << out;
  Picture p;
  ASSERT_TRUE(p.Load(dir + "/editor.png"));
  KeepPicture(p, "editor-near-row");
  ASSERT_EQ(p.width, 800);
  // The panel of the selected piece, 155 to 480 across from 505 down, shows its background.
  EXPECT_GT(p.ShareOf(160, 530, 470, 560, pann, 40), 0.5);
  // The killers of the near row show whole above the panels, every pixel row of them
  // across the middle of the board, and none is drawn under the panels.
  int32_t rows = 0;
  for (int32_t y = 40; y < 505; ++y) rows += p.ShareOf(350, y, 450, y + 1, killer, 60) > 0.5;
  EXPECT_GE(rows, 8);
  double x = 0, y = 0;
  ASSERT_TRUE(p.CentreOf(150, 40, 800, 600, killer, &x, &y, 60));
  EXPECT_LT(y, 495.0);
  EXPECT_EQ(p.ShareOf(155, 505, 795, 595, killer, 60), 0.0);
}
}  // namespace
