// The paddle pieces' marks through object passes: each piece clears every cell it marked,
// wherever on the grid and whenever the mark was written (in the pass, or in between by
// other means), and nothing else.
#include "game/grid_marks.h"
#include "game/balls.h"
#include "game/object_pass.h"
#include "game_fixture.h"

namespace {
using GridMarks = GameFixture;

TEST_F(GridMarks, APassClearsAPiecesMarksAnywhereAndKeepsTheOthers) {
  int32_t first = Place("Paddle", "Paddle;", 20.0f, 2.0f);
  int32_t second = Place("Paddle", "Paddle;", 30.0f, 2.0f);
  Start();
  RunObjectPass(e);
  // Written between two passes: marks of the pieces far from them, and one of another
  // Object.
  Cell(0, 0) = GridCell{CellStandalone, first};
  Cell(49, 49) = GridCell{CellPaddle, first};
  Cell(31, 40) = GridCell{CellDest, second};
  Cell(5, 5) = GridCell{CellHWall, 7};
  RunObjectPass(e);
  // Emptied; each cell keeps the piece as its Object.
  EXPECT_EQ(Cell(0, 0).type, CellEmpty);
  EXPECT_EQ(Cell(0, 0).object, first);
  EXPECT_EQ(Cell(49, 49).type, CellEmpty);
  EXPECT_EQ(Cell(49, 49).object, first);
  EXPECT_EQ(Cell(31, 40).type, CellEmpty);
  EXPECT_EQ(Cell(31, 40).object, second);
  EXPECT_EQ(Cell(5, 5).type, CellHWall);
  EXPECT_EQ(Cell(20, 2).type, CellPaddle);
  EXPECT_EQ(Cell(20, 2).object, first);
  EXPECT_EQ(Cell(30, 2).type, CellPaddle);
  EXPECT_EQ(Cell(30, 2).object, second);
}

// The second piece's own Standalone mark is written in the pass after the first piece's
// step, just before its own step: the step still clears it, so the piece does not meet its
// own wall and is not pushed back.
TEST_F(GridMarks, AMarkWrittenInThePassBeforeThePiecesStepIsCleared) {
  int32_t first = Place("Paddle", "Paddle;", 20.0f, 2.0f);
  int32_t second = Place("Paddle", "Standalone;Paddle;", 30.0f, 2.0f);
  Start();
  SlotOf(second).vx = 0.5f;
  RunObjectPass(e);
  EXPECT_EQ(Cell(20, 2).object, first);
  EXPECT_EQ(Cell(30, 2).type, CellPaddle);
  EXPECT_EQ(Cell(30, 2).object, second);
  EXPECT_FLOAT_EQ(SlotOf(second).x, 30.0f);
  // The next pass: the piece has moved on; both its marks at the Object's place go.
  SlotOf(second).x = 31.2f;
  RunObjectPass(e);
  EXPECT_EQ(Cell(30, 2).type, CellEmpty);
  EXPECT_FLOAT_EQ(SlotOf(second).x, 31.2f);
  EXPECT_EQ(Cell(31, 2).type, CellPaddle);
  EXPECT_EQ(Cell(31, 2).object, second);
}

// Outside a pass (a piece stepped alone) every cell is looked at.
TEST_F(GridMarks, OutsideAPassTheWholeGridIsCleared) {
  Cell(3, 44) = GridCell{CellStandalone, 12};
  Cell(44, 3) = GridCell{CellStandalone, 13};
  ClearMarksOf(e.world, 12);
  EXPECT_EQ(Cell(3, 44).type, CellEmpty);
  EXPECT_EQ(Cell(44, 3).type, CellStandalone);
}
}  // namespace
