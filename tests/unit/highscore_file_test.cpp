// The high-score file: reading, writing, and scores following their board set by name.
#include "content/highscore_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "content/board_file.h"
#include "game/game_messages.h"
#include "platform/files.h"
#include "test_support.h"

namespace {
struct HighScoreFileTest : ::testing::Test {
  std::string folder = MakeTempFolder("highscore-file");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    CopyField(TheEngine().title, "Tobrask - Pellix");
    TheEngine().WriteLogHeader();
    CopyField(TheEngine().magic, "tb10");
  }
  std::string Logged() {
    std::string text = ReadFile("Log.txt");
    return text.substr(text.find("OS----") + 6);
  }
  Boardset& Set(int i) { return TheEngine().world.boardsets[i]; }
  void Load(int slot, const char* name) {
    Set(slot).used = 1;
    CopyField(Set(slot).name, name);
  }
  void Score(int set, int entry, const char* name, int32_t score) {
    CopyField(Set(set).highscores[entry].name, name);
    Set(set).highscores[entry].score = score;
  }
  void ReadText(const std::string& text) {
    WriteFile("Highscore.txt", text);
    ReadHighScores(TheEngine(), "Highscore.txt");
  }
};

TEST_F(HighScoreFileTest, WritesEveryLoadedSetInSlotOrder) {
  Load(0, "Alpha");
  Score(0, 0, "Ann", 500);
  Score(0, 1, "Zero", 0);          // empty entries are left out, wherever they stand
  Score(0, 2, "Neg", -5);          // a negative score is written
  Load(2, "Empty");                // a set with an empty table still gets its line
  Set(1).highscores[0].score = 7;  // a slot not in use is not written
  WriteHighScores(TheEngine(), "Highscore.txt");
  EXPECT_EQ(ReadFile("Highscore.txt"),
            "Highscore file\nsetboardset`Alpha,\nhighscore`Ann,500,\nhighscore`Neg,-5,\n"
            "setboardset`Empty,\n");
  EXPECT_EQ(Logged(), "\nSaving Highscore File Done");
}

TEST_F(HighScoreFileTest, ScoresFollowTheirSetByNameWhenBoardFilesLoadInAnotherOrder) {
  mkdir("Boards", 0755);
  WriteFile("Boards/a.brd", "`tb10,Alpha,,\n");
  WriteFile("Boards/b.brd", "`tb10,Beta,,\n");
  ReadBoardFile(TheEngine(), "Boards\\a.brd");
  ReadBoardFile(TheEngine(), "Boards\\b.brd");
  Score(0, 0, "Ann", 900);
  Score(0, 1, "Al", 100);
  Score(1, 0, "Bob", 300);
  WriteHighScores(TheEngine(), "Highscore.txt");

  StartCleanEngine();
  CopyField(TheEngine().magic, "tb10");
  ReadBoardFile(TheEngine(), "Boards\\b.brd");
  ReadBoardFile(TheEngine(), "Boards\\a.brd");
  ReadHighScores(TheEngine(), "Highscore.txt");
  ASSERT_STREQ(Set(0).name, "Beta");
  EXPECT_STREQ(Set(0).highscores[0].name, "Bob");
  EXPECT_EQ(Set(0).highscores[0].score, 300);
  EXPECT_EQ(Set(0).highscores[1].score, 0);
  EXPECT_STREQ(Set(1).highscores[0].name, "Ann");
  EXPECT_EQ(Set(1).highscores[0].score, 900);
  EXPECT_STREQ(Set(1).highscores[1].name, "Al");
  EXPECT_EQ(Set(1).highscores[1].score, 100);
}

TEST_F(HighScoreFileTest, ReadingFillsTheFirstFreeEntryInFileOrder) {
  Load(0, "Alpha");
  Load(1, "Beta");
  ReadText(
      "setboardset`Beta,\n"   // the first line is skipped, whatever it holds
      "highscore`First,1,\n"  // before any set is named: set 0
      "setboardset`Beta,\n"
      "highscore`Neg,-5,\n"   // a negative score takes a slot that counts as free ...
      "HIGHSCORE`Low,10,\n"   // ... so the next line overwrites it (a copy is kept); keywords ignore case
      "highscore`High,99,\n"  // kept in file order, not sorted
      "highscore`Last,-1,\n"
      "setboardset`beta,\n"  // names match with case: this names no loaded set ...
      "highscore`Lost,5,\n"  // ... and its lines join no table (they are carried)
      "setboardset`Nowhere,\n"
      "highscore`Lost,6,\n"
      "setboardset`Alpha,\n"
      "highscore`Again,2,\n");
  EXPECT_STREQ(Set(0).highscores[0].name, "First");
  EXPECT_EQ(Set(0).highscores[0].score, 1);
  EXPECT_STREQ(Set(0).highscores[1].name, "Again");
  EXPECT_EQ(Set(0).highscores[1].score, 2);
  EXPECT_EQ(Set(0).highscores[2].score, 0);
  struct {
    const char* name;
    int32_t score;
  } beta[] = {{"Low", 10}, {"High", 99}, {"Last", -1}, {"", 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(Set(1).highscores[i].name, beta[i].name) << i;
    EXPECT_EQ(Set(1).highscores[i].score, beta[i].score) << i;
  }
  EXPECT_EQ(Logged(), " Highscore file did not read cleanly: kept as 'Highscore.txt.bak' Done");
}

TEST_F(HighScoreFileTest, LinesBeforeAnySetGoToSetZeroAndAFullTableSkipsLines) {
  Load(0, "Alpha");
  std::string text = "Highscore file\n";
  for (int i = 0; i < 22; ++i)
    text += "highscore`P" + std::to_string(i) + "," + std::to_string(100 - i) + ",\n";
  text += "highscore`" + std::string(40, 'x') + ",1,\n";
  ReadText(text);
  for (int i = 0; i < kMaxHighScores; ++i) EXPECT_EQ(Set(0).highscores[i].score, 100 - i);
  EXPECT_STREQ(Set(0).highscores[19].name, "P19");
}

TEST_F(HighScoreFileTest, LongNamesAreCutToTheirField) {
  Load(0, "A board set name th");  // a longer name was cut to 19 characters when it loaded
  ReadText("Highscore file\nsetboardset`A board set name that is long,\nhighscore`" + std::string(60, 'n') +
           ",42,\n");
  EXPECT_EQ(Set(0).highscores[0].score, 42);
  EXPECT_EQ(std::string(Set(0).highscores[0].name), std::string(19, 'n'));
}

// A name is one field on one line, whatever it came from: a table entry (a script, a name
// box that took Enter), a file written before names were kept so, a set not loaded, a
// set's own name. Line breaks are left out, and the file reads back as it was meant.
TEST_F(HighScoreFileTest, NamesNeverCarryALineBreakIntoTheFile) {
  Load(0, "Al\npha");
  ReadText(
      "Highscore "
      "file\nsetboardset`Alpha,\nhighscore`Newbie\n,180,\nsetboardset`Gone,\nhighscore`Old\r\n,5,\n");
  EXPECT_STREQ(Set(0).highscores[0].name, "Newbie");
  EXPECT_EQ(Set(0).highscores[0].score, 180);
  Score(0, 1, "Two\nlines\r", 90);
  AddHighScore(TheEngine(), 100, "Enter\n");
  WriteHighScores(TheEngine(), "Highscore.txt");
  EXPECT_EQ(ReadFile("Highscore.txt"),
            "Highscore file\nsetboardset`Alpha,\nhighscore`Newbie,180,\nhighscore`Enter,100,\n"
            "highscore`Twolines,90,\nsetboardset`Gone,\nhighscore`Old,5,\n");
  EXPECT_STREQ(Set(0).highscores[1].name, "Enter");
}

TEST_F(HighScoreFileTest, AMissingFileLeavesTheTablesEmpty) {
  Load(0, "Alpha");
  ReadHighScores(TheEngine(), "Highscore.txt");
  EXPECT_EQ(Logged(), " Highscore file not found. Done");
  EXPECT_EQ(Set(0).highscores[0].score, 0);
}

TEST_F(HighScoreFileTest, AFailedWriteKeepsTheOldFile) {
  Load(0, "Alpha");
  for (int i = 0; i < kMaxHighScores; ++i) Score(0, i, "Somebody", 1000 - i);
  WriteFile("Highscore.txt", "old");
  {
    ScopedFileSizeLimit full(64);
    WriteHighScores(TheEngine(), "Highscore.txt");
  }
  EXPECT_EQ(ReadFile("Highscore.txt"), "old");
  WriteHighScores(TheEngine(), "Missing\\Highscore.txt");  // a folder that does not exist
  EXPECT_STREQ(TheEngine().ListLog,
               "\nLog.txt could not be written: no more is written to it"
               "\nSaving Highscore File Unable to open high score file. Done"
               "\nMessage[0] Created \"The high scores could not be saved\""
               "\nSaving Highscore File Unable to open high score file. Done");
  EXPECT_EQ(HighScoresSaved(TheEngine()), 0);
}

TEST_F(HighScoreFileTest, AReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
  mkdir("ro", 0755);
  WriteFile("ro/Highscore.txt", "old");
  chmod("ro", 0555);
  WriteHighScores(TheEngine(), "ro\\Highscore.txt");
  chmod("ro", 0755);
  EXPECT_EQ(ReadFile("ro/Highscore.txt"), "old");
  EXPECT_NE(Logged().find(" Unable to open high score file. Done"), std::string::npos);
}

// The scores of a set whose board file is not loaded in this run (moved away, renamed,
// unreadable) are written back as they were read, after the loaded sets.
TEST_F(HighScoreFileTest, SetsNotLoadedAreWrittenBackUnchanged) {
  Load(0, "Alpha");
  const std::string carried = "setboardset`Gone,\nhighscore`Zed,900,\nhighscore`" + std::string(40, 'x') +
                              ",5,\n"
                              "setboardset`Moved away,\n"
                              "setboardset`alpha,\nhighscore`Case,7,\n";  // names match with case: not Alpha
  ReadText("Highscore file\nsetboardset`Alpha,\nhighscore`Ann,10,\n" + carried);
  EXPECT_EQ(Logged(), " Done");  // a clean file: no copy kept
  EXPECT_EQ(Set(0).highscores[1].score, 0);
  Score(0, 1, "New", 5);
  WriteHighScores(TheEngine(), "Highscore.txt");
  EXPECT_EQ(ReadFile("Highscore.txt"),
            "Highscore file\nsetboardset`Alpha,\nhighscore`Ann,10,\nhighscore`New,5,\n" + carried);
  EXPECT_NE(access("Highscore.txt.bak", F_OK), 0);

  // With the set back the next run, its scores are there.
  Load(1, "Gone");
  ReadHighScores(TheEngine(), "Highscore.txt");
  EXPECT_STREQ(Set(1).highscores[0].name, "Zed");
  EXPECT_EQ(Set(1).highscores[0].score, 900);
}

// A file that did not read whole is kept under a copy's name before anything can replace
// it, and an earlier copy is never replaced.
TEST_F(HighScoreFileTest, AFileThatDidNotReadCleanlyIsKeptBeforeItIsReplaced) {
  Load(0, "Alpha");
  const std::string head = "Highscore file\nsetboardset`Alpha,\nhighscore`Ann,10,\n";
  std::string fullTable = head;
  for (int i = 0; i < kMaxHighScores; ++i) fullTable += "highscore`P,5,\n";
  const std::string cases[] = {
      head + "not a line the game writes`x,\n",
      head + "highscore`" + std::string(30, 'n') + ",10,\n",    // a name over its field
      head + "highscore`" + std::string(300, 'n') + ",10,\n",   // a field over its limit
      head + "highscore`Bob,ten,\n",                            // a score that is no number
      head + "highscore`Bob,99999999999,\n",                    // beyond 32 bits
      fullTable,                                                // 21 entries for one table
      std::string(250, 'h') + "\n" + head,                      // a first line over its limit
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + head,  // not a high-score file
  };
  for (const std::string& text : cases) {
    unlink("Highscore.txt.bak");
    ReadText(text);
    EXPECT_EQ(ReadFile("Highscore.txt.bak"), text);
    EXPECT_NE(Logged().find(" Highscore file did not read cleanly: kept as 'Highscore.txt.bak'"),
              std::string::npos)
        << text.substr(0, 80);
    WriteHighScores(TheEngine(), "Highscore.txt");
    EXPECT_EQ(ReadFile("Highscore.txt.bak"), text);  // the rewrite left the copy alone
    StartGameLog();
  }
  ReadText(cases[0]);
  EXPECT_EQ(ReadFile("Highscore.txt.bak2"), cases[0]);
  EXPECT_EQ(ReadFile("Highscore.txt.bak"), cases[7]);
}

// No score of a loaded set leaves the live file however far down its block stands, and a
// file that loses anything on its rewrite keeps a copy first; what the rewrite writes then
// reads cleanly, so no further copy is made at the next start.
TEST_F(HighScoreFileTest, ALoadedSetsScoresStayInTheLiveFileAndTheRewriteReadsCleanly) {
  Load(0, "Alpha");
  std::string carried = "setboardset`Gone,\n";
  for (int i = 1; i < kMaxCarriedHighScoreLines; ++i) carried += "highscore`G" + std::to_string(i) + ",5,\n";
  const std::string alpha = "setboardset`Alpha,\nhighscore`Ann,10,\n";
  struct Case {
    const char* what;
    std::string text;
    bool copied;       // a copy is kept before the rewrite
    const char* kept;  // a line the rewritten file holds
  } cases[] = {
      {"a negative score replaced by the next line",
       "Highscore file\nsetboardset`Alpha,\nhighscore`Neg,-5,\nhighscore`Low,10,\n", true,
       "highscore`Low,10,\n"},
      {"a negative score last in its table", "Highscore file\n" + alpha + "highscore`Neg,-5,\n", false,
       "highscore`Neg,-5,\n"},
      {"a score of 0", "Highscore file\n" + alpha + "highscore`Nil,0,\n", true, "highscore`Ann,10,\n"},
      {"a loaded set past 900 lines", "Highscore file\n" + carried + alpha, false, "highscore`Ann,10,\n"},
      {"more lines of sets not loaded than are carried",
       "Highscore file\n" + carried + "highscore`Over,4,\n" + alpha, true, "highscore`Ann,10,\n"},
      {"a set not loaded with a score that is no number",
       "Highscore file\n" + alpha + "setboardset`Gone,\nhighscore`Bob,ten,\n", false, "highscore`Bob,ten,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* copy : {"Highscore.txt.bak", "Highscore.txt.bak2"}) unlink(copy);
    StartCleanEngine();
    Load(0, "Alpha");
    ReadText(c.text);
    EXPECT_EQ(access("Highscore.txt.bak", F_OK) == 0, c.copied);
    if (c.copied) {
      EXPECT_TRUE(ReadFile("Highscore.txt.bak") == c.text);
    }
    WriteHighScores(TheEngine(), "Highscore.txt");
    const std::string rewritten = ReadFile("Highscore.txt");
    EXPECT_NE(rewritten.find(c.kept), std::string::npos);
    EXPECT_EQ(rewritten.rfind("Highscore file\nsetboardset`Alpha,\nhighscore`", 0), 0u);
    unlink("Highscore.txt.bak");
    StartCleanEngine();
    Load(0, "Alpha");
    ReadHighScores(TheEngine(), "Highscore.txt");
    EXPECT_NE(access("Highscore.txt.bak", F_OK), 0) << "the rewritten file did not read cleanly";
  }
}

// With every name of a copy taken, a file that did not read cleanly is not rewritten at
// all (that would lose what the reader could not take in): the log and the screen say the
// scores could not be saved.
TEST_F(HighScoreFileTest, AFileThatCannotBeCopiedIsNotRewritten) {
  Load(0, "Alpha");
  WriteFile("Highscore.txt.bak", "first copy");
  for (int n = 2; n <= kMaxKeptCopies; ++n) WriteFile("Highscore.txt.bak" + std::to_string(n), "a copy");
  const std::string text =
      "Highscore file\nsetboardset`Alpha,\nhighscore`Ann,10,\nnot a line the game writes`x,\n";
  ReadText(text);
  Score(0, 1, "New", 5);
  WriteHighScores(TheEngine(), "Highscore.txt");
  EXPECT_EQ(ReadFile("Highscore.txt"), text);
  EXPECT_EQ(ReadFile("Highscore.txt.bak"), "first copy");
  EXPECT_EQ(HighScoresSaved(TheEngine()), 0);
  EXPECT_NE(Logged().find(" Highscore file did not read cleanly, and no copy could be kept"),
            std::string::npos);
  EXPECT_NE(
      Logged().find("Saving Highscore File Highscore file left as it is: it did not read cleanly and no "
                    "copy of it could be kept. Done"),
      std::string::npos)
      << Logged();
}
}  // namespace
