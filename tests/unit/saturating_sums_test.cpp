// Score, lives, board number and mouse motion at the limits of a 32-bit integer: a script
// may set any value, and every sum the game adds to it stops at the limit (without
// wrapping to the other end, and without undefined behaviour under UBSan).
#include <climits>
#include <string>

#include "game/balls.h"
#include "game/bonuses.h"
#include "game/game_messages.h"
#include "game_fixture.h"
#include "platform/scripted_input.h"
#include "render/mouse.h"
#include "test_support.h"

namespace {
class SaturatingSums : public GameFixture {};

TEST_F(SaturatingSums, PlayMessagesStopAtTheLimits) {
  ScopedFolder inFolder{MakeTempFolder("saturating")};
  struct Case {
    const char* message;
    int32_t score, lives;
    int32_t expectScore, expectLives;
  } cases[] = {
      {"lives++.", 0, INT_MAX, 0, INT_MAX},
      {"addball.", 0, INT_MIN, 0, INT_MIN},
      {"reload.", INT_MAX, 3, INT_MAX, -1},  // no board left: the finishing bonus of 500
      {"reload.", INT_MAX - 499, 3, INT_MAX, -1},
  };
  e.inBoard = 5;  // a board the set does not have
  for (const Case& c : cases) {
    e.score = c.score;
    e.lives = c.lives;
    CopyField(e.MessageQueue, c.message);
    RunPlayMessages(e);
    EXPECT_EQ(e.score, c.expectScore) << c.message << " " << c.score;
    EXPECT_EQ(e.lives, c.expectLives) << c.message << " " << c.lives;
  }
}

TEST_F(SaturatingSums, CaughtBonusesStopAtTheLimits) {
  struct Case {
    int32_t type;
    int32_t score, lives, inBoard;
    int32_t expectScore, expectLives, expectInBoard;
  } cases[] = {
      {BonusLife, 0, INT_MAX, 0, 0, INT_MAX, 0},
      {BonusNextLevel, INT_MAX, 2, INT_MAX, INT_MAX, 2, INT_MAX},
      {BonusKiller, INT_MIN, 2, 0, INT_MIN, 2, 0},
      {BonusKiller, INT_MIN + 5, 2, 0, INT_MIN, 2, 0},
  };
  Cell(20, 4) = GridCell{CellPaddle, 999};
  for (const Case& c : cases) {
    e.score = c.score;
    e.lives = c.lives;
    e.inBoard = c.inBoard;
    e.world.bonuses[0] = Bonus{20.0f, 1.0f, 4.5f, 0.0f, 0.0f, c.type, 0};
    RunBonusPass(e);
    EXPECT_EQ(e.world.bonuses[0].type, 0) << "type " << c.type << ": not caught";
    EXPECT_EQ(e.score, c.expectScore) << "type " << c.type;
    EXPECT_EQ(e.lives, c.expectLives) << "type " << c.type;
    EXPECT_EQ(e.inBoard, c.expectInBoard) << "type " << c.type;
  }
}

TEST_F(SaturatingSums, ADestroyedBlockAtTheLargestScoreKeepsIt) {
  const int32_t ball = Place("Ball", "Ball;", 10.2f, 10.2f);
  const int32_t block = Place("Block", "Dest;NFNL;", 11.0f, 10.0f);
  Start();
  e.score = INT_MAX;
  Cell(11, 10) = GridCell{CellDest, block};
  SlotOf(ball).vx = 0.6f;
  SlotOf(ball).vz = 0.8f;
  HitCell(e, 11, 10, ball);
  EXPECT_EQ(e.world.bonusCounter, 1);  // the block was hit
  EXPECT_EQ(e.score, INT_MAX);
}

// Bursts of relative motion a poll (a real device can report them, an input file
// certainly can) and a huge mouse speed keep the pointer on the screen.
TEST_F(SaturatingSums, MotionBurstsKeepThePointerOnTheScreen) {
  InstallScriptedInput(g_platform);
  struct Case {
    int32_t dx, dy;
    int32_t repeats;  // events of this motion before one poll
    float speed;
    int32_t expectX, expectY;
  } cases[] = {
      {1000000, -1000000, 4000, 1.0f, 800, 0},
      {-1000000, 1000000, 4000, 1.0f, 0, 600},
      {INT_MAX, INT_MIN, 2, 1.0f, 800, 0},
      {5, 5, 1, 3.0e38f, 800, 600},
      {-5, -5, 1, 3.0e38f, 0, 0},
  };
  for (const Case& c : cases) {
    Mouse mouse{};
    mouse.Create(e.window, 800, 600);
    mouse.SetSpeed(c.speed);
    mouse.SetPosition(400, 300);
    for (int32_t i = 0; i < c.repeats; ++i) AddScriptedMotion(c.dx, c.dy);
    ASSERT_EQ(mouse.Poll(), 1);
    int32_t at[2];
    mouse.GetPosition(at);
    EXPECT_EQ(at[0], c.expectX) << c.dx << " x" << c.repeats << " speed " << c.speed;
    EXPECT_EQ(at[1], c.expectY) << c.dy << " x" << c.repeats << " speed " << c.speed;
    mouse.ScaledDeltaX();  // the scaled motion saturates too (UBSan would halt here)
  }
}
}  // namespace
