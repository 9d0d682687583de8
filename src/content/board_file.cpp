// Board files: reading a board set from a "brd" file and saving one back.
//
// Layout: a comment header up to the first backtick, the magic "tb10", the set's name and
// description; then "board" lines, each followed by its object lines ("\to") and raw lines
// ("\traw": a row number and 50 one-character cell codes). Fields end at a comma wherever
// it stands, so a short raw line takes its missing cells from the lines after it.
//
// A set may also carry its look: one "setting" line (floor, walls, backdrop, palette),
// written right after the header. A reader that does not know the keyword passes it by
// like any other unknown line, so such a file still loads everywhere.
#include "content/board_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "content/action_text.h"
#include "content/boardset_files.h"
#include "content/boardset_names.h"
#include "content/text_builder.h"
#include "content/text_reader.h"
#include "content/translation.h"
#include "core/engine.h"
#include "core/message_slots.h"
#include "platform/files.h"

namespace {

// The built-in kinds a raw line can hold, by cell code. The reader turns a code into its
// number ("a" to "d" are 10 to 13, anything else is read as an integer); the writer finds
// the code of an object whose name and action both equal a row (case counts). "nothing"
// is written for such an object, but reading it places no object.
struct CellCode {
  const char* code;
  int32_t number;
  const char* name;
  const char* act;
  int32_t places;  // 1 when reading the code puts an object in the cell
};
constexpr CellCode kCellCodes[] = {
    {"1", 1, "Wall", "Standalone;", 1},
    {"2", 2, "Block", "Dest;NFNL;50Points;", 1},
    {"3", 3, "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 1},
    {"4", 4, "Ball", "Ball;", 1},
    {"5", 5, "Killer", "Killer;", 1},
    {"6", 6, "Paddle", "my.x+=m.x;Paddle;", 1},
    {"7", 7, "HWall", "HWall;Standalone;", 1},
    {"8", 8, "H2Wall", "H2Wall;Standalone;", 1},
    {"9", 9, "HBlock", "HBlock;NFNL;Standalone;", 1},
    {"a", 10, "nothing", "nothinghere;", 0},
    {"b", 11, "Firework", "Firework;", 1},
    {"c", 12, "Reflecter", "Standalone;", 1},
};
constexpr const char* kLetterCodes[] = {"a", "b", "c", "d"};  // 10, 11, 12, 13

constexpr const char* kCommentBlock =
    "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n";

// Read limits, in characters.
constexpr size_t kHeaderLimit = 899;
constexpr size_t kMagicLimit = 99;
constexpr size_t kFieldLimit = kBoardFieldLimit;  // fields, keywords and the rest of a line
constexpr int32_t kRecordLines = 900;

constexpr int32_t kRawCells = kGridSize;  // cells per raw line

constexpr size_t kMaxLineBytes = 128;  // a board, raw or object line

int32_t CellNumber(const char* text) {
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(text, kLetterCodes[i]) == 0) return 10 + i;
  return FieldInt(text);
}

const CellCode* CodeByNumber(int32_t number) {
  for (const CellCode& code : kCellCodes)
    if (code.number == number) return &code;
  return nullptr;
}

const CellCode* CodeOfObject(const Object& object) {
  for (const CellCode& code : kCellCodes)
    if (strncmp(object.name, code.name, sizeof(object.name)) == 0 &&
        strncmp(object.act, code.act, sizeof(object.act)) == 0)
      return &code;
  return nullptr;
}

// ---- Reading ----

struct BoardReader {
  TextReader text;
  char field[kFieldLimit + 1];
};

const char* ReadField(BoardReader& r) {
  r.text.ReadUntil(',', kFieldLimit, r.field);
  return r.field;
}

void ReadBoardLine(Engine& e, BoardReader& r, int32_t setIndex, int32_t* boardIndex) {
  Boardset& set = e.world.boardsets[setIndex];
  int32_t free = FirstFreeBoard(set);
  if (free >= 0) *boardIndex = free;  // all 40 in use: the current board is used again
  Board& board = set.boards[*boardIndex];
  CopyField(board.name, ReadField(r));
  char line[256];
  std::snprintf(line, sizeof(line), "\tLoading Board '%s' to Boardset[%d].Board[%d]", board.name, setIndex,
                *boardIndex);
  e.Log(line);
  CopyField(board.desc, ReadField(r));
  board.used = 1;
}

void ReadObjectLine(Engine& e, BoardReader& r, int32_t setIndex, int32_t boardIndex) {
  Board& board = e.world.boardsets[setIndex].boards[boardIndex];
  int32_t slot = FirstFreeObject(board);
  if (slot < 0) {
    // A full board ignores further objects; the fields are still read past.
    for (int32_t i = 0; i < 5; ++i) ReadField(r);
    return;
  }
  Object& object = board.objects[slot];
  CopyField(object.name, ReadField(r));
  ReadField(r);
  SetActionText(object, r.field);
  CopyField(object.origact, r.field);
  object.x = FieldFloat(ReadField(r));
  object.y = FieldFloat(ReadField(r));
  object.z = FieldFloat(ReadField(r));
  char line[256];
  std::snprintf(line, sizeof(line), "\t\tObject '%s' Loaded to Boardset[%d].Board[%d].Object[%d]",
                object.name, setIndex, boardIndex, slot);
  e.Log(line);
  object.used = 1;
}

void ReadRawLine(Engine& e, BoardReader& r, int32_t setIndex, int32_t boardIndex) {
  Board& board = e.world.boardsets[setIndex].boards[boardIndex];
  // Cells fill the slots from the first free one on, one after the other; a full board
  // takes no more.
  int32_t slot = FirstFreeObject(board);
  if (slot < 0) slot = kMaxObjects;
  TextBuilder log = MakeTextBuilder(e.run.rawLogLine, sizeof(e.run.rawLogLine) - 1);
  AppendText(&log, "\t");
  AppendText(&log, ReadField(r));
  AppendText(&log, ",");
  int32_t row = FieldInt(r.field);
  for (int32_t column = 0; column < kRawCells; ++column) {
    const char* cell = ReadField(r);
    AppendText(&log, cell);
    AppendText(&log, ",");
    const CellCode* code = CodeByNumber(CellNumber(cell));
    if (!code || !code->places || slot >= kMaxObjects) continue;
    Object& object = board.objects[slot++];
    CopyField(object.name, code->name);
    SetActionText(object, code->act);
    CopyField(object.origact, code->act);
    object.x = static_cast<float>(column);
    object.y = 0.0f;
    object.z = static_cast<float>(row);
    object.used = 1;
  }
  e.run.rawLogLine[log.length] = '\0';
  e.Log(e.run.rawLogLine);
}

// The set's look: four texture names, each kept to its field.
void ReadSettingLine(Engine& e, BoardReader& r, int32_t setIndex) {
  BoardsetLook& look = e.world.looks[setIndex];
  CopyField(look.floor, ReadField(r));
  CopyField(look.walls, ReadField(r));
  CopyField(look.backdrop, ReadField(r));
  CopyField(look.palette, ReadField(r));
  look.used = 1;
  char line[160];
  std::snprintf(line, sizeof(line), "\tSetting: floor '%s', walls '%s', backdrop '%s', palette '%s'",
                look.floor, look.walls, look.backdrop, look.palette);
  e.Log(line);
}

// ---- Writing ----

void AppendSetting(TextBuilder* text, const BoardsetLook& look) {
  if (look.used != 1) return;
  AppendText(text, "setting`");
  AppendFieldValue(text, look.floor);
  AppendText(text, ",");
  AppendFieldValue(text, look.walls);
  AppendText(text, ",");
  AppendFieldValue(text, look.backdrop);
  AppendText(text, ",");
  AppendFieldValue(text, look.palette);
  AppendText(text, ",\n");
}

void AppendObjectLine(TextBuilder* text, const Object& object, int32_t slot) {
  AppendText(text, "\to`");
  AppendFieldValue(text, object.name);
  AppendText(text, ",");
  AppendFieldValue(text, object.act);
  AppendText(text, ",");
  AppendInt(text, TruncateToInt(object.x));
  AppendText(text, ",");
  AppendInt(text, TruncateToInt(object.y));
  AppendText(text, ",");
  AppendInt(text, TruncateToInt(object.z));
  AppendText(text, ",\t\\\\");
  AppendInt(text, slot);
  AppendText(text, "\n");
}

void AppendBoard(TextBuilder* text, const Board& board) {
  AppendText(text, "board`");
  AppendFieldValue(text, board.name);
  AppendText(text, ",");
  AppendFieldValue(text, board.desc);
  AppendText(text, ",\n");

  int32_t columns[kMaxObjects], rows[kMaxObjects];
  int32_t slotsInRow[kGridSize] = {};  // every slot counts, in use or not
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    columns[i] = TruncateToInt(board.objects[i].x);
    rows[i] = TruncateToInt(board.objects[i].z);
    if (rows[i] >= 0 && rows[i] < kGridSize) ++slotsInRow[rows[i]];
  }
  int32_t inRow[kMaxObjects];
  for (int32_t row = kGridSize - 1; row >= 0; --row) {
    if (slotsInRow[row] == 0) continue;
    int32_t count = 0;
    for (int32_t i = 0; i < kMaxObjects; ++i)
      if (board.objects[i].used == 1 && rows[i] == row) inRow[count++] = i;

    char raw[kMaxLineBytes];
    TextBuilder line = MakeTextBuilder(raw, sizeof(raw));
    AppendText(&line, "\traw`");
    AppendInt(&line, row);
    AppendText(&line, ",");
    for (int32_t column = 0; column < kGridSize; ++column) {
      int32_t coded = 0;
      for (int32_t k = 0; k < count; ++k) {
        int32_t i = inRow[k];
        if (columns[i] != column) continue;
        const CellCode* code = CodeOfObject(board.objects[i]);
        if (code && !coded) {
          AppendText(&line, code->code);
          AppendText(&line, ",");
          coded = 1;
        } else {
          // Objects of other kinds, and a second built-in one in the same cell (which
          // would push the raw line past 50 cells), get object lines of their own.
          AppendObjectLine(text, board.objects[i], i);
        }
      }
      if (!coded) AppendText(&line, "0,");
    }
    AppendText(&line, "\n");
    AppendTextField(text, raw, line.length);
  }
}

}  // namespace

int32_t ReadBoardFile(Engine& e, const char* path) {
  BoardReader r;
  // With all ten board-set slots in use the file is not read: taking a used slot would mix
  // its boards into another set, which the editor would then save as one.
  const int32_t setIndex = FirstFreeBoardset(e.world);
  if (setIndex < 0) {
    char skipped[700];
    std::snprintf(skipped, sizeof(skipped),
                  " Board set skipped: all %d board-set slots are in use ('%s' is not loaded)", kMaxBoardsets,
                  path);
    e.Log(skipped);
    return 1;
  }
  if (!r.text.Open(path)) e.Log(" Save file not found.");

  r.text.Skip('`', kHeaderLimit);
  char magic[kMagicLimit + 1];
  r.text.ReadUntil(',', kMagicLimit, magic);
  if (strcasecmp(magic, e.magic) != 0) {
    e.Log(" Castle file made for 'Unknown'Please convert to Tobrask Engine Version 1.0 Format");
    r.text.Close();
    return 1;
  }

  Boardset& set = e.world.boardsets[setIndex];
  CopyField(set.name, ReadField(r));
  char line[256];
  std::snprintf(line, sizeof(line), " Loading Board Set '%s'", set.name);
  e.Log(line);
  // Scores follow a set by its name: a second set of one name is loaded under a name of
  // its own, or the two would share one block of Highscore.txt and lose scores.
  BoardsetName fileName;
  CopyField(fileName, set.name);
  if (GiveBoardsetOwnName(e.world, setIndex)) {
    std::snprintf(line, sizeof(line), " The name '%s' is taken: the set is loaded as '%s'", fileName,
                  set.name);
    e.Log(line);
  }
  CopyField(set.desc, ReadField(r));
  set.used = 1;
  e.world.looks[setIndex] = BoardsetLook{};  // the file's own record, if it has one, sets it

  int32_t boardIndex = 0;
  char keyword[kFieldLimit + 1];
  for (int32_t n = 0; n < kRecordLines; ++n) {
    r.text.Skip('\n', kFieldLimit);
    r.text.ReadUntil('`', kFieldLimit, keyword);
    if (strcasecmp(keyword, "board") == 0) {
      ReadBoardLine(e, r, setIndex, &boardIndex);
    } else if (strcasecmp(keyword, "\to") == 0) {
      ReadObjectLine(e, r, setIndex, boardIndex);
    } else if (strcasecmp(keyword, "\traw") == 0) {
      ReadRawLine(e, r, setIndex, boardIndex);
    } else if (strcasecmp(keyword, "setting") == 0) {
      ReadSettingLine(e, r, setIndex);
    }
  }
  r.text.Close();
  NoteBoardsetFile(e, setIndex, path);
  return 1;
}

int32_t ReadBoardFileLook(const char* path, const char* magic, BoardsetLook* look) {
  *look = BoardsetLook{};
  BoardReader r;
  if (!r.text.Open(path)) return 0;
  r.text.Skip('`', kHeaderLimit);
  char fileMagic[kMagicLimit + 1];
  r.text.ReadUntil(',', kMagicLimit, fileMagic);
  if (strcasecmp(fileMagic, magic) != 0) {
    r.text.Close();
    return 0;
  }
  ReadField(r);  // the set's name
  ReadField(r);  // and description
  char keyword[kFieldLimit + 1];
  for (int32_t n = 0; n < kRecordLines; ++n) {
    r.text.Skip('\n', kFieldLimit);
    r.text.ReadUntil('`', kFieldLimit, keyword);
    if (strcasecmp(keyword, "setting") != 0) continue;
    CopyField(look->floor, ReadField(r));
    CopyField(look->walls, ReadField(r));
    CopyField(look->backdrop, ReadField(r));
    CopyField(look->palette, ReadField(r));
    look->used = 1;
  }
  r.text.Close();
  return 1;
}

int32_t WriteBoardFile(Engine& e, const char* name, int32_t setIndex) {
  return WriteBoardFileAs(e, name, setIndex, nullptr);
}

int32_t WriteBoardFileAs(Engine& e, const char* name, int32_t setIndex, const char* setName) {
  char line[512];
  std::snprintf(line, sizeof(line), "Saving Boardset[%d] to file '%s.brd'...", setIndex, name);
  e.Log(line);
  if (PlayerDataReadOnly()) {
    e.Log(" Not written: a replay is being watched");
    return 0;
  }

  char path[512];
  int pathLength = std::snprintf(path, sizeof(path), "Boards\\%s.brd", name);
  int32_t saved = 0;
  // An index that names no board set, or a name too long for a path, saves nothing.
  if (setIndex >= 0 && setIndex < kMaxBoardsets && pathLength > 0 &&
      static_cast<size_t>(pathLength) < sizeof(path)) {
    const Boardset& set = e.world.boardsets[setIndex];
    TextBuilder text = MakeTextBuilder(e.run.boardSaveText, sizeof(e.run.boardSaveText));
    AppendText(&text, kCommentBlock);
    AppendText(&text, "`");
    AppendTextField(&text, e.magic);
    AppendText(&text, ",");
    AppendFieldValue(&text, setName ? setName : set.name, sizeof(set.name));
    AppendText(&text, ",");
    AppendFieldValue(&text, set.desc);
    AppendText(&text, ",\n");
    AppendSetting(&text, e.world.looks[setIndex]);
    for (const Board& board : set.boards)
      if (board.used == 1) AppendBoard(&text, board);
    if (!text.overflowed) saved = ReplaceFileAtomically(path, text.data, text.length);
  }
  if (!saved) e.Log(" Unable to open save file.");
  e.Log(" Done");
  if (!saved) CreateMessage(e, 5, Translate(e, "The board set could not be saved"));
  return saved != 0 ? 1 : 0;
}
