// Bonuses: the chance of a drop, the pass with its seven kinds, doubled balls, the Iball
// change and the bomb.
#include <algorithm>
#include <cstring>
#include <string>

#include "content/name_indexes.h"
#include "game/balls.h"
#include "game/bonuses.h"
#include "game/object_pass.h"
#include "game_fixture.h"
#include "platform/gfx_null.h"
#include "render/matrices.h"

namespace {
// Drop and PaddleAt let a test set up a catch by hand, without a destroyed block or the random
// draw of BonusChance. The tests keep the reference to the slot and read its type and state after
// a pass; type 0 marks a free slot.
class Bonuses : public GameFixture {
 protected:
  // Overwrites whatever the slot held and starts it at state 0. With the default velocity of 0 the
  // bonus is still at (x, z) when the first pass looks for a paddle, so the catch cell follows
  // from the arguments alone.
  Bonus& Drop(int32_t slot, int32_t type, float x, float z, float vx = 0.0f, float vz = 0.0f) {
    Bonus& b = e.world.bonuses[slot];
    b = Bonus{x, 1.0f, z, vx, vz, type, 0};
    return b;
  }
  // A paddle cell under (x, z): the catch cell is (x + 0.5, z - 0.5).
  void PaddleAt(int32_t column, int32_t row) { Cell(column, row) = GridCell{CellPaddle, 999}; }
};

// The type a drop gets from the generator state before it.
int32_t PredictType(uint32_t state) {
  // The state came in by value, so predicting does not advance the engine's own generator. The
  // unsigned product wraps at 32 bits, and the result is 15 bits wide, 0 to 32767.
  auto next = [&state]() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  };
  // The fraction is cut to a whole type: a draw of 4095 gives 0.9998, type 0 (no bonus), 4096
  // gives type 1 and 20480 gives type 5.
  int32_t type = static_cast<int32_t>(8.0f * (static_cast<float>(next()) / 32767.0f));
  // The top draw, 32767, makes the fraction exactly 1 and the type 8, one past the last kind.
  if (type == 8) type = 1;
  // A second number is drawn for type 5 alone, and about half of those turn into type 1. Drawing
  // it for the other types too would put the prediction out of step with the generator.
  if (type == 5 && next() < 16383) type = 1;
  return type;
}

// Runs 400 blocks, so 200 draws, and checks the even ones against PredictType, started from the
// state saved just before the call. The bonus takes over the block's x and z and the velocity
// passed in.
TEST_F(Bonuses, OnlyEverySecondDestroyedBlockCanDrop) {
  ObjectTemplate block{};
  block.x = 5.0f;
  block.z = 9.0f;
  int32_t drops = 0, empties = 0;
  for (int32_t n = 1; n <= 400; ++n) {
    uint32_t before = e.randState;
    int32_t freeBefore = 0;
    for (const Bonus& b : e.world.bonuses) freeBefore += b.type == 0 ? 1 : 0;
    BonusChance(e, block, 0.25f, -0.5f);
    EXPECT_EQ(e.world.bonusCounter, n);
    if (n % 2 == 1) {
      EXPECT_EQ(e.randState, before) << n;  // odd blocks draw nothing
      continue;
    }
    int32_t expected = PredictType(before);
    const Bonus& b = e.world.bonuses[0];
    EXPECT_EQ(b.type, expected) << n;
    if (b.type != 0) {
      ++drops;
      EXPECT_FLOAT_EQ(b.x, 5.0f);
      EXPECT_FLOAT_EQ(b.z, 9.0f);
      EXPECT_FLOAT_EQ(b.vx, 0.25f);
      EXPECT_FLOAT_EQ(b.vz, -0.5f);
    } else {
      ++empties;
    }
    e.world.bonuses[0].type = 0;  // keep slot 0 the free one
    (void)freeBefore;
  }
  // Both outcomes have to turn up, or one branch of the loop would have checked nothing. About one
  // draw in eight is type 0.
  EXPECT_GT(drops, 0);
  EXPECT_GT(empties, 0);
}

// The second block is an even one and would draw, but with all slots taken the generator must stay
// where it was. The count still goes up, so the odd and even rhythm does not depend on free slots.
TEST_F(Bonuses, NoFreeSlotStillCountsTheBlock) {
  for (Bonus& b : e.world.bonuses) b.type = BonusLife;
  ObjectTemplate block{};
  uint32_t before = e.randState;
  BonusChance(e, block, 0, 0);
  BonusChance(e, block, 0, 0);
  EXPECT_EQ(e.world.bonusCounter, 2);
  EXPECT_EQ(e.randState, before);
}

// The count of destroyed blocks comes from a replay's state too: past the largest value
// it counts on from 0, every second block still drawing.
TEST_F(Bonuses, TheBlockCountCountsOnFromZeroPastItsLimit) {
  ObjectTemplate block{};
  // INT32_MAX is odd, so the first call lands on it without a draw. Adding one more would overflow
  // a signed integer; the count goes to 0 instead, which is even and draws.
  e.world.bonusCounter = INT32_MAX - 1;
  uint32_t before = e.randState;
  BonusChance(e, block, 0, 0);
  EXPECT_EQ(e.world.bonusCounter, INT32_MAX);
  EXPECT_EQ(e.randState, before);  // odd: no draw
  BonusChance(e, block, 0, 0);
  EXPECT_EQ(e.world.bonusCounter, 0);
  EXPECT_NE(e.randState, before);  // even: a draw
}

// Each round puts the next block under the same cell and gives the ball the same velocity again,
// so the four hits start alike. One destroyed block adds one to the count.
TEST_F(Bonuses, DestroyedBlocksFeedTheChance) {
  int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
  int32_t blocks[4];
  for (int32_t k = 0; k < 4; ++k) blocks[k] = Place("Block", "Dest;NFNL;", 11.0f, 10.0f + k);
  Start();
  for (int32_t k = 0; k < 4; ++k) {
    Cell(11, 10) = GridCell{CellDest, blocks[k]};
    SlotOf(ball).vx = 0.6f;
    SlotOf(ball).vz = 0.8f;
    HitCell(e, 11, 10, ball);
  }
  EXPECT_EQ(e.world.bonusCounter, 4);
}

TEST_F(Bonuses, FallingBonusSpeedsUpTowardThePlayerUpToALimit) {
  Bonus& b = Drop(0, BonusLife, 20.0f, 40.0f, 0.2f, -0.1f);
  RunBonusPass(e);
  EXPECT_FLOAT_EQ(b.x, 20.2f);
  EXPECT_FLOAT_EQ(b.z, 39.9f);
  EXPECT_FLOAT_EQ(b.vx, 0.2f * 0.95f);
  EXPECT_FLOAT_EQ(b.vz, -0.1f - 15.0f / 60.0f * 0.03f);
  b.vz = -0.795f;
  RunBonusPass(e);
  EXPECT_FLOAT_EQ(b.vz, -0.8f);
}

// The move takes z to 0.05 - 0.1 = -0.05. Below 0 the slot is freed and its fall speed cleared.
TEST_F(Bonuses, BonusFallsOutBelowTheBoard) {
  Bonus& b = Drop(2, BonusBall, 20.0f, 0.05f, 0.0f, -0.1f);
  RunBonusPass(e);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.vz, 0.0f);
}

// The catch cell is (20.5, 4.0), the paddle's. The first pass gives the points and sets state 1,
// the second sets state 2, the third frees the slot. The bonus is still over the paddle all that
// time, so the state is what keeps the 10 points from being given again.
TEST_F(Bonuses, ScoreBonusShrinksForTwoFramesAfterTheCatch) {
  PaddleAt(20, 4);
  Bonus& b = Drop(0, BonusScore, 20.0f, 4.5f);
  RunBonusPass(e);
  EXPECT_EQ(e.score, 10);
  EXPECT_EQ(b.state, 1);
  EXPECT_EQ(b.vz, 0.0f);
  RunBonusPass(e);
  EXPECT_EQ(b.type, BonusScore);
  EXPECT_EQ(b.state, 2);
  RunBonusPass(e);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.state, 0);
  EXPECT_EQ(e.score, 10);
}

TEST_F(Bonuses, LifeNextBoardAndKillerTakeEffectWhenCaught) {
  PaddleAt(20, 4);
  Bonus& life = Drop(0, BonusLife, 20.0f, 4.5f);
  e.lives = 2;
  RunBonusPass(e);
  EXPECT_EQ(e.lives, 3);
  EXPECT_EQ(life.type, 0);

  // Filled beforehand to show that the catch replaces the queue: appending would leave
  // "rscore.reload.".
  CopyField(e.MessageQueue, "rscore.");
  Drop(1, BonusNextLevel, 20.0f, 4.5f);
  RunBonusPass(e);
  EXPECT_EQ(e.inBoard, 1);
  EXPECT_STREQ(e.MessageQueue, "reload.");
  EXPECT_EQ(e.score, 10);

  // The score is 10 at this point, so the 0 below comes from catching the killer.
  Drop(2, BonusKiller, 20.0f, 4.5f);
  RunBonusPass(e);
  EXPECT_EQ(e.score, 0);
  EXPECT_EQ(e.world.bonuses[2].type, 0);
}

// z - 0.5 is -0.3 here, and the cast cuts toward zero to row 0, where rounding down would give row
// -1 and miss the paddle.
TEST_F(Bonuses, CatchCellOutsideTheGridCatchesNothing) {
  PaddleAt(49, 0);
  Bonus& b = Drop(0, BonusLife, 49.0f, 0.2f);
  e.lives = 1;
  RunBonusPass(e);  // the catch cell is (49.5, -0.3)... row 0 by truncation
  EXPECT_EQ(e.lives, 2);
  // The paddle stands in the last column, right beside the missing cell: a column held back to 49
  // instead of being refused would catch this bonus.
  Bonus& outside = Drop(1, BonusLife, 49.6f, 20.0f);
  Cell(49, 19) = GridCell{CellPaddle, 1};
  RunBonusPass(e);  // column 50.1: no cell
  EXPECT_EQ(e.lives, 2);
  EXPECT_EQ(outside.type, BonusLife);
  (void)b;
}

// One pass clears columns 19, 20 and 21 of row 20. The wall lies in row 19, outside the cells
// looked at, and stays.
TEST_F(Bonuses, KillerRemovesBlocksOnItsWayWithoutPoints) {
  int32_t blocks[3];
  for (int32_t k = 0; k < 3; ++k) blocks[k] = Place("Block", "Dest;NFNL;", 19.0f + k, 20.0f);
  int32_t wall = Place("Wall", "Standalone;", 20.0f, 19.0f);
  Start();
  RunObjectPass(e);
  Drop(0, BonusKiller, 20.0f, 20.5f);  // looks at (21.5, 20), (20.5, 20), (19.5, 20)
  RunBonusPass(e);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(SlotOf(blocks[k]).used, 0) << k;
    EXPECT_EQ(SlotOf(blocks[k]).shown, 0) << k;
    EXPECT_EQ(Cell(19 + k, 20).type, CellEmpty) << k;
  }
  EXPECT_EQ(e.score, 0);
  EXPECT_EQ(SlotOf(wall).used, 1);
}

// Both coordinates are raised to 3 and the bomb stops there. At x = 3 the lowest column its blast
// reaches is 3.5 - 3 = 0.5, column 0. The state goes up by one a pass, 1 after the first and 11
// after ten more.
TEST_F(Bonuses, BombStaysAwayFromTheLowEdgesAndCountsDown) {
  Bonus& b = Drop(0, BonusCount, 1.2f, 2.0f, 0.1f, -0.3f);
  RunBonusPass(e);
  EXPECT_FLOAT_EQ(b.x, 3.0f);
  EXPECT_FLOAT_EQ(b.z, 3.0f);
  EXPECT_EQ(b.vx, 0.0f);
  EXPECT_EQ(b.vz, 0.0f);
  EXPECT_EQ(b.state, 1);
  for (int32_t f = 0; f < 10; ++f) RunBonusPass(e);
  EXPECT_FLOAT_EQ(b.x, 3.0f);
  EXPECT_EQ(b.state, 11);
}

TEST_F(Bonuses, BombClearsASevenBySevenSquare) {
  // Blocks on columns 15..25 and rows 14..24; the bomb at (20, 20) clears the cells
  // (20.5 + dx, 19.5 + dz): columns 17..23, rows 16..22.
  for (int32_t c = 15; c <= 25; ++c)
    for (int32_t r = 14; r <= 24; ++r) Place("Block", "Dest;NFNL;", c, r);
  Start();
  RunObjectPass(e);
  Bonus& bomb = Drop(0, BonusCount, 20.0f, 20.0f);
  // The pass that takes the state to 60 sets the bomb off, so starting at 59 needs one pass where
  // a fresh bomb needs sixty.
  bomb.state = 59;
  e.score = 5;
  RunBonusPass(e);
  EXPECT_EQ(bomb.type, 0);
  int32_t cleared = 0;
  for (int32_t c = 15; c <= 25; ++c)
    for (int32_t r = 14; r <= 24; ++r) {
      bool inside = c >= 17 && c <= 23 && r >= 16 && r <= 22;
      EXPECT_EQ(Cell(c, r).type, inside ? CellEmpty : CellDest) << c << "," << r;
      cleared += Cell(c, r).type == CellEmpty ? 1 : 0;
    }
  EXPECT_EQ(cleared, 49);
  EXPECT_EQ(e.score, 5);
  // The blast runs as a "part;" effect of a free Object at the bomb.
  int32_t blast = -1;
  for (int32_t i = 0; i < kMaxObjects; ++i)
    if (std::strcmp(ObjectAt(i).act, "part;") == 0) blast = i;
  // The Object stays free, with used 0, while its live slot is in use: the effect exists in the
  // slot alone. Its life of 10 goes down by one with an object pass.
  ASSERT_GE(blast, 0);
  EXPECT_EQ(ObjectAt(blast).used, 0);
  ObjectTemplate& slot = SlotOf(blast);
  EXPECT_EQ(slot.used, 1);
  EXPECT_EQ(slot.life, 10);
  EXPECT_FLOAT_EQ(slot.x, 20.0f);
  EXPECT_EQ(slot.parts[19].kind, kPartMesh);
  EXPECT_STREQ(slot.parts[15].meshname, "hqpart");
  RunObjectPass(e);
  EXPECT_EQ(slot.life, 9);
}

// The lost ball, Object 0, comes first, so its copy takes the slot just freed, slot 0, and the
// original loses its link. The Iball's slot is in use, so that copy gets slot 3, the first free
// one. Copies go to the free Objects 3 and 4, keep the position and fly the opposite way.
TEST_F(Bonuses, CaughtBallBonusDoublesEveryBall) {
  int32_t lost = Place("Ball", "Ball;", 10.0f, 10.0f);
  int32_t iball = Place("IBall", "Iball;", 30.0f, 10.0f);
  Place("Wall", "Standalone;", 0.0f, 0.0f);
  Start();
  // The reference is taken before the doubling: afterwards the lost ball's link is kNone and no
  // longer leads to this slot.
  ObjectTemplate& lostSlot = SlotOf(lost);
  lostSlot.x = 12.0f;
  lostSlot.vx = 0.6f;
  lostSlot.vz = 0.8f;
  lostSlot.used = 0;  // a lost ball is copied as well, into its own free slot
  SlotOf(iball).vx = -0.25f;
  e.ListLog[0] = '\0';
  DoubleBalls(e);

  Object& copy = ObjectAt(3);
  EXPECT_STREQ(copy.act, "Ball;");
  EXPECT_STREQ(copy.origact, "");
  EXPECT_EQ(copy.used, 1);
  EXPECT_EQ(copy.link, 0);
  EXPECT_EQ(ObjectAt(lost).link, kNone);
  EXPECT_EQ(lostSlot.used, 1);
  EXPECT_FLOAT_EQ(lostSlot.x, 12.0f);
  EXPECT_FLOAT_EQ(lostSlot.vx, -0.6f);
  EXPECT_FLOAT_EQ(lostSlot.vz, -0.8f);

  Object& iballCopy = ObjectAt(4);
  EXPECT_STREQ(iballCopy.act, "Iball;");
  EXPECT_EQ(iballCopy.link, 3);
  EXPECT_FLOAT_EQ(e.world.liveSlots[3].vx, 0.25f);
  EXPECT_FLOAT_EQ(e.world.liveSlots[3].x, 30.0f);
  EXPECT_EQ(e.world.liveSlots[3].used, 1);
  EXPECT_STREQ(ObjectAt(5).act, "");  // each ball was doubled once
  EXPECT_EQ(std::string(e.ListLog),
            "\nObject[0] coppied to Object3] linked to EObj[0]"
            "\nObject[1] coppied to Object4] linked to EObj[3]");
}

// Here the lost ball comes second. By the time its turn comes the first ball's copy, Object 2, has
// taken slot 1, so there is no slot left to copy from and Object 3 stays empty.
TEST_F(Bonuses, BallWhoseSlotACopyTookIsNotCopied) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  int32_t lost = Place("IBall", "Iball;", 30.0f, 10.0f);
  Start();
  SlotOf(lost).used = 0;
  DoubleBalls(e);
  EXPECT_EQ(ObjectAt(2).link, 1);  // the ball's copy took the lost Iball's slot
  EXPECT_EQ(ObjectAt(lost).link, kNone);
  EXPECT_STREQ(ObjectAt(3).act, "");
  (void)ball;
}

TEST_F(Bonuses, BallBonusCaughtThroughThePass) {
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  Start();
  PaddleAt(20, 4);
  Drop(0, BonusBall, 20.0f, 4.5f);
  RunBonusPass(e);
  EXPECT_EQ(e.score, 10);
  EXPECT_EQ(e.world.bonuses[0].type, 0);
  EXPECT_STREQ(ObjectAt(ball + 1).act, "Ball;");
}

TEST_F(Bonuses, CaughtIballBonusTurnsBallsIntoIballs) {
  int32_t iballTemplate = 4;
  // Gives the Iball template a mesh of its own, so the test can see that the ball's parts come
  // from the template while its name and position are kept.
  SetPartMesh(e.world, e.world.objectstore[iballTemplate].parts[0], "sphere");
  int32_t ball = Place("Ball", "Ball;", 10.0f, 10.0f);
  int32_t other = Place("Block", "Dest;NFNL;", 12.0f, 10.0f);
  Start();
  SlotOf(ball).x = 14.0f;
  PaddleAt(20, 4);
  Drop(0, BonusIball, 20.0f, 4.5f);
  RunBonusPass(e);
  EXPECT_STREQ(ObjectAt(ball).act, "Iball;");
  EXPECT_STREQ(SlotOf(ball).parts[0].meshname, "sphere");
  EXPECT_STREQ(SlotOf(ball).name, "Ball");
  EXPECT_FLOAT_EQ(SlotOf(ball).x, 14.0f);
  EXPECT_STREQ(ObjectAt(other).act, "Dest;NFNL;");
  EXPECT_EQ(e.score, 10);
}

struct QuadBox {
  float left, top, right, bottom;
  int32_t texture;
};
// Takes the smallest and largest corner of the last four vertices, so the result does not depend
// on the order they were written in. At least one quad must be queued.
QuadBox LastQuad(const Engine& e) {
  QuadBox box{1e9f, 1e9f, -1e9f, -1e9f, e.queues.quadTexture[e.queues.quadCount - 1]};
  for (int32_t v = e.queues.quadCount - 4; v < e.queues.quadCount; ++v) {
    const ScreenVertex& p = e.queues.quads[v];
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// The bonus is drawn at the screen point of its position under the device's transforms,
// on an 800 x 600 viewport; a device of 801 x 601 pixels makes GUI units pixels.
TEST_F(Bonuses, BonusIsDrawnAtItsScreenPointAndShrinksWhenCaught) {
  NullGfxReset();
  g_platform->gfx = NullGfxDevice();  // the next clean engine takes the backend's own again
  e.deviceWidth = 801;
  e.deviceHeight = 601;
  int32_t texture = FirstFreeTexture(e.world);
  SetTextureName(e.world, texture, "BonusScore");
  e.world.textureInfo[texture].frames = 1;
  Bonus& b = Drop(0, BonusScore, 0.5f, 0.5f);
  // x is (0.5 + 1) / 2 x 800 = 600 and y is (1 - 0) / 2 x 600 = 300. An uncaught bonus is 30 units
  // wide, so its box runs 15 to each side.
  b.y = 0.0f;  // identity transforms: (600, 300)
  RunBonusPass(e);
  ASSERT_EQ(e.queues.quadCount, 4);
  QuadBox box = LastQuad(e);
  EXPECT_NEAR(box.left, 585.0f, 1e-3f);
  EXPECT_NEAR(box.right, 615.0f, 1e-3f);
  EXPECT_NEAR(box.top, 285.0f, 1e-3f);
  EXPECT_NEAR(box.bottom, 315.0f, 1e-3f);
  EXPECT_EQ(box.texture, texture);

  GfxMatrix view = MatrixTranslation(-0.25f, 0.5f, 0.0f);
  e.view = view;
  b = Bonus{0.5f, 0.0f, 0.5f, 0.0f, 0.0f, BonusScore, 1};  // caught: 20 x 20, then 10 x 10
  RunBonusPass(e);
  box = LastQuad(e);
  EXPECT_NEAR(box.left, 490.0f, 1e-3f);  // (0.25 + 1) / 2 x 800 - 10
  EXPECT_NEAR(box.right, 510.0f, 1e-3f);
  EXPECT_NEAR(box.top, 140.0f, 1e-3f);  // (1 - 0.5) / 2 x 600 - 10
  // The pass that frees the slot still draws the bonus once, at the smallest size.
  RunBonusPass(e);
  box = LastQuad(e);
  EXPECT_NEAR(box.right - box.left, 10.0f, 1e-3f);
  EXPECT_EQ(b.type, 0);
  int32_t quads = e.queues.quadCount;
  RunBonusPass(e);
  EXPECT_EQ(e.queues.quadCount, quads);  // a free slot draws nothing
  NullGfxReset();
}

TEST_F(Bonuses, BombShowsItsCountdownFrame) {
  e.deviceWidth = 801;
  e.deviceHeight = 601;
  int32_t texture = FirstFreeTexture(e.world);
  SetTextureName(e.world, texture, "bonuscount");
  e.world.textureInfo[texture].frames = 6;
  Bonus& bomb = Drop(0, BonusCount, 10.0f, 10.0f);
  // Whole-number division shows frame 2 for states 20 to 29. Six frames of ten states cover the 60
  // passes of the countdown.
  bomb.state = 25;
  RunBonusPass(e);
  ASSERT_EQ(e.queues.quadCount, 4);
  float u0 = 1e9f, u1 = -1e9f;
  for (int32_t v = 0; v < 4; ++v) {
    u0 = std::min(u0, e.queues.quads[v].u);
    u1 = std::max(u1, e.queues.quads[v].u);
  }
  EXPECT_FLOAT_EQ(u0, 2.0f / 6.0f);  // frame 25 / 10 of 6
  EXPECT_FLOAT_EQ(u1, 3.0f / 6.0f);
}

TEST_F(Bonuses, ANewBonusStartsFromStateZero) {
  // A score bonus caught in the frame it fell out leaves its freed slot at state 1.
  PaddleAt(20, 0);
  // The move takes z to -0.1, which frees the slot, and the catch cell at -0.6 is still row 0
  // after the cut, so the paddle catches it in the same pass.
  Bonus& b = Drop(0, BonusScore, 20.0f, 0.2f, 0.0f, -0.3f);
  RunBonusPass(e);
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(e.score, 10);
  EXPECT_EQ(b.state, 1);
  ObjectTemplate block{};
  e.world.bonusCounter = 1;
  // A draw can come out as type 0, so it is tried again. Setting the count back to 1 makes the
  // next block the second one, which draws.
  for (int32_t tries = 0; tries < 50 && b.type == 0; ++tries) {
    e.world.bonusCounter = 1;
    BonusChance(e, block, 0.0f, 0.0f);
  }
  ASSERT_NE(b.type, 0);
  EXPECT_EQ(b.state, 0);
}
}  // namespace
