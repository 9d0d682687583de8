// The world stores: board sets with their boards, objects and high scores, the object
// templates (Objectstore), the live slots (copies of templates in play: "eobj" in the
// state dump), the meshes (Meshstore) and the texture table. Fixed tables that exist for
// the whole run; a slot is in use by its own mark, a new record takes the first free slot,
// and indexes stay valid.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

constexpr int32_t kMaxBoardsets = 10;
constexpr int32_t kMaxBoards = 40;       // boards per board set
constexpr int32_t kMaxObjects = 1000;    // objects per board
constexpr int32_t kMaxHighScores = 20;   // entries per board set
constexpr int32_t kMaxTemplates = 200;   // Objectstore entries
constexpr int32_t kMaxParts = 200;       // parts per template
constexpr int32_t kMaxLiveSlots = 1000;  // pieces in play and effects
constexpr int32_t kMaxMeshes = 100;      // Meshstore entries
constexpr int32_t kMaxTextures = 200;    // texture table slots
constexpr int32_t kNone = 9000;          // an index field holding this names nothing
constexpr int32_t kGridSize = 50;        // the collision grid is 50 x 50 cells
// A cell's piece stands on the cell's centre (x its column, z its row) and fills it +-0.5,
// so the grid's outer edges lie half a cell beyond its first and last centres.
constexpr float kGridLastCentre = static_cast<float>(kGridSize - 1);
constexpr float kGridLowEdge = -0.5f;
constexpr float kGridHighEdge = kGridLastCentre + 0.5f;
constexpr float kGridMiddle = kGridLastCentre / 2.0f;

constexpr int32_t kPartMesh = 20;  // a template part drawn as a mesh

struct Object {
  char name[20];     // kind name; the template is found by it
  char act[50];      // action text, e.g. "Dest;NFNL;50Points;"; written by SetActionText
  char origact[50];  // the action as loaded or committed
  float x, y, z;     // column, height, row on the board grid
  int32_t link;      // live slot that plays this object; kNone for none
  uint8_t used;
  uint32_t fragments;  // bit r: row r of the action fragments occurs in act (SetActionText)
};

struct Board {
  char name[20];
  char desc[80];
  Object objects[kMaxObjects];
  uint8_t used;
};

struct HighScoreEntry {
  int32_t score;  // 0 marks an empty entry
  char name[20];
};

struct Boardset {
  char name[20];
  char desc[80];
  Board boards[kMaxBoards];
  uint8_t used;
  HighScoreEntry highscores[kMaxHighScores];  // best first
};

// Kind and names are written through name_indexes.h, which keeps the indexes below.
struct TemplatePart {
  int32_t kind;  // 0 free; kPartMesh drawn with meshname; other kinds kept as read
  char texname[20];
  char meshname[20];
  float x0, y0, z0;  // lower corner of the part's box, relative to the object
  float x1, y1, z1;  // upper corner; a mesh part is drawn at the box centre
  int16_t mesh;      // Meshstore index meshname finds, -1 none (name_indexes.h)
  int16_t texture;   // texture slot texname finds, -1 none
};

// An Objectstore template, and the record of every live slot (a live copy of a template).
//
// What every frame reads of a slot comes first, with the first parts right behind it: the
// 1000 slots lie about 14 KB apart, and a pass over them then touches one or two cache
// lines of each.
struct ObjectTemplate {
  float x, y, z;                       // live position (live slots only)
  float vx, vy, vz, yaw, pitch, roll;  // live velocity and rotation (live slots only)
  int32_t shown, life;                 // drawing mark and frames left of an effect (live slots only)
  int32_t partEnd;                     // parts from here on are free (name_indexes.h)
  uint8_t used;                        // in a live slot: the slot is in use
  TemplatePart parts[kMaxParts];
  float maxx, maxy, maxz;  // bounding box over the "xfile" parts
  float minx, miny, minz;
  char name[20];
  char desc[200];
};

struct MeshstoreEntry {
  GfxMesh* mesh;
  GfxMaterial* materials;  // materialCount entries, allocated at load, freed at shut-down
  uint32_t materialCount;
  char name[20];
  uint8_t loaded;
};

struct TextureInfo {
  int32_t frames;  // animation frames side by side in the image
  char name[20];
};

// The 50 x 50 collision grid, [column][row].
enum CellType : int32_t {
  CellEmpty = 0,
  CellStandalone = 1,
  CellDest = 2,
  CellPaddle = 3,
  CellKiller = 5,
  CellHWall = 7,
  CellH2Wall = 8,
  CellHBlock = 9,
};

struct GridCell {
  int32_t type;
  int32_t object;  // the Object that marked the cell
};

// For every Object, the cells of the grid that hold its mark, kept by game/grid_marks.h
// so a piece's marks are cleared without a look at the whole grid. Zero: not made yet.
struct GridMarkLists {
  struct ListedCell {
    int16_t cell;  // column * kGridSize + row
    int16_t next;  // the Object's listed cell before this one, -1 none
  };
  static constexpr int32_t kMaxListed = 4 * kGridSize * kGridSize;
  bool valid;                               // the lists hold every marked cell of the grid
  bool inPass;                              // between BeginGridMarks and EndGridMarks
  GridCell lastPass[kGridSize][kGridSize];  // the grid as the last pass left it
  int16_t latest[kMaxObjects];              // each Object's latest listed cell, -1 none
  ListedCell cells[kMaxListed];
  int32_t count;
};

// One falling bonus (or the bomb).
struct Bonus {
  float x, y, z;
  float vx, vz;
  int32_t type;  // 0 free, 1..7
  int32_t state;
};
constexpr int32_t kMaxBonuses = 20;

// The lines of Highscore.txt that name a board set not loaded in this run (its file moved
// away, renamed or unreadable, or beyond the ten slots), kept as read (up to 199
// characters a field) so the writer can write them back unchanged.
struct CarriedHighScoreLine {
  int32_t setLine;  // 1 a "setboardset" line (name only), 0 a "highscore" line
  char name[200];
  char score[200];
};
constexpr int32_t kMaxCarriedHighScoreLines = 900;  // every line the reader reads
struct CarriedHighScores {
  // The file read did not read cleanly and no copy of it could be kept: rewriting it
  // would lose what the reader could not take in, so it stays as it is for the run.
  int32_t leaveFileAsItIs;
  int32_t count;
  CarriedHighScoreLine lines[kMaxCarriedHighScoreLines];
};

// The look a board set asks for in its file's "setting" record: the textures of its floor,
// its walls and the backdrop around the arena, and a palette, the first part of the names
// of its block textures ("ice" makes "block" "iceblock"). An empty field keeps the game's
// own look, and so does a set whose file has no such record (`used` 0).
struct BoardsetLook {
  char floor[20];
  char walls[20];
  char backdrop[20];
  char palette[12];
  uint8_t used;
};

// The pictures of the board sets' looks while SetLooks is on: each is found and checked
// at start-up like any other, but kept on the graphics device only while a look in force
// needs it (content/look_pictures.h).
constexpr size_t kHeldPicturePathChars = 128;
struct HeldPictures {
  BoardsetLook ahead[kMaxBoardsets];  // the looks the board files name, read before the pictures
  int32_t aheadCount;
  uint8_t held[kMaxTextures];  // 1: the slot's picture is uploaded only while a look needs it
  char path[kMaxTextures][kHeldPicturePathChars];  // where it was found
};

// All content tables. Filled by the loaders at start-up, by the editor and by play;
// cleared only when the engine is reset (program start, or a test starting afresh).
struct World {
  Boardset boardsets[kMaxBoardsets];
  ObjectTemplate objectstore[kMaxTemplates];
  ObjectTemplate liveSlots[kMaxLiveSlots];  // live copies of templates
  MeshstoreEntry meshstore[kMaxMeshes];
  GfxTexture* textures[kMaxTextures];  // empty where a load failed
  TextureInfo textureInfo[kMaxTextures];
  int64_t textureBytes[kMaxTextures];  // what each slot's picture took decoded (the loader's budget)
  GridCell grid[kGridSize][kGridSize];
  GridMarkLists gridMarks;
  Bonus bonuses[kMaxBonuses];
  int32_t bonusCounter;                 // destroyed blocks since the program started
  CarriedHighScores carriedHighScores;  // filled by the high-score reader
  // A template's own default action (its object file's "action" record), by Objectstore
  // index; empty: the built-in table decides.
  char templateActions[kMaxTemplates][50];
  // Each board set's look, by Boardset index (board_file.h reads and writes it).
  BoardsetLook looks[kMaxBoardsets];
  HeldPictures heldPictures;
};

// Bounded text copy: the text is cut to fit the field and always terminated.
void CopyField(char* field, size_t fieldSize, const char* text);
template <size_t N>
inline void CopyField(char (&field)[N], const char* text) {
  CopyField(field, N, text);
}
// Bounded append: what does not fit is dropped.
void AppendField(char* field, size_t fieldSize, const char* text);
template <size_t N>
inline void AppendField(char (&field)[N], const char* text) {
  AppendField(field, N, text);
}

// First free slots (-1 when the table is full).
int32_t FirstFreeBoardset(const World& world);
int32_t FirstFreeBoard(const Boardset& set);
int32_t FirstFreeObject(const Board& board);
int32_t FirstFreeTemplate(const World& world);
int32_t FirstFreePart(const ObjectTemplate& tmpl);
int32_t FirstFreeLiveSlot(const World& world);
int32_t FirstFreeMesh(const World& world);
int32_t FirstFreeTexture(const World& world);

// Whether two names that begin with these bytes may be equal ignoring case: a cheap test
// before the full comparison, for lookups that run every frame. Letters A-Z fold as the
// comparison folds them; a byte above 127 is left to the full comparison.
inline bool FirstLettersMayMatch(char a, char b) {
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  const unsigned char ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
  return fold(ua) == fold(ub) || ((ua | ub) & 0x80u) != 0;
}

// Finding by name, first match in slot order (-1 when nothing matches).
int32_t FindTexture(const World& world, const char* name);   // ignoring case
int32_t FindMesh(const World& world, const char* name);      // ignoring case
int32_t FindTemplate(const World& world, const char* name);  // case counts
int32_t FindTemplateIgnoringCase(const World& world, const char* name);

// The grid cell at a column and row, or null outside the 50 x 50 grid.
GridCell* CellAt(World& world, int32_t column, int32_t row);
