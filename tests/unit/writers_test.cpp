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
#include "program/replay_folder.h"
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

// A rewritten file keeps the read and write bits of the one it replaces, and no other:
// a set-user, set-group or sticky bit, or an execute bit, never passes to the new file.
// A name that is a link is replaced by the file, not followed.
TEST_F(WritersTest, ARewrittenFileKeepsOnlyTheReadAndWriteBitsOfTheOld) {
  struct Case {
    mode_t old;
    mode_t expected;
  } cases[] = {{0600, 0600}, {0640, 0640}, {04755, 0644}, {06777, 0666}, {01666, 0666}, {02640, 0640}};
  for (const Case& c : cases) {
    WriteFile("Highscore.txt", "old");
    ASSERT_EQ(chmod("Highscore.txt", c.old), 0);  // root may set every bit of its own file
    ASSERT_EQ(ReplaceFileAtomically("Highscore.txt", "new", 3), 1);
    struct stat info;
    ASSERT_EQ(stat("Highscore.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.old;
    EXPECT_EQ(ReadFile("Highscore.txt"), "new");
  }
  unlink("Highscore.txt");
  WriteFile("elsewhere.txt", "not scores");
  ASSERT_EQ(chmod("elsewhere.txt", 04755), 0);
  ASSERT_EQ(symlink("elsewhere.txt", "Highscore.txt"), 0);
  ASSERT_EQ(ReplaceFileAtomically("Highscore.txt", "new", 3), 1);
  EXPECT_EQ(ReadFile("elsewhere.txt"), "not scores");
  struct stat info;
  ASSERT_EQ(lstat("Highscore.txt", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A folder of the game's that is a link (Replays/ here, pointing at someone's files) is
// not the game's: nothing is written into its target or removed from it, and the log
// says why.
TEST_F(WritersTest, NothingIsWrittenOrRemovedThroughALinkedFolder) {
  const std::string target = MakeTempFolder("link-target");
  WriteFile(target + "/game-000001.pxr", "theirs");
  WriteFile(target + std::string("/") + kTemporaryFilePrefix + "abc123", "theirs too");
  ASSERT_EQ(symlink(target.c_str(), "Replays"), 0);
  ASSERT_EQ(mkdir("Boards/Deeper", 0755), 0);
  ASSERT_EQ(symlink(target.c_str(), "Boards/Deeper/Linked"), 0);
  EXPECT_EQ(ReplaceFileAtomically("Replays\\game-000002.pxr", "mine", 4), 0);
  EXPECT_EQ(ReplaceFileAtomically("Boards\\Deeper\\Linked\\Boardsaved.brd", "mine", 4), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles("Replays\\"), 0);
  EXPECT_EQ(HighestReplayNumber(TheEngine()), 0);
  EXPECT_EQ(PruneReplayFolder(TheEngine(), 0), 0);
  EXPECT_EQ(ReadFile(target + "/game-000001.pxr"), "theirs");
  EXPECT_EQ(ReadFile(target + std::string("/") + kTemporaryFilePrefix + "abc123"), "theirs too");
  EXPECT_NE(access((target + "/game-000002.pxr").c_str(), F_OK), 0);
  EXPECT_NE(access((target + "/Boardsaved.brd").c_str(), F_OK), 0);
  EXPECT_NE(std::string(TheEngine().ListLog)
                .find("'Replays' is a symbolic link: nothing is written or removed through it"),
            std::string::npos)
      << TheEngine().ListLog;
  EXPECT_NE(std::string(TheEngine().ListLog)
                .find("'Boards/Deeper/Linked' is a symbolic link: nothing is written or removed through it"),
            std::string::npos);
  EXPECT_EQ(ReplaceFileAtomically("Boards\\Deeper\\Boardsaved.brd", "mine", 4), 1);  // a real folder
}

// While a replay is watched the player's data is read-only: every writer writes nothing
// and says so without a failure on the screen, and the guards below them (replacing a
// file, keeping a copy, removing a killed save's file) change nothing either.
TEST_F(WritersTest, WhileTheDataIsHeldReadOnlyNothingIsWritten) {
  MakeSet("One", "Dest;");
  W().boardsets[0].highscores[0] = HighScoreEntry{500, "Ann"};
  WriteFile("Highscore.txt", "old scores");
  WriteFile("Boards/Saved.brd", "old board");
  const std::string stale = std::string("Boards/") + kTemporaryFilePrefix + "Xy12Zw";
  WriteFile(stale, "half a board");
  TheEngine().ListLog[0] = '\0';

  HoldPlayerDataReadOnly(1);
  WriteHighScores(TheEngine(), "Highscore.txt");
  WriteBoardFile(TheEngine(), "Saved", 0);
  char copy[1100];
  EXPECT_EQ(ReplaceFileAtomically("Highscore.txt", "new", 3), 0);
  EXPECT_EQ(KeepCopyOfFile("Highscore.txt", copy, sizeof(copy)), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles("Boards\\"), 0);
  HoldPlayerDataReadOnly(0);

  EXPECT_EQ(ReadFile("Highscore.txt"), "old scores");
  EXPECT_EQ(ReadFile("Boards/Saved.brd"), "old board");
  EXPECT_EQ(ReadFile(stale), "half a board");
  EXPECT_NE(access("Highscore.txt.bak", F_OK), 0);
  EXPECT_STREQ(TheEngine().ListLog,
               "\nSaving Highscore File Not written: a replay is being watched"
               "\nSaving Boardset[0] to file 'Saved.brd'... Not written: a replay is being watched");
  // Let go, the writers write again.
  WriteHighScores(TheEngine(), "Highscore.txt");
  EXPECT_NE(ReadFile("Highscore.txt").find("highscore`Ann,500,"), std::string::npos);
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
            "setboardset`Arena,\nsetboardset`Glacier,\nsetboardset`Volcano,\nsetboardset`Nebula,\n");
}
}  // namespace
