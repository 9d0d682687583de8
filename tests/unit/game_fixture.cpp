// The play world the game tests share.
#include "game_fixture.h"

#include "content/action_text.h"
#include "content/name_indexes.h"
#include "game/game_messages.h"
#include "test_support.h"

// Builds a clean engine with one named board in one set and a template for each built-in kind,
// ready for a test to add pieces. Place fills objects on the current board, and Start then links
// them to live slots, which SlotOf follows. TheBoard goes by e.inBoardset and e.inBoard, so the
// helpers follow a test that changes these.
void GameFixture::SetUp() {
  StartCleanEngine();
  e.fpsCurrent = 60.0f;
  Boardset& set = e.world.boardsets[0];
  set.used = 1;
  CopyField(set.name, "Test set");
  Board& board = set.boards[0];
  board.used = 1;
  CopyField(board.name, "First");
  CopyField(board.desc, "The first board");
  // Slot 0 is a real slot, so an unlinked object needs kNone and not a zeroed link.
  for (Object& o : board.objects) o.link = kNone;
  const char* kinds[] = {"Wall",   "Block", "Paddle", "Ball",   "IBall",
                         "Killer", "HWall", "H2Wall", "HBlock", "H2Block"};
  for (const char* kind : kinds) AddTemplate(kind);
}

Board& GameFixture::TheBoard() { return e.world.boardsets[e.inBoardset].boards[e.inBoard]; }

int32_t GameFixture::AddTemplate(const char* name) {
  int32_t t = FirstFreeTemplate(e.world);
  ObjectTemplate& tmpl = e.world.objectstore[t];
  tmpl.used = 1;
  CopyField(tmpl.name, name);
  TemplatePart& part = tmpl.parts[0];
  SetPartKind(e.world, tmpl, 0, kPartMesh);
  SetPartMesh(e.world, part, "cube");
  SetPartTexture(e.world, part, name);
  part.x1 = part.y1 = part.z1 = 1.0f;
  tmpl.maxx = tmpl.maxy = tmpl.maxz = 1.0f;
  return t;
}

int32_t GameFixture::Place(const char* name, const char* act, float x, float z) {
  Board& board = TheBoard();
  int32_t i = FirstFreeObject(board);
  Object& o = board.objects[i];
  CopyField(o.name, name);
  SetActionText(o, act);
  // Board start restores act from origact and drops an object whose origact is empty as a leftover
  // ball copy, so both texts are set.
  CopyField(o.origact, act);
  o.x = x;
  o.y = 0.0f;
  o.z = z;
  o.used = 1;
  o.link = kNone;
  return i;
}

void GameFixture::Start() { StartBoard(e); }

ObjectTemplate& GameFixture::SlotOf(int32_t object) {
  // Needs an object that has a slot: the link is used as an index, and kNone is not one.
  return e.world.liveSlots[TheBoard().objects[object].link];
}

Object& GameFixture::ObjectAt(int32_t object) { return TheBoard().objects[object]; }

GridCell& GameFixture::Cell(int32_t column, int32_t row) { return e.world.grid[column][row]; }
