// The hash of a board set's boards as they are in memory: every edit the editor can make
// changes it; what lies beyond a board's packed list does not.
#include "content/boardset_files.h"

#include <gtest/gtest.h>

#include "content/world.h"

namespace {
// Takes the hash of a small two-object board set, then runs a table of edits, each on a new copy
// of that set, and checks whether the hash differs from the first one. The same helper fills
// object slots for the base set and for the edits that add a piece.
void Put(Board& board, int i, const char* name, const char* act, float x, float z) {
  Object& o = board.objects[i];
  CopyField(o.name, name);
  CopyField(o.origact, act);
  o.x = x;
  o.z = z;
  o.used = 1;
}

TEST(BoardsetContent, EveryEditChangesTheHashAndNothingElseDoes) {
  static Boardset base;
  base = Boardset{};
  CopyField(base.name, "Set");
  base.used = 1;
  base.boards[0].used = 1;
  CopyField(base.boards[0].name, "One");
  Put(base.boards[0], 0, "Ball", "Ball;", 24, 3);
  Put(base.boards[0], 1, "Block", "Dest;NFNL;", 10, 20);
  const uint64_t h = HashBoardsetContent(base);

  static Boardset edited;
  // Slots 0 and 1 are filled, so a piece in slot 2 extends the packed list, while one in slot 5
  // sits behind the gap at 2 to 4 and must not count.
  const struct {
    const char* what;
    void (*edit)(Boardset&);
    bool changes;
  } cases[] = {
      {"a piece moved", [](Boardset& s) { s.boards[0].objects[1].x = 11; }, true},
      {"an action changed", [](Boardset& s) { CopyField(s.boards[0].objects[1].origact, "Dest;"); }, true},
      {"a piece added", [](Boardset& s) { Put(s.boards[0], 2, "Block", "Dest;NFNL;", 12, 20); }, true},
      {"a board renamed", [](Boardset& s) { CopyField(s.boards[0].name, "Two"); }, true},
      {"a board added", [](Boardset& s) { s.boards[1].used = 1; }, true},
      {"a live action", [](Boardset& s) { CopyField(s.boards[0].objects[0].act, "Iball;"); }, false},
      {"past the packed list", [](Boardset& s) { Put(s.boards[0], 5, "Block", "Dest;", 1, 1); }, false},
  };
  for (const auto& c : cases) {
    // Restoring the base first keeps one edit from leaking into the next case.
    edited = base;
    c.edit(edited);
    EXPECT_EQ(HashBoardsetContent(edited) != h, c.changes) << c.what;
  }
}
}  // namespace
