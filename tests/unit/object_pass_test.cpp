// The object pass: fragment order, grid marks, steering, the block limit, the counts and
// the default actions.
#include <cmath>
#include <cstring>

#include "game/game_world.h"
#include "game/object_pass.h"
#include "game_fixture.h"

namespace {
// Puts pieces on a board with Place, brings them to life with Start, runs RunObjectPass and reads
// the result from the grid, the live slots, the camera and the counters of the engine e. ObjectAt
// gives the stored object, SlotOf the live slot filled from it; a test that wants the two to
// differ changes the slot after Start. The tests of the fragment table, of the written action and
// of the default actions call those parts directly, without a pass.
class ObjectPass : public GameFixture {};

struct MarkCase {
  const char* act;
  int32_t type;
};

// The order of the fragment table decides, not the order in the text: "HWall;Standalone;" ends as
// CellHWall because the HWall row comes after Standalone. NFNL comes later still but leaves no
// mark of its own, so "HBlock;NFNL;Standalone;" stays CellHBlock.
TEST_F(ObjectPass, LaterMarksOverwriteEarlierOnes) {
  const MarkCase cases[] = {
      {"HWall;Standalone;", CellHWall},
      {"H2Wall;Standalone;10Points;", CellH2Wall},
      {"HBlock;NFNL;Standalone;", CellHBlock},
      {"Dest;NFNL;50Points;", CellDest},
      {"Standalone;", CellStandalone},
      {"Killer;", CellKiller},
      {"Killer;Dest;", CellDest},
      {"Firework;50Points;", CellEmpty},
  };
  // The eight walls stand two cells apart, at x 3, 5 and so on to 17, so no mark can land on a
  // neighbour's cell.
  float x = 3.0f;
  for (const MarkCase& c : cases) {
    Place("Wall", c.act, x, 7.0f);
    x += 2.0f;
  }
  Start();
  RunObjectPass(e);
  x = 3.0f;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    const GridCell& cell = Cell(static_cast<int32_t>(x), 7);
    EXPECT_EQ(cell.type, cases[i].type) << cases[i].act;
    if (cases[i].type != CellEmpty) {
      // Comparing with i relies on Place handing out object numbers from 0 in the order of the
      // cases.
      EXPECT_EQ(cell.object, i) << cases[i].act;
    }
    x += 2.0f;
  }
}

// 4.6 rounds up to column 5 and 8.4 down to row 8; cutting off the fraction would give column 4.
TEST_F(ObjectPass, MarksUseTheStoredPositionRoundedToTheNearestCell) {
  int32_t wall = Place("Wall", "Standalone;", 4.6f, 8.4f);
  Start();
  SlotOf(wall).x = 20.0f;  // the slot's position does not matter for marks
  RunObjectPass(e);
  EXPECT_EQ(Cell(5, 8).type, CellStandalone);
  EXPECT_EQ(Cell(20, 8).type, CellEmpty);
}

TEST_F(ObjectPass, MarksOutsideTheGridAreSkipped) {
  Place("Wall", "Standalone;", -3.0f, 5.0f);
  // 49.6 tells rounding from truncation: it rounds to column 50, outside the grid, where
  // truncation would mark column 49.
  Place("Wall", "Standalone;", 49.6f, 5.0f);
  Place("Wall", "Standalone;", 5.0f, 52.0f);
  Start();
  for (int32_t i = 0; i < 3; ++i) SlotOf(i).x = 10.0f;  // keep the slots in the field
  RunObjectPass(e);
  int32_t marked = 0;
  for (auto& column : e.world.grid)
    for (GridCell& cell : column) marked += cell.type != CellEmpty ? 1 : 0;
  EXPECT_EQ(marked, 0);
}

// The pass that finds the slot outside still runs its fragments: the camera takes 50.5, the stored
// position is marked and the block is counted. The slot is free from then on.
TEST_F(ObjectPass, SlotLeavingTheFieldRunsItsFragmentsOnceMore) {
  int32_t piece = Place("Wall", "cam.x=my.x;Standalone;NFNL;", 10.0f, 10.0f);
  Start();
  SlotOf(piece).x = 50.5f;
  RunObjectPass(e);
  EXPECT_EQ(SlotOf(piece).used, 0);
  EXPECT_FLOAT_EQ(e.camera.x, 50.5f);
  EXPECT_EQ(Cell(10, 10).type, CellStandalone);
  EXPECT_EQ(e.blockCount, 1);

  // With the camera set back to 0, a second run of the fragments would show as 50.5 again. The
  // block count falls to 0 because a pass counts afresh.
  e.camera.x = 0.0f;
  RunObjectPass(e);
  EXPECT_FLOAT_EQ(e.camera.x, 0.0f);
  EXPECT_EQ(e.blockCount, 0);
}

// NFNL is what makes a block count, with or without Dest, and an Iball counts as a ball. The third
// ball's slot is freed by hand, which leaves 2 of the 3.
TEST_F(ObjectPass, CountsBlocksAndBalls) {
  Place("Block", "Dest;NFNL;50Points;", 5.0f, 20.0f);
  Place("Block", "NFNL;", 7.0f, 20.0f);
  Place("Ball", "Ball;", 10.0f, 10.0f);
  Place("IBall", "Iball;", 20.0f, 10.0f);
  int32_t lost = Place("Ball", "Ball;", 30.0f, 10.0f);
  Start();
  SlotOf(lost).used = 0;
  RunObjectPass(e);
  EXPECT_EQ(e.blockCount, 2);
  EXPECT_EQ(e.ballCount, 2);
}

// No piece is placed here, so reaching kMaxObjects shows that free objects are looped over too.
TEST_F(ObjectPass, CheckLoopRunsOncePerObject) {
  e.loopCheck = 1;
  e.loopCount = 0;
  RunObjectPass(e);
  EXPECT_EQ(e.loopCount, kMaxObjects);
}

// The limit is past 60 seconds, not at it: 60.0 leaves the actions alone, 60.5 explodes both
// blocks within one pass.
TEST_F(ObjectPass, BlockLimitExplodesRemainingBlocksAfterAMinute) {
  int32_t block = Place("Block", "Dest;NFNL;50Points;", 12.0f, 30.0f);
  int32_t ballBlock = Place("Block", "NFNL;Ball;", 14.0f, 30.0f);
  Start();
  // Start from 100 so that the loss shows: the two explosions together take the score down to 50.
  e.score = 100;

  e.boardTime = 60.0f;  // not yet: only counted
  RunObjectPass(e);
  EXPECT_STREQ(ObjectAt(block).act, "Dest;NFNL;50Points;");
  EXPECT_EQ(e.blockCount, 2);
  // "NFNL;Ball;" counts as a block and as a ball at once, as long as it is not exploded.
  EXPECT_EQ(e.ballCount, 1);
  EXPECT_EQ(Cell(12, 30).type, CellDest);

  e.boardTime = 60.5f;
  RunObjectPass(e);
  EXPECT_STREQ(ObjectAt(block).act, "part;");
  EXPECT_EQ(SlotOf(block).life, 10);
  EXPECT_EQ(SlotOf(block).parts[11].kind, kPartMesh);
  // The Dest row comes before NFNL, so a mark made earlier in this same pass must also be gone
  // once the block has exploded.
  EXPECT_EQ(Cell(12, 30).type, CellEmpty);
  EXPECT_EQ(Cell(12, 30).object, kNone);
  EXPECT_EQ(e.score, 50);
  // The blocks still count in the pass that explodes them.
  EXPECT_EQ(e.blockCount, 2);
  // The action became "part;" before the ball row was tested.
  EXPECT_STREQ(ObjectAt(ballBlock).act, "part;");
  EXPECT_EQ(e.ballCount, 0);
  EXPECT_EQ(e.world.bonusCounter, 2);
}

struct SteerCase {
  float vx;
  int32_t dx;
  bool left, right;
  // Both the speed after one pass and the distance moved in it, since the new speed is applied at
  // once.
  float expected;
};

// A pass keeps two thirds of the old speed and then adds the input: 0.3 becomes 0.2, and 0.15 with
// the right arrow becomes 0.1 + 4/60. A mouse step of 10 gives 10 * 60 / 50 / 200 = 0.06. Both
// arrows together cancel out.
TEST_F(ObjectPass, SteeringDecaysAndFollowsMouseAndArrows) {
  const SteerCase cases[] = {
      {0.3f, 0, false, false, 0.2f},
      {0.0f, 10, false, false, 10.0f * 60.0f / 50.0f / 200.0f},
      {0.0f, -5, false, false, -5.0f * 60.0f / 50.0f / 200.0f},
      {0.0f, 0, true, false, -4.0f / 60.0f},
      {0.15f, 0, false, true, 0.1f + 4.0f / 60.0f},
      {0.0f, 0, true, true, 0.0f},
  };
  int32_t paddle = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f, 2.0f);
  Start();
  e.mouse.speed = 1.0f;
  for (const SteerCase& c : cases) {
    ObjectTemplate& slot = SlotOf(paddle);
    // The same slot serves all cases, so position and speed are set anew or the moves would add
    // up.
    slot.x = 20.0f;
    slot.vx = c.vx;
    e.mouse.state.dx = c.dx;
    // 0x25 and 0x27 are the virtual key codes of the left and right arrows; the high bit, 0x80,
    // means held down.
    e.keys[0x25] = c.left ? 0x80 : 0;
    e.keys[0x27] = c.right ? 0x80 : 0;
    RunObjectPass(e);
    EXPECT_NEAR(slot.vx, c.expected, 1e-6f) << c.vx << " " << c.dx;
    EXPECT_NEAR(slot.x, 20.0f + c.expected, 1e-5f);
  }
}

TEST_F(ObjectPass, SteeringWithAMouseNotCreatedUsesOnlyTheKeys) {
  int32_t paddle = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f, 2.0f);
  Start();
  e.mouse = Mouse{};  // as before device start-up: no device, nothing read
  e.keys[0x27] = 0x80;
  RunObjectPass(e);
  EXPECT_NEAR(SlotOf(paddle).vx, 4.0f / 60.0f, 1e-6f);
}

// The camera row runs before the steering row although the text names steering first. The camera
// therefore takes 20.0, and only then does the paddle move by 0.3 * 2/3 = 0.2.
TEST_F(ObjectPass, CameraFollowsThePaddleOfThePreviousFrame) {
  int32_t paddle = Place("Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 20.0f, 2.0f);
  Start();
  SlotOf(paddle).vx = 0.3f;
  RunObjectPass(e);
  EXPECT_FLOAT_EQ(e.camera.x, 20.0f);
  EXPECT_FLOAT_EQ(SlotOf(paddle).x, 20.2f);
}

TEST_F(ObjectPass, SlotFollowsTheWorldMouse) {
  int32_t piece = Place("Wall", "my.y=m.y;my.z=m.z;cam.y=my.y;cam.z=my.z;", 5.0f, 5.0f);
  Start();
  e.worldMouse = Vec3f{1.0f, 2.5f, 7.0f};
  RunObjectPass(e);
  EXPECT_FLOAT_EQ(SlotOf(piece).y, 2.5f);
  EXPECT_FLOAT_EQ(SlotOf(piece).z, 7.0f);
  // The camera rows come first and see the position of before.
  EXPECT_FLOAT_EQ(e.camera.y, 0.0f);
  EXPECT_FLOAT_EQ(e.camera.z, 5.0f);
}

// The order is behaviour: moving a row changes which mark wins in a cell and whether the camera
// sees a position before or after the move.
TEST_F(ObjectPass, FragmentTableIsInItsOrder) {
  const char* expected[] = {"cam.x=my.x;", "cam.y=my.y;", "cam.z=my.z;", "my.x+=m.x;", "my.y=m.y;",
                            "my.z=m.z;",   "none;",       "part;",       "Killer;",    "Standalone;",
                            "HWall;",      "H2Wall;",     "HBlock;",     "Dest;",      "NFNL;",
                            "Paddle;",     "Ball;",       "Iball;"};
  ASSERT_EQ(kActionRowCount, 18);
  for (int32_t r = 0; r < kActionRowCount; ++r) EXPECT_STREQ(kActionFragmentTexts[r], expected[r]);
}

// The fragments are found when the action is written: case-sensitive substrings of the
// text as it stands in its field.
TEST_F(ObjectPass, FragmentsAreCaseSensitiveSubstringsOfTheWrittenAction) {
  const struct {
    const char* act;
    // One bit for a fragment found, 1u << its row; text that is no fragment, such as "50Points;",
    // sets none.
    uint32_t rows;
  } cases[] = {
      {"", 0},
      {"Iball;", 1u << kRowIball},
      {"H2Wall;", 1u << kRowH2Wall},
      {"xxBall;yy", 1u << kRowBall},
      {"ball;PADDLE;dest;", 0},
      {"Dest;NFNL;50Points;", (1u << kRowDest) | (1u << kRowNfnl)},
      {"my.x+=m.x;cam.x=my.x;Paddle;", (1u << kRowSteer) | (1u << kRowCameraX) | (1u << kRowPaddle)},
      // 45 characters and then "Ball;": the field keeps 49, so the fragment is cut.
      {"Standalone;Standalone;Standalone;Standalone;xBall;", 1u << kRowStandalone},
  };
  for (const auto& c : cases) {
    // Object 0 is written again and again, so a bit left over from the case before would fail the
    // next one.
    SetActionText(ObjectAt(0), c.act);
    EXPECT_EQ(ObjectAt(0).fragments, c.rows) << c.act;
  }
}

struct DefaultCase {
  const char* name;
  const char* act;  // null: no default
};

// Names match whole and without regard to case: "WALL" finds the wall's action, "Wall2" finds
// none.
TEST_F(ObjectPass, DefaultActionsByTemplateName) {
  const DefaultCase cases[] = {
      {"wall", "Standalone;"},
      {"WALL", "Standalone;"},
      {"Block", "Dest;NFNL;50Points;"},
      {"paddle", "my.x+=m.x;cam.x=my.x;Paddle;"},
      {"Ball", "Ball;"},
      {"iball", "Iball;"},
      {"Killer", "Killer;"},
      {"HWall", "HWall;Standalone;"},
      {"H2Wall", "H2Wall;Standalone;"},
      {"HBlock", "HBlock;NFNL;Standalone;"},
      {"Firework", "Firework;"},
      {"Reflecter", "Standalone;"},
      {"H2Block", nullptr},
      {"Wall2", nullptr},
  };
  for (const DefaultCase& c : cases) {
    // A known text beforehand shows that a name without a default leaves the action as it was.
    SetActionText(ObjectAt(3), "keep;");
    int32_t result = SetDefaultAction(e, c.name, 3);
    EXPECT_EQ(result, c.act ? 1 : 0) << c.name;
    EXPECT_STREQ(ObjectAt(3).act, c.act ? c.act : "keep;") << c.name;
  }
  // kMaxObjects is one past the last object and is refused.
  EXPECT_EQ(SetDefaultAction(e, "Wall", kMaxObjects), 0);
}

TEST_F(ObjectPass, DefaultActionGoesToTheBoardInPlay) {
  e.world.boardsets[1].used = 1;
  e.inBoardset = 1;
  e.inBoard = 2;
  EXPECT_EQ(SetDefaultAction(e, "Ball", 4), 1);
  EXPECT_STREQ(e.world.boardsets[1].boards[2].objects[4].act, "Ball;");
  EXPECT_STREQ(e.world.boardsets[0].boards[0].objects[4].act, "");
}

TEST_F(ObjectPass, NoBoardInPlayCountsNothing) {
  Place("Block", "NFNL;", 5.0f, 5.0f);
  Start();
  // One past the last board, set after Start so that the live slot exists while no board is in
  // play.
  e.inBoard = kMaxBoards;
  RunObjectPass(e);
  EXPECT_EQ(e.blockCount, 0);
  EXPECT_EQ(e.ballCount, 0);
}
}  // namespace
