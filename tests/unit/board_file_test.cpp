// Board files: reading, writing and the round trip between them.
#include "content/board_file.h"
#include "content/action_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "test_support.h"

namespace {
// Drives ReadBoardFile and WriteBoardFile in a temporary folder and checks three results: the text
// on disk, the board tables in the engine's world, and the log. Reading tests build a file body
// with Cells and pass it through ReadText; writing tests fill board slots with Place, save, and
// compare the text or load it back. The tests share one global engine, so the fixture starts it
// clean before each test, and tests that load a saved file into an empty world start it clean
// again themselves. Paths are relative to the temporary folder, which must be entered before the
// log and the Boards folder are made.
constexpr const char* kHeader =
    "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n";

// Appends `count` copies of `rest` to `first`. The defaults make a full row of 50 empty cells; a
// caller that has already written some cells in `first` lowers the count, as in one cell plus 49
// more.
std::string Cells(const std::string& first, int count = 50, const char* rest = "0,") {
  std::string text = first;
  for (int i = 0; i < count; ++i) text += rest;
  return text;
}

// Members are built in the order they are declared, so `folder` has its path before `inFolder`
// uses it. Both exist before SetUp runs, which is why Log.txt and Boards can be named by relative
// paths.
struct BoardFileTest : ::testing::Test {
  std::string folder = MakeTempFolder("board-file");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    StartGameLog();
    mkdir("Boards", 0755);
  }
  // What was logged after the header.
  std::string Logged() {
    std::string text = ReadFile("Log.txt");
    // 6 is the length of "OS----", so the result starts right after that marker and can be
    // compared whole with the expected lines.
    return text.substr(text.find("OS----") + 6);
  }
  World& W() { return TheEngine().world; }
  Board& BoardOf(int set, int board) { return W().boardsets[set].boards[board]; }
  // `used` is 1 for a slot in use and 0 otherwise, so the sum is a count.
  int UsedObjects(const Board& board) {
    int n = 0;
    for (const Object& o : board.objects) n += o.used;
    return n;
  }
  // Fills a slot directly, without going through the reader. Coordinates are stored as given,
  // fractions and off-grid values included, because several tests check what the writer does with
  // them. `origact` is not set here.
  void Place(Board& board, int slot, const char* name, const char* act, float x, float y, float z) {
    Object& o = board.objects[slot];
    CopyField(o.name, name);
    SetActionText(o, act);
    o.x = x;
    o.y = y;
    o.z = z;
    o.used = 1;
  }
  // Puts a valid header and set line before `body`, so a test spells out just its board records.
  // The file is written with a slash and read with a backslash, the form of path the reader is
  // given in these tests.
  void ReadText(const std::string& body) {
    WriteFile("Boards/test.brd", std::string(kHeader) + "`tb10,Set,Desc,\n" + body);
    ReadBoardFile(TheEngine(), "Boards\\test.brd");
  }
};

TEST_F(BoardFileTest, WritesTheExactLayout) {
  Boardset& set = W().boardsets[0];
  set.used = 1;
  CopyField(set.name, "Set");
  CopyField(set.desc, "Desc");
  Board& board = set.boards[1];  // board slots that are not in use are left out
  board.used = 1;
  CopyField(board.name, "B1");
  CopyField(board.desc, "D1");
  // The writer drops fractions: x 1.9 becomes column 1 of row 0. This name and action pair has a
  // cell code, so it is written as a 1 in the raw row, while Gem below has none and gets an `o`
  // record of its own with 2.5, 1.5, 3.7 cut to 2,1,3.
  Place(board, 0, "Wall", "Standalone;", 1.9f, 0.0f, 0.0f);
  Place(board, 1, "Gem", "Dest;", 2.5f, 1.5f, 3.7f);
  board.objects[2].z = 3.2f;  // a slot not in use still makes its row be written
  // Slots 3..999 were never used: they hold z 0, so row 0 is written.
  WriteBoardFile(TheEngine(), "Boardsaved", 0);

  std::string row3 = Cells("\traw`3,");
  // Row number 0, then cell 0 empty, cell 1 the wall, and 48 more empty cells, which makes 50.
  std::string row0 = "\traw`0,0,1," + Cells("", 48);
  // Row 3 is expected before row 0, and `o` records before both. The number after the two
  // backslashes equals Gem's slot, 1.
  EXPECT_EQ(ReadFile("Boards/Boardsaved.brd"),
            std::string(kHeader) + "`tb10,Set,Desc,\nboard`B1,D1,\n\to`Gem,Dest;,2,1,3,\t\\\\1\n" + row3 +
                "\n" + row0 + "\n");
  EXPECT_EQ(Logged(), "\nSaving Boardset[0] to file 'Boardsaved.brd'... Done");
}

TEST_F(BoardFileTest, RoundTripKeepsWhatTheFormatCanHold) {
  Boardset& set = W().boardsets[3];
  set.used = 1;
  CopyField(set.name, "Round");
  CopyField(set.desc, "trip");
  Board& board = set.boards[0];
  board.used = 1;
  CopyField(board.name, "One");
  Place(board, 0, "Wall", "Standalone;", 3.7f, 0.0f, 10.2f);
  Place(board, 1, "Block", "Dest;NFNL;50Points;", 49.9f, 0.0f, 49.0f);
  Place(board, 2, "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 25.0f, 0.0f, 2.0f);
  Place(board, 3, "Firework", "Firework;", 7.0f, 0.0f, 7.0f);
  Place(board, 4, "Star", "Dest;NFNL;", 4.9f, 2.5f, 7.1f);             // not built in
  Place(board, 5, "Wall", "Dest;", 5.0f, 0.0f, 5.0f);                  // built-in name, other act
  Place(board, 6, "nothing", "nothinghere;", 6.0f, 0.0f, 6.0f);        // written as "a", dropped
  Place(board, 7, "Block", "Dest;NFNL;50Points;", 3.2f, 0.0f, 10.9f);  // second in the cell of 0
  Place(board, 8, "Wall", "Standalone;", 50.0f, 0.0f, 3.0f);           // off the grid
  Place(board, 9, "Star", "x;", 3.0f, 0.0f, -1.5f);                    // off the grid
  Place(board, 10, "Wall", "Standalone;", -0.5f, 0.0f, -0.9f);         // truncates to 0, 0
  // Board 5 leaves a gap after board 0. Reading packs the boards, so it comes back as board 1,
  // just as set 3 comes back as set 0.
  Board& empty = set.boards[5];
  empty.used = 1;
  CopyField(empty.name, "Empty");
  WriteBoardFile(TheEngine(), "Boardsaved", 3);

  std::string text = ReadFile("Boards/Boardsaved.brd");
  // Every raw line keeps its 50 cells, the second built-in one in a cell included.
  for (size_t at = text.find("\traw`"); at != std::string::npos; at = text.find("\traw`", at + 1)) {
    std::string line = text.substr(at, text.find('\n', at) - at);
    // One comma follows the row number and one follows each of the 50 cells, so 51 in all.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 51) << line;
  }
  // A board without objects still gets row 0, because its unused slots hold z 0.
  EXPECT_NE(text.find("board`Empty,,\n" + Cells("\traw`0,") + "\n"), std::string::npos);
  EXPECT_NE(text.find(Cells("\traw`6,", 6) + "a,"), std::string::npos);
  EXPECT_EQ(text.find("\traw`50,"), std::string::npos);

  StartCleanEngine();
  // The log is not started again after this clean start, so the tag that the reader compares with
  // the file's first field is set by hand.
  CopyField(TheEngine().magic, "tb10");
  ReadBoardFile(TheEngine(), "Boards\\Boardsaved.brd");
  const Boardset& back = W().boardsets[0];
  EXPECT_EQ(back.used, 1);
  EXPECT_STREQ(back.name, "Round");
  EXPECT_STREQ(back.desc, "trip");
  EXPECT_STREQ(back.boards[0].name, "One");
  EXPECT_STREQ(back.boards[1].name, "Empty");
  EXPECT_EQ(UsedObjects(back.boards[1]), 0);

  struct Expected {
    const char* name;
    const char* act;
    float x, y, z;
  } expected[] = {
      {"Wall", "Standalone;", 3, 0, 10},
      {"Block", "Dest;NFNL;50Points;", 49, 0, 49},
      {"Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 25, 0, 2},
      {"Firework", "Firework;", 7, 0, 7},
      {"Star", "Dest;NFNL;", 4, 2, 7},
      {"Wall", "Dest;", 5, 0, 5},
      {"Block", "Dest;NFNL;50Points;", 3, 0, 10},
      {"Wall", "Standalone;", 0, 0, 0},
  };
  const Board& one = back.boards[0];
  // Eleven objects were placed and eight come back: "nothing" and the two off the grid are lost.
  // Saving may change the slot order, so the loop below searches by value; as the eight expected
  // entries all differ, the exact count rules out extras.
  ASSERT_EQ(UsedObjects(one), static_cast<int>(std::size(expected)));
  for (const Expected& want : expected) {
    bool found = false;
    for (const Object& o : one.objects) {
      if (!o.used || std::strcmp(o.name, want.name) || std::strcmp(o.act, want.act) || o.x != want.x ||
          o.y != want.y || o.z != want.z)
        continue;
      EXPECT_STREQ(o.origact, o.act);
      found = true;
    }
    EXPECT_TRUE(found) << want.name << " " << want.act << " at " << want.x << "," << want.z;
  }
}

// A cell is a decimal code, with lower-case b and c standing for 11 and 12. A leading space is
// accepted, while upper-case B and the other unlisted codes give no object.
TEST_F(BoardFileTest, CellCodes) {
  struct Case {
    const char* cell;
    const char* name;  // null: no object
    const char* act;
  } cases[] = {
      {"0", nullptr, nullptr},
      {"1", "Wall", "Standalone;"},
      {"2", "Block", "Dest;NFNL;50Points;"},
      {"3", "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;"},
      {"4", "Ball", "Ball;"},
      {"5", "Killer", "Killer;"},
      {"6", "Paddle", "my.x+=m.x;Paddle;"},
      {"7", "HWall", "HWall;Standalone;"},
      {"8", "H2Wall", "H2Wall;Standalone;"},
      {"9", "HBlock", "HBlock;NFNL;Standalone;"},
      {"a", nullptr, nullptr},
      {"b", "Firework", "Firework;"},
      {"11", "Firework", "Firework;"},
      {"B", nullptr, nullptr},
      {"c", "Reflecter", "Standalone;"},
      {"12", "Reflecter", "Standalone;"},
      {"d", nullptr, nullptr},
      {"13", nullptr, nullptr},
      {"14", nullptr, nullptr},
      {" 2", "Block", "Dest;NFNL;50Points;"},
      {"x", nullptr, nullptr},
  };
  std::string line = "board`Codes,,\n\traw`4,";
  for (const Case& c : cases) line += std::string(c.cell) + ",";
  // The 21 cases fill the first columns and 29 empty cells complete the row, so the reader does
  // not run on into the next line.
  ReadText(Cells(line, 50 - static_cast<int>(std::size(cases))) + "\n");
  const Board& board = BoardOf(0, 0);
  int slot = 0;
  for (size_t column = 0; column < std::size(cases); ++column) {
    const Case& c = cases[column];
    if (!c.name) continue;
    // Cells without an object take no slot, so the slot advances more slowly than the column: the
    // cell "1" in column 1 gives slot 0.
    const Object& o = board.objects[slot++];
    EXPECT_STREQ(o.name, c.name) << "cell '" << c.cell << "'";
    EXPECT_STREQ(o.act, c.act) << "cell '" << c.cell << "'";
    EXPECT_STREQ(o.origact, c.act);
    EXPECT_EQ(o.x, static_cast<float>(column));
    EXPECT_EQ(o.y, 0.0f);
    EXPECT_EQ(o.z, 4.0f);
  }
  EXPECT_EQ(UsedObjects(board), slot);
}

TEST_F(BoardFileTest, ReaderLogsEveryRecord) {
  // The 7 after the backslashes has no effect on loading: Gem goes to the first free slot, 0, and
  // the wall from the raw row to slot 1.
  ReadText("board`First,one,\n\to`Gem,Dest;,1.5,2,3,\t\\\\7\n" + Cells("\traw`2,1,", 49) +
           "\nBOARD`Second,two,\n");
  EXPECT_EQ(Logged(),
            " Loading Board Set 'Set'\n\tLoading Board 'First' to Boardset[0].Board[0]"
            "\n\t\tObject 'Gem' Loaded to Boardset[0].Board[0].Object[0]\n" +
                Cells("\t2,1,", 49) + "\n\tLoading Board 'Second' to Boardset[0].Board[1]");
  const Object& gem = BoardOf(0, 0).objects[0];
  EXPECT_STREQ(gem.act, "Dest;");
  // Reading keeps the fraction; it is lost when a board is saved.
  EXPECT_EQ(gem.x, 1.5f);
  EXPECT_EQ(gem.z, 3.0f);
  EXPECT_STREQ(BoardOf(0, 0).objects[1].name, "Wall");
  EXPECT_STREQ(BoardOf(0, 1).name, "Second");  // keywords are compared ignoring case
}

TEST_F(BoardFileTest, LinesBeforeTheFirstBoardFillBoardZero) {
  // The first `board` line names the board these records have already filled, instead of moving on
  // to the next. The second one starts board 1.
  ReadText("\to`Gem,Dest;,1,0,1,\n" + Cells("\traw`0,4,", 49) + "\nboard`Named,here,\nboard`Next,,\n");
  EXPECT_STREQ(BoardOf(0, 0).name, "Named");
  EXPECT_STREQ(BoardOf(0, 0).objects[0].name, "Gem");
  EXPECT_STREQ(BoardOf(0, 0).objects[1].name, "Ball");
  EXPECT_STREQ(BoardOf(0, 1).name, "Next");
}

TEST_F(BoardFileTest, FieldsEndAtCommasWhereverTheyStand) {
  // Cells after the fiftieth are ignored; a short line takes its cells from the next line,
  // which is lost as a record.
  ReadText("board`B,,\n" + Cells("\traw`0,", 55, "1,") + "\n" + Cells("\traw`1,", 48, "2,") +
           "\n\traw`5,2,\nboard`C,,\n");
  const Board& board = BoardOf(0, 0);
  // Cell 48 of row 1 is the text "\n\traw`5", which reads as no number; cell 49 is "2".
  EXPECT_EQ(UsedObjects(board), 50 + 49);
  EXPECT_EQ(board.objects[49].x, 49.0f);
  EXPECT_EQ(board.objects[49].z, 0.0f);
  EXPECT_STREQ(board.objects[98].name, "Block");
  EXPECT_EQ(board.objects[98].x, 49.0f);
  EXPECT_EQ(board.objects[98].z, 1.0f);
  EXPECT_STREQ(BoardOf(0, 1).name, "C");
}

TEST_F(BoardFileTest, AFullBoardIgnoresFurtherObjects) {
  std::string body = "board`Full,,\n";
  // 20 rows of 50 blocks use up exactly the 1000 object slots, so both the `o` record and the row
  // that follow find no room.
  for (int row = 0; row < 20; ++row) body += Cells("\traw`" + std::to_string(row) + ",", 50, "2,") + "\n";
  body += "\to`Extra,x;,1,1,1,\n" + Cells("\traw`30,", 50, "1,") + "\nboard`After,,\n";
  ReadText(body);
  const Board& board = BoardOf(0, 0);
  EXPECT_EQ(UsedObjects(board), 1000);
  for (const Object& o : board.objects) EXPECT_STREQ(o.name, "Block");
  EXPECT_EQ(Logged().find("Extra"), std::string::npos);
  EXPECT_NE(Logged().find(Cells("\t30,", 50, "1,")), std::string::npos);  // still logged
  EXPECT_STREQ(BoardOf(0, 1).name, "After");
}

TEST_F(BoardFileTest, BadFilesLoadNothing) {
  ReadBoardFile(TheEngine(), "Boards\\missing.brd");
  WriteFile("Boards/old.brd", "header`tb09,Old,,\nboard`B,,\n");
  ReadBoardFile(TheEngine(), "Boards\\old.brd");
  const std::string castle =
      " Castle file made for 'Unknown'Please convert to Tobrask Engine Version 1.0 Format";
  // A missing file logs its own message and then the format message too; the second format message
  // belongs to old.brd.
  EXPECT_EQ(Logged(), " Save file not found." + castle + castle);
  EXPECT_EQ(W().boardsets[0].used, 0);

  // The magic is compared ignoring case; a field past its limit ends the file.
  WriteFile("Boards/long.brd", "`TB10," + std::string(300, 'n') + ",desc,\nboard`B,,\n");
  ReadBoardFile(TheEngine(), "Boards\\long.brd");
  EXPECT_EQ(W().boardsets[0].used, 1);
  // The set is kept with the first 19 characters of its name, but the board line after the
  // overlong field is not read.
  EXPECT_EQ(std::string(W().boardsets[0].name), std::string(19, 'n'));
  EXPECT_EQ(W().boardsets[0].boards[0].used, 0);
}

// Taking a used slot would mix the file's boards into another set (and the editor would
// save the mix): with all ten slots in use the file is skipped.
TEST_F(BoardFileTest, TheEleventhSetIsSkippedWithALogLine) {
  for (int i = 0; i < kMaxBoardsets; ++i) W().boardsets[i].used = 1;
  CopyField(W().boardsets[0].name, "First");
  // With board 0 in use, a board wrongly added to this set would land in slot 1, which is checked
  // below.
  W().boardsets[0].boards[0].used = 1;
  CopyField(W().boardsets[0].boards[0].name, "Kept");
  ReadText("board`New,,\n");
  EXPECT_STREQ(W().boardsets[0].name, "First");
  EXPECT_STREQ(BoardOf(0, 0).name, "Kept");
  EXPECT_EQ(BoardOf(0, 1).used, 0);
  EXPECT_NE(Logged().find(" Board set skipped: all 10 board-set slots are in use"), std::string::npos);
}

// A save that cannot be completed leaves the old file as it was, and no temporary file.
TEST_F(BoardFileTest, AFailedSaveKeepsTheOldFile) {
  Boardset& set = W().boardsets[0];
  set.used = 1;
  set.boards[0].used = 1;
  const std::string old = "old contents";
  WriteFile("Boards/Boardsaved.brd", old);

  {
    // The header alone is 77 characters, so the save cannot fit under a limit of 64. The inner
    // scope lifts the limit before the old file is read back.
    ScopedFileSizeLimit full(64);
    WriteBoardFile(TheEngine(), "Boardsaved", 0);
  }
  EXPECT_EQ(ReadFile("Boards/Boardsaved.brd"), old);

  // Set slots run from 0 to 9, so 10 is the first index out of range.
  WriteBoardFile(TheEngine(), "Boardsaved", 10);  // no such board set
  EXPECT_EQ(ReadFile("Boards/Boardsaved.brd"), old);
  std::remove("Boards/Boardsaved.brd");
  // rmdir succeeds just on an empty folder, so it proves that nothing was left and also removes
  // the folder for the next save.
  EXPECT_EQ(rmdir("Boards"), 0);                 // empty: no temporary file was left behind
  WriteBoardFile(TheEngine(), "Boardsaved", 0);  // no folder to write into
  // The log file could not grow while the disk was full, so it stopped; the list log has
  // every line, and the failed save is on the screen too (shown once while it lasts).
  const std::string failed = " Unable to open save file. Done";
  EXPECT_EQ(std::string(TheEngine().ListLog),
            "\nLog.txt could not be written: no more is written to it"
            "\nSaving Boardset[0] to file 'Boardsaved.brd'..." +
                failed + "\nMessage[0] Created \"The board set could not be saved\"" +
                "\nSaving Boardset[10] to file 'Boardsaved.brd'..." + failed +
                "\nSaving Boardset[0] to file 'Boardsaved.brd'..." + failed);
}

TEST_F(BoardFileTest, AReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
  W().boardsets[0].used = 1;
  WriteFile("Boards/Boardsaved.brd", "old");
  // Mode 0555 stops new entries in the folder but would not stop rewriting the existing file in
  // place. The save fails because it needs to create a file there. Log.txt lies outside this
  // folder and can still be written.
  chmod("Boards", 0555);
  WriteBoardFile(TheEngine(), "Boardsaved", 0);
  chmod("Boards", 0755);
  EXPECT_EQ(ReadFile("Boards/Boardsaved.brd"), "old");
  EXPECT_NE(Logged().find(" Unable to open save file. Done"), std::string::npos);
}

// A set's look comes from its "setting" record, wherever it stands; the writer puts it
// back right after the header, so the editor's save keeps it. A set without the record
// has none, and its save writes none.
TEST_F(BoardFileTest, TheSettingRecordIsReadAndWrittenBack) {
  ReadText("setting`icefloor,icewall,iceback,ice,\nboard`B,D,\n" + Cells("\traw`3,0,2,", 48));
  const BoardsetLook& look = W().looks[0];
  EXPECT_EQ(look.used, 1);
  EXPECT_STREQ(look.floor, "icefloor");
  EXPECT_STREQ(look.walls, "icewall");
  EXPECT_STREQ(look.backdrop, "iceback");
  EXPECT_STREQ(look.palette, "ice");
  EXPECT_EQ(UsedObjects(BoardOf(0, 0)), 1) << "the record takes no board's place";
  EXPECT_NE(Logged().find("\tSetting: floor 'icefloor', walls 'icewall', backdrop 'iceback', palette 'ice'"),
            std::string::npos);
  WriteBoardFile(TheEngine(), "Boardsaved", 0);
  const std::string start =
      std::string(kHeader) + "`tb10,Set,Desc,\nsetting`icefloor,icewall,iceback,ice,\nboard`B,D,\n";
  EXPECT_EQ(ReadFile("Boards/Boardsaved.brd").substr(0, start.size()), start);

  // After the boards, and with a name too long for its field: cut to fit.
  WriteFile("Boards/late.brd", std::string(kHeader) + "`tb10,Late,Desc,\nboard`B,D,\n" +
                                   Cells("\traw`3,0,2,", 48) + "\nsetting`,,,palettetoolong,\n");
  ReadBoardFile(TheEngine(), "Boards\\late.brd");
  EXPECT_EQ(W().looks[1].used, 1);
  EXPECT_STREQ(W().looks[1].floor, "");
  EXPECT_STREQ(W().looks[1].palette, "palettetool");

  ReadText("board`B,D,\n" + Cells("\traw`3,0,2,", 48));
  EXPECT_EQ(W().looks[2].used, 0);
  WriteBoardFile(TheEngine(), "Plain", 2);
  EXPECT_EQ(ReadFile("Boards/Plain.brd").find("setting`"), std::string::npos);
}

TEST_F(BoardFileTest, ShippedBoardSetsLoadAndSaveAlike) {
  const std::string boards = ShippedContent() + "/Boards/";
  FolderEntry entries[16];
  const int count = ListFolder(boards.c_str(), entries, 16);
  int files = 0;
  for (int f = 0; f < count; ++f) {
    const std::string name = entries[f].name;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".brd") continue;
    ++files;
    StartCleanEngine();
    CopyField(TheEngine().magic, "tb10");
    ReadBoardFile(TheEngine(), (boards + name).c_str());
    ASSERT_EQ(W().boardsets[0].used, 1) << name;
    WriteBoardFile(TheEngine(), "Copy", 0);
    // What was saved reads back to the same boards.
    ReadBoardFile(TheEngine(), "Boards\\Copy.brd");
    const Boardset& a = W().boardsets[0];
    const Boardset& b = W().boardsets[1];
    // The copy holds the set's name; read beside the set, it is loaded under a name of
    // its own.
    EXPECT_NE(ReadFile("Boards/Copy.brd").find(std::string("`tb10,") + a.name + ","), std::string::npos);
    EXPECT_EQ(std::string(b.name), std::string(a.name) + " (2)");
    for (int i = 0; i < kMaxBoards; ++i) {
      ASSERT_EQ(a.boards[i].used, b.boards[i].used) << name << " board " << i;
      EXPECT_STREQ(a.boards[i].name, b.boards[i].name);
      EXPECT_EQ(UsedObjects(a.boards[i]), UsedObjects(b.boards[i])) << name << " board " << i;
    }
    // And so does its look.
    const BoardsetLook &lookA = W().looks[0], &lookB = W().looks[1];
    EXPECT_EQ(lookA.used, lookB.used) << name;
    EXPECT_STREQ(lookA.floor, lookB.floor) << name;
    EXPECT_STREQ(lookA.walls, lookB.walls) << name;
    EXPECT_STREQ(lookA.backdrop, lookB.backdrop) << name;
    EXPECT_STREQ(lookA.palette, lookB.palette) << name;
  }
  EXPECT_GE(files, 1);
}
}  // namespace
