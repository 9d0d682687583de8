// Balls on the grid: probes and bounces, the stalled restart, the paddle's angle, Iballs,
// hard walls, killers and the paddle's own step.
#include <cmath>

#include "game/balls.h"
#include "game/game_world.h"
#include "game/object_pass.h"
#include "game_fixture.h"

namespace {
class Balls : public GameFixture {
 protected:
  // A ball Object with a live slot at (x, z) moving with (vx, vz).
  int32_t MakeBall(const char* act, float x, float z, float vx, float vz) {
    int32_t ball = Place(act[0] == 'I' ? "IBall" : "Ball", act, x, z);
    Start();
    ObjectTemplate& slot = SlotOf(ball);
    slot.vx = vx;
    slot.vz = vz;
    return ball;
  }
};

struct ProbeCase {
  const char* what;
  float vx, vz;
  int32_t wallColumn, wallRow;
  float expectVx, expectVz;
};

// The ball stands at (10.2, 10.2): right probe (11, 10), left (10, 10), far (10, 11),
// near (10, 10). Each probe tests one component, only when it points toward the cell.
TEST_F(Balls, ProbesBounceOnlyTowardTheCell) {
  const ProbeCase cases[] = {
      {"wall right, moving +x", 0.6f, 0.8f, 11, 10, -0.6f, 0.8f},
      {"wall only left, moving +x", 0.6f, 0.8f, 10, 10, 0.6f, 0.8f},
      {"wall left, moving -x", -0.6f, 0.8f, 10, 10, 0.6f, 0.8f},
      {"wall far, moving +z", 0.6f, 0.8f, 10, 11, 0.6f, -0.8f},
      {"wall near and left, moving -x -z", -0.6f, -0.8f, 10, 10, 0.6f, 0.8f},
      {"wall far, moving -z", 0.6f, -0.8f, 10, 11, 0.6f, -0.8f},
  };
  for (const ProbeCase& c : cases) {
    SetUp();
    int32_t ball = MakeBall("Ball;", 10.2f, 10.2f, c.vx, c.vz);
    Cell(c.wallColumn, c.wallRow) = GridCell{CellStandalone, 500};
    BallStep(e, ball, SlotOf(ball));
    EXPECT_FLOAT_EQ(SlotOf(ball).vx, c.expectVx) << c.what;
    EXPECT_FLOAT_EQ(SlotOf(ball).vz, c.expectVz) << c.what;
    EXPECT_NEAR(SlotOf(ball).x, 10.2f + c.expectVx * 10.0f / 60.0f, 1e-5f) << c.what;
    EXPECT_NEAR(SlotOf(ball).z, 10.2f + c.expectVz * 10.0f / 60.0f, 1e-5f) << c.what;
  }
}

TEST_F(Balls, CellsOutsideTheGridAreWalls) {
  int32_t ball = MakeBall("Ball;", 49.2f, 30.0f, 0.6f, 0.8f);
  BallStep(e, ball, SlotOf(ball));
  EXPECT_FLOAT_EQ(SlotOf(ball).vx, -0.6f);
  EXPECT_FLOAT_EQ(SlotOf(ball).vz, 0.8f);
}

TEST_F(Balls, StalledBallRestartsWithSpeedOneTowardPlusZ) {
  int32_t ball = MakeBall("Ball;", 20.0f, 20.0f, 0.3f, 0.3f);
  uint32_t before = e.randState;
  BallStep(e, ball, SlotOf(ball));
  uint32_t after = e.randState;
  e.randState = before;
  float expectedVx = e.Random01() - 0.5f;
  e.randState = after;
  const ObjectTemplate& slot = SlotOf(ball);
  EXPECT_FLOAT_EQ(slot.vx, expectedVx);
  EXPECT_GT(slot.vz, 0.0f);
  EXPECT_NEAR(std::sqrt(slot.vx * slot.vx + slot.vz * slot.vz), 1.0f, 1e-6f);
  // A ball at speed stays as it is and draws no random number.
  before = e.randState;
  BallStep(e, ball, SlotOf(ball));
  EXPECT_EQ(e.randState, before);
}

TEST_F(Balls, BallDestroysABlock) {
  int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
  int32_t block = Place("Block", "Dest;NFNL;50Points;", 11.0f, 10.0f);
  Start();
  SlotOf(ball).vx = 0.6f;
  SlotOf(ball).vz = 0.8f;
  RunObjectPass(e);  // the block marks its cell after the ball looked
  RunObjectPass(e);
  EXPECT_STREQ(ObjectAt(block).act, "part;");
  EXPECT_EQ(SlotOf(block).used, 1);
  EXPECT_EQ(Cell(11, 10).type, CellEmpty);
  EXPECT_EQ(Cell(11, 10).object, 0);
  EXPECT_EQ(e.score, 10);
  EXPECT_FLOAT_EQ(SlotOf(ball).vx, -0.6f);
  EXPECT_EQ(e.world.bonusCounter, 1);
}

struct PaddleCase {
  int32_t hitColumn;
  float ballVx, pieceVx;
  float expectVx;
};

TEST_F(Balls, PaddleSendsTheBallOffByWhereItHit) {
  // Five pieces in columns 10..14 of row 2.
  const PaddleCase cases[] = {
      {12, 0.3f, 0.0f, 0.2f},    // L 2, R 2: straight on, only the ball's drift
      {10, -0.3f, 0.0f, -0.9f},  // L 0, R 4: -1 - 0.2, held at -0.9
      {10, 0.6f, 0.0f, -0.6f},   // the drift pulls it back from -1
      {14, 0.0f, 0.0f, 0.9f},    // right end
      {11, 0.0f, 0.0f, -0.5f},   // L 1, R 3
      {12, 0.0f, 0.05f, 0.3f},   // the paddle's motion adds 0.05 x 0.1 x 60
  };
  for (const PaddleCase& c : cases) {
    SetUp();
    int32_t pieces[5];
    for (int32_t k = 0; k < 5; ++k) pieces[k] = Place("Paddle", "Paddle;", 10.0f + k, 2.0f);
    int32_t ball = Place("Ball", "Ball;", 12.0f, 3.0f);
    Start();
    for (int32_t k = 0; k < 5; ++k) {
      Cell(10 + k, 2) = GridCell{CellPaddle, pieces[k]};
      SlotOf(pieces[k]).vx = c.pieceVx;
    }
    SlotOf(ball).vx = c.ballVx;
    SlotOf(ball).vz = -0.8f;
    HitCell(e, c.hitColumn, 2, ball);
    EXPECT_NEAR(SlotOf(ball).vx, c.expectVx, 1e-6f) << c.hitColumn << " " << c.ballVx;
    EXPECT_NEAR(SlotOf(ball).vz, std::sqrt(1.0f - c.expectVx * c.expectVx), 1e-6f);
  }
}

TEST_F(Balls, OnePiecePaddleSendsTheBallStraightOn) {
  int32_t piece = Place("Paddle", "Paddle;", 20.0f, 2.0f);
  int32_t ball = Place("Ball", "Ball;", 20.0f, 3.0f);
  Start();
  Cell(20, 2) = GridCell{CellPaddle, piece};
  SlotOf(ball).vx = 0.3f;
  SlotOf(ball).vz = -0.9f;
  HitCell(e, 20, 2, ball);
  EXPECT_FLOAT_EQ(SlotOf(ball).vx, 0.2f);
  EXPECT_TRUE(std::isfinite(SlotOf(ball).vz));
}

TEST_F(Balls, PaddleReachingTheGridEdgeCountsNoEnd) {
  // Paddle cells from column 1 to 12: every cell to the left is a paddle cell, so L is 0.
  int32_t piece = Place("Paddle", "Paddle;", 5.0f, 2.0f);
  int32_t ball = Place("Ball", "Ball;", 12.0f, 3.0f);
  Start();
  for (int32_t c = 1; c <= 12; ++c) Cell(c, 2) = GridCell{CellPaddle, piece};
  SlotOf(ball).vx = 0.0f;
  HitCell(e, 12, 2, ball);
  EXPECT_FLOAT_EQ(SlotOf(ball).vx, 0.0f);  // L 0 and R 0
}

TEST_F(Balls, IballGoesThroughABlockAndAHardWall) {
  int32_t ball = Place("IBall", "Iball;", 10.2f, 10.2f);
  int32_t block = Place("Block", "Dest;NFNL;50Points;", 11.0f, 10.0f);
  int32_t wall = Place("HWall", "HWall;Standalone;", 10.0f, 11.0f);
  Start();
  RunObjectPass(e);  // marks
  ObjectTemplate& slot = SlotOf(ball);
  slot.x = 10.2f;
  slot.z = 10.2f;
  slot.vx = 0.6f;
  slot.vz = 0.8f;
  slot.yaw = 0.0f;
  IballStep(e, ball, slot);
  EXPECT_STREQ(ObjectAt(block).act, "part;");
  EXPECT_STREQ(ObjectAt(wall).act, "H2Wall;Standalone;10Points;");
  EXPECT_STREQ(SlotOf(wall).name, "H2Wall");
  EXPECT_EQ(Cell(10, 11).type, CellHWall);  // unchanged until the new action marks it
  EXPECT_FLOAT_EQ(slot.vx, 0.6f);
  EXPECT_FLOAT_EQ(slot.vz, 0.8f);
  EXPECT_NEAR(slot.yaw, 0.1f, 1e-6f);

  RunObjectPass(e);  // the worn wall marks H2Wall
  EXPECT_EQ(Cell(10, 11).type, CellH2Wall);
  slot.x = 10.2f;
  slot.z = 10.2f;
  slot.vx = 0.6f;
  slot.vz = 0.8f;
  int32_t score = e.score;
  IballStep(e, ball, slot);
  EXPECT_FLOAT_EQ(slot.vz, -0.8f);  // it bounces off the worn wall
  EXPECT_STREQ(ObjectAt(wall).act, "Standalone;");
  EXPECT_STREQ(SlotOf(wall).name, "Wall");
  EXPECT_EQ(e.score, score + 10);  // the worn wall carries "10Points;"
}

struct WearCase {
  const char* name;
  const char* act;
  int32_t type;
  const char* nextName;
  const char* nextAct;
  int32_t points;
};

TEST_F(Balls, HardPiecesWearDownOneStepPerHit) {
  const WearCase cases[] = {
      {"HWall", "HWall;Standalone;", CellHWall, "H2Wall", "H2Wall;Standalone;10Points;", 0},
      {"H2Wall", "H2Wall;Standalone;10Points;", CellH2Wall, "Wall", "Standalone;", 10},
      {"HBlock", "HBlock;NFNL;Standalone;", CellHBlock, "H2Block", "Dest;NFNL;10Points;", 0},
  };
  for (const WearCase& c : cases) {
    SetUp();
    int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
    int32_t piece = Place(c.name, c.act, 11.0f, 10.0f);
    Start();
    SlotOf(piece).vx = 0.25f;  // the template's values come back
    Cell(11, 10) = GridCell{c.type, piece};
    HitCell(e, 11, 10, ball);
    EXPECT_STREQ(ObjectAt(piece).act, c.nextAct) << c.name;
    EXPECT_STREQ(SlotOf(piece).name, c.nextName) << c.name;
    EXPECT_EQ(SlotOf(piece).vx, 0.0f) << c.name;
    EXPECT_EQ(SlotOf(piece).used, 1);
    EXPECT_FLOAT_EQ(SlotOf(piece).x, 11.0f);
    EXPECT_EQ(Cell(11, 10).type, c.type) << c.name;
    EXPECT_EQ(e.score, c.points) << c.name;
  }
}

TEST_F(Balls, MissingWearTemplateKeepsTheLookButTakesTheAction) {
  CopyField(e.world.objectstore[7].name, "gone");  // the "H2Wall" template
  int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
  int32_t piece = Place("HWall", "HWall;Standalone;", 11.0f, 10.0f);
  Start();
  Cell(11, 10) = GridCell{CellHWall, piece};
  HitCell(e, 11, 10, ball);
  EXPECT_STREQ(ObjectAt(piece).act, "H2Wall;Standalone;10Points;");
  EXPECT_STREQ(SlotOf(piece).name, "HWall");
}

TEST_F(Balls, KillerTakesTheBallAfterItsLastMove) {
  int32_t ball = Place("Ball", "Ball;", 10.2f, 1.2f);
  Place("Killer", "Killer;", 10.0f, 1.0f);
  Start();
  SlotOf(ball).vx = 0.6f;
  SlotOf(ball).vz = -0.8f;
  RunObjectPass(e);  // the killer marks after the ball looked
  EXPECT_EQ(e.ballCount, 1);
  SlotOf(ball).z = 1.2f;
  RunObjectPass(e);
  EXPECT_EQ(SlotOf(ball).used, 0);
  EXPECT_FLOAT_EQ(SlotOf(ball).vz, 0.8f);
  EXPECT_NEAR(SlotOf(ball).z, 1.2f + 0.8f * 10.0f / 60.0f, 1e-5f);
  EXPECT_EQ(e.ballCount, 1);
  RunObjectPass(e);
  EXPECT_EQ(e.ballCount, 0);
}

TEST_F(Balls, HitOnACellWithoutALiveObjectDoesNothing) {
  int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
  int32_t block = Place("Block", "Dest;", 11.0f, 10.0f);
  Start();
  Cell(11, 10) = GridCell{CellDest, kNone};
  HitCell(e, 11, 10, ball);
  Cell(11, 10) = GridCell{CellDest, block};
  ObjectAt(block).link = kNone;
  HitCell(e, 11, 10, ball);
  EXPECT_EQ(e.score, 0);
  EXPECT_EQ(Cell(11, 10).type, CellDest);
}

TEST_F(Balls, PaddleMovesItsMark) {
  int32_t piece = Place("Paddle", "Paddle;", 20.0f, 2.0f);
  Start();
  PaddleStep(e, piece, SlotOf(piece), 20.0f);
  EXPECT_EQ(Cell(20, 2).type, CellPaddle);
  EXPECT_EQ(Cell(20, 2).object, piece);
  SlotOf(piece).x = 21.2f;
  PaddleStep(e, piece, SlotOf(piece), 20.0f);
  EXPECT_EQ(Cell(20, 2).type, CellEmpty);
  EXPECT_EQ(Cell(21, 2).type, CellPaddle);
}

TEST_F(Balls, PaddleMovingIntoAWallIsPushedBackWithItsRow) {
  int32_t wall = Place("Wall", "Standalone;", 24.0f, 2.0f);
  int32_t left = Place("Paddle", "my.x+=m.x;Paddle;", 21.0f, 2.0f);
  int32_t right = Place("Paddle", "my.x+=m.x;Paddle;", 22.0f, 2.0f);
  int32_t other = Place("Paddle", "my.x+=m.x;Paddle;", 22.0f, 5.0f);
  Start();
  RunObjectPass(e);
  ASSERT_EQ(Cell(24, 2).type, CellStandalone);
  ASSERT_EQ(Cell(24, 2).object, wall);
  for (int32_t p : {left, right, other}) SlotOf(p).vx = 3.0f;  // this frame: +2 each
  RunObjectPass(e);
  // The right piece reached the wall's cell: both pieces of row 2 undo its move.
  float v = 2.0f;
  EXPECT_NEAR(SlotOf(left).x, 21.0f + v - v, 1e-5f);
  EXPECT_NEAR(SlotOf(right).x, 22.0f + v - v, 1e-5f);
  EXPECT_NEAR(SlotOf(other).x, 22.0f + v, 1e-5f);
  EXPECT_EQ(Cell(22, 2).type, CellPaddle);
  EXPECT_EQ(Cell(22, 2).object, right);
  EXPECT_EQ(Cell(24, 2).type, CellStandalone);
  EXPECT_EQ(Cell(24, 5).type, CellPaddle);
}

// A paddle of three pieces in row 2 at 20..22 between walls at 16 and 30, the walls
// coming after the paddle in the board's list, makes one move of `move` cells (its
// velocity, kept two thirds, with no input). A move that would carry a piece into a wall
// or past it is undone for the whole row, however far it goes, also in the board's first
// frame, and every piece stays in play; one that crosses only empty cells and the
// paddle's own is not undone.
struct FastMoveCase {
  const char* what;
  float move;
  bool firstFrame;  // the move comes in the board's first frame
  bool stopped;
};

TEST_F(Balls, APaddleNeverPassesAWallHoweverFastItMoves) {
  const FastMoveCase cases[] = {
      {"three cells left, onto empty cells", -3.0f, false, false},
      {"four cells left, into the wall", -4.0f, false, true},
      {"seven cells left, the whole paddle past the wall", -7.0f, false, true},
      {"twelve cells right, the whole paddle past the wall", 12.0f, false, true},
      {"forty cells left, out of the grid", -40.0f, false, true},
      {"twelve cells right in the first frame", 12.0f, true, true},
      {"seven cells right in the first frame, onto empty cells", 7.0f, true, false},
  };
  for (const FastMoveCase& c : cases) {
    SetUp();
    int32_t pieces[3];
    for (int32_t k = 0; k < 3; ++k) pieces[k] = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f + k, 2.0f);
    Place("Wall", "Standalone;", 16.0f, 2.0f);
    Place("Wall", "Standalone;", 30.0f, 2.0f);
    Start();
    if (!c.firstFrame) RunObjectPass(e);
    for (int32_t p : pieces) SlotOf(p).vx = c.move * 1.5f;
    RunObjectPass(e);
    for (int32_t k = 0; k < 3; ++k) {
      const float expected = 20.0f + k + (c.stopped ? 0.0f : c.move);
      EXPECT_NEAR(SlotOf(pieces[k]).x, expected, 1e-4f) << c.what << ", piece " << k;
      EXPECT_EQ(SlotOf(pieces[k]).used, 1) << c.what << ", piece " << k;
    }
    EXPECT_EQ(Cell(16, 2).type, CellStandalone) << c.what;
    EXPECT_EQ(Cell(30, 2).type, CellStandalone) << c.what;
  }
}
}  // namespace
