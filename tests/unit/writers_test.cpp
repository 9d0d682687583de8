// The file writers where things go wrong: texts that the format cannot carry as they are,
// no file that can be opened at all (the temporary file cannot be made, whatever the
// folder's permissions say, which is what a read-only folder does to any user but root),
// and a Log.txt that cannot be written, which must not stop the game.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "content/action_text.h"
#include "content/board_file.h"
#include "content/highscore_file.h"
#include "platform/files.h"
#include "test_support.h"

namespace {
struct WritersTest : ::testing::Test {
  std::string folder = MakeTempFolder("writers");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    StartGameLog();
    mkdir("Boards", 0755);
  }
  World& W() { return TheEngine().world; }
  // A board set in slot 0 with one board holding one object of a kind of its own, so it
  // is written as an object line with its action.
  void MakeSet(const char* boardName, const char* act) {
    Boardset& set = W().boardsets[0];
    set.used = 1;
    CopyField(set.name, "Set");
    Board& board = set.boards[0];
    board.used = 1;
    CopyField(board.name, boardName);
    Object& o = board.objects[0];
    CopyField(o.name, "Lamp");
    SetActionText(o, act);
    o.x = 3.0f;
    o.z = 4.0f;
    o.used = 1;
  }
  int TempFilesLeft() {
    const std::string command = std::string("ls -a . Boards | grep -q -- ") + kTemporaryFilePrefix;
    return std::system(command.c_str()) == 0 ? 1 : 0;
  }
};

// A comma typed into a name or an action is written as ';', so the file reads back
// with every field where it was.
TEST_F(WritersTest, ACommaInATextIsWrittenSoTheFieldsReadBack) {
  Boardset& set = W().boardsets[0];
  MakeSet("One, two", "Dest,NFNL;");
  CopyField(set.highscores[0].name, "Bob, Jr");
  set.highscores[0].score = 40;
  CopyField(set.highscores[1].name, "Ann");
  set.highscores[1].score = 30;
  WriteHighScores(TheEngine(), "Highscore.txt");
  WriteBoardFile(TheEngine(), "Saved", 0);

  StartCleanEngine();
  CopyField(TheEngine().magic, "tb10");
  ReadBoardFile(TheEngine(), "Boards\\Saved.brd");
  ReadHighScores(TheEngine(), "Highscore.txt");
  const Boardset& read = W().boardsets[0];
  ASSERT_EQ(read.used, 1);
  EXPECT_STREQ(read.name, "Set");
  EXPECT_STREQ(read.boards[0].name, "One; two");
  const Object& o = read.boards[0].objects[0];
  EXPECT_STREQ(o.name, "Lamp");
  EXPECT_STREQ(o.act, "Dest;NFNL;");
  EXPECT_EQ(o.x, 3.0f);
  EXPECT_EQ(o.z, 4.0f);
  EXPECT_EQ(read.boards[0].objects[1].used, 0);
  EXPECT_STREQ(read.highscores[0].name, "Bob; Jr");
  EXPECT_EQ(read.highscores[0].score, 40);
  EXPECT_STREQ(read.highscores[1].name, "Ann");
  EXPECT_EQ(read.highscores[1].score, 30);
}

// With the process's file limit reached no temporary file can be made: both writers log
// their failure (in the list log, as Log.txt cannot be opened either) and keep the old
// files as they were.
TEST_F(WritersTest, NoFileThatCanBeOpenedKeepsTheOldFiles) {
  MakeSet("One", "Dest;");
  W().boardsets[0].highscores[0] = HighScoreEntry{500, "Ann"};
  WriteFile("Highscore.txt", "old scores");
  WriteFile("Boards/Saved.brd", "old board");
  TheEngine().ListLog[0] = '\0';

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next = dup(0);  // the lowest free descriptor: the limit goes down to it
  ASSERT_GE(next, 0);
  close(next);
  struct rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  WriteHighScores(TheEngine(), "Highscore.txt");
  WriteBoardFile(TheEngine(), "Saved", 0);
  setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(ReadFile("Highscore.txt"), "old scores");
  EXPECT_EQ(ReadFile("Boards/Saved.brd"), "old board");
  // Each failed save also says so on the screen.
  EXPECT_STREQ(TheEngine().ListLog,
               "\nSaving Highscore File Unable to open high score file. Done"
               "\nMessage[0] Created \"The high scores could not be saved\""
               "\nSaving Boardset[0] to file 'Saved.brd'... Unable to open save file. Done"
               "\nMessage[1] Created \"The board set could not be saved\"");
  EXPECT_EQ(TempFilesLeft(), 0);
}

// Log.txt is a folder here, so no log line can be written: the game starts, plays and
// ends as usual and keeps the high scores.
TEST(Writers, AnUnwritableLogDoesNotStopTheGame) {
  const std::string dir = MakeTempFolder("unwritable-log");
  CopyShippedContent(dir);
  ASSERT_EQ(mkdir((dir + "/Log.txt").c_str(), 0755), 0);
  WriteFile(dir + "/input.txt", "130 mouse 511 345\n132 button 0 down\n135 button 0 up\n");
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --fps 60 --frames 600 --input " + dir +
                                "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << "no state written";
  EXPECT_EQ(state["vars"]["Gamemode"], 1) << "the game did not start";
  EXPECT_EQ(ReadFile(dir + "/Highscore.txt"),
            "Highscore file\nsetboardset`Tutorial,\nsetboardset`Classic,\n"
            "setboardset`Arena,\n");
}
}  // namespace
