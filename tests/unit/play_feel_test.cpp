// Play feel, each switched on by its own script variable: balls that wait for the serve
// (and a board clock that waits with them), the seconds left of the board, a paddle that
// follows the pointer closely, and an eye that stays within the side walls. With every
// switch off the game plays as before.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_messages.h"
#include "game/object_pass.h"
#include "game/play_frame.h"
#include "game/serve.h"
#include "game_fixture.h"
#include "platform/scripted_input.h"
#include "render/matrices.h"
#include "script/script_variables.h"
#include "test_support.h"

namespace {
constexpr int32_t kClick = 1;  // buttonState of the frame the left button is released
constexpr int32_t kSpace = 0x20;

class PlayFeel : public GameFixture {
 protected:
  // A paddle, a ball that would move at once and a block to keep the board open.
  void SetUpBoard() {
    paddle = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f, 2.0f);
    ball = Place("Ball", "Ball;", 20.0f, 4.0f);
    Place("Block", "Dest;NFNL;", 30.0f, 30.0f);
  }
  // One play frame with the key and button states of a frame: the play part, then the
  // serve as the game frame takes it once the message boxes had the click.
  void PlayFrame(bool spaceDown, int32_t buttonState) {
    e.buttonState = buttonState;
    e.keys[kSpace] = spaceDown ? 0x80 : 0;
    RunPlayFrame(e);
    TakeServe(e);
    e.prevKeys[kSpace] = e.keys[kSpace];
  }
  int32_t paddle = 0, ball = 0;
};

TEST_F(PlayFeel, NewVariablesStartAsTheEngineHadThemAndReadOnlyOnesRefuseWrites) {
  struct Case {
    const char* name;
    int32_t start;
    int32_t written;  // what reads back after writing 5
  } cases[] = {
      {"Serve", 0, 1},        {"Serving", 0, 0},     {"TimeLeft", 60, 60},
      {"ShowFps", 1, 1},      {"ConfirmQuit", 0, 1}, {"Escape", 0, 5},
      {"PaddleFollow", 0, 1}, {"CamBound", 0, 1},    {"timeleft", 60, 60},
  };
  for (const Case& c : cases) {
    StartCleanEngine();
    EXPECT_EQ(GetScriptValue(e, c.name), c.start) << c.name;
    EXPECT_EQ(SetScriptValue(e, 5, c.name), 1) << c.name;  // a known name, also when refused
    EXPECT_EQ(GetScriptValue(e, c.name), c.written) << c.name;
  }
}

TEST_F(PlayFeel, TimeLeftIsTheWholeSecondsLeftOfTheMinuteRoundedUp) {
  struct Case {
    float boardTime;
    int32_t left;
  } cases[] = {{0.0f, 60},  {0.5f, 60}, {1.0f, 59}, {1.01f, 59}, {50.2f, 10},
               {59.99f, 1}, {60.0f, 0}, {61.0f, 0}, {1000.0f, 0}};
  for (const Case& c : cases) {
    e.boardTime = c.boardTime;
    EXPECT_EQ(GetScriptValue(e, "TimeLeft"), c.left) << c.boardTime;
  }
}

TEST_F(PlayFeel, WithServeTheBallsWaitStillAndTheClockStandsUntilTheServe) {
  SetUpBoard();
  e.serve = 1;
  Start();
  ASSERT_EQ(GetScriptValue(e, "Serving"), 1);
  e.keys[0x27] = 0x80;  // the paddle moves meanwhile
  for (int32_t f = 0; f < 600; ++f) PlayFrame(false, 0);
  e.keys[0x27] = 0;
  EXPECT_FLOAT_EQ(SlotOf(ball).x, 20.0f);
  EXPECT_FLOAT_EQ(SlotOf(ball).z, 4.0f);
  EXPECT_EQ(e.boardTime, 0.0f);
  EXPECT_GT(SlotOf(paddle).x, 25.0f);
  EXPECT_STREQ(e.MessageQueue, "");  // a waiting ball is a ball in play: no "addball."
  EXPECT_EQ(GetScriptValue(e, "Serving"), 1);

  PlayFrame(false, kClick);
  EXPECT_EQ(GetScriptValue(e, "Serving"), 0);
  PlayFrame(false, 0);  // the served ball goes from the next frame on, and the clock with it
  EXPECT_NE(SlotOf(ball).z, 4.0f);
  EXPECT_NEAR(e.boardTime, 1.0f / 60.0f, 1e-6f);
}

TEST_F(PlayFeel, OnlyAClickNoWidgetTookOrTheServeKeyNewlyDownServes) {
  struct Case {
    const char* what;
    bool spaceBefore, spaceNow;
    int32_t buttonState;
    bool paused;
    bool served;
  } cases[] = {
      {"a click no widget took", false, false, kClick, false, true},
      {"Space pressed", false, true, 0, false, true},
      {"Space held from before", true, true, 0, false, false},
      {"a click a widget took", false, false, 0, false, false},
      {"the button just went down", false, false, 2, false, false},
      {"a click while paused", false, false, kClick, true, false},
      {"Space while paused", false, true, 0, true, false},
  };
  SetUpBoard();
  e.serve = 1;
  for (const Case& c : cases) {
    Start();
    e.paused = c.paused ? 1 : 0;
    e.prevKeys[kSpace] = c.spaceBefore ? 0x80 : 0;
    PlayFrame(c.spaceNow, c.buttonState);
    EXPECT_EQ(GetScriptValue(e, "Serving"), c.served ? 0 : 1) << c.what;
  }
}

TEST_F(PlayFeel, ALostBallWaitsAgainAndServeOffLetsItGoAtOnce) {
  SetUpBoard();
  e.serve = 1;
  e.lives = 3;
  Start();
  PlayFrame(true, 0);
  ASSERT_EQ(GetScriptValue(e, "Serving"), 0);
  CopyField(e.MessageQueue, "addball.");
  PlayFrame(false, 0);
  EXPECT_EQ(e.lives, 2);
  EXPECT_EQ(GetScriptValue(e, "Serving"), 1);
  EXPECT_FLOAT_EQ(SlotOf(ball).z, 4.0f);

  // Serve switched off while a ball waits: it goes in that frame.
  e.serve = 0;
  PlayFrame(false, 0);
  EXPECT_EQ(GetScriptValue(e, "Serving"), 0);
  EXPECT_NE(SlotOf(ball).z, 4.0f);
}

TEST_F(PlayFeel, WithServeOffTheBallMovesAtOnceAsBefore) {
  SetUpBoard();
  Start();
  EXPECT_EQ(GetScriptValue(e, "Serving"), 0);
  PlayFrame(false, 0);
  EXPECT_NE(SlotOf(ball).z, 4.0f);
  EXPECT_NEAR(e.boardTime, 1.0f / 60.0f, 1e-6f);
}

// The share of one mouse move that the paddle has covered after each of six frames, on
// the scripted mouse as the game polls it.
struct Coverage {
  float after[6];
  float total;
};

class PaddleFollow : public GameFixture {
 protected:
  Coverage MoveOnce(bool follow, int32_t counts) {
    InstallScriptedInput(g_platform);
    e.mouse.Create(nullptr, 1024, 768);
    e.mouse.SetSpeed(0.75f);
    e.mouse.SetPosition(512, 384);
    int32_t paddle = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f, 2.0f);
    Start();
    e.paddleFollow = follow ? 1 : 0;
    Coverage c{};
    float x[61];
    AddScriptedMotion(counts, 0);
    for (int32_t f = 0; f <= 60; ++f) {
      e.mouse.Poll();
      RunObjectPass(e);
      x[f] = SlotOf(paddle).x;
    }
    c.total = x[60] - 20.0f;
    for (int32_t n = 0; n < 6; ++n) c.after[n] = (x[n] - 20.0f) / c.total;
    return c;
  }
};

TEST_F(PaddleFollow, CoversNinetyPercentOfAMoveWithinThreeFramesAndGoesAsFar) {
  const Coverage glide = MoveOnce(false, 400);
  const Coverage follow = MoveOnce(true, 400);
  // As the engine has always steered: a third in the first frame, 91 % after six.
  EXPECT_NEAR(glide.after[0], 1.0f / 3.0f, 0.005f);
  EXPECT_LT(glide.after[2], 0.9f);
  EXPECT_GT(glide.after[5], 0.9f);
  EXPECT_GT(follow.after[0], 0.6f);
  EXPECT_GE(follow.after[2], 0.9f);
  // The same move takes the paddle as far either way: the mouse is as fast as before.
  EXPECT_GT(glide.total, 4.0f);
  EXPECT_NEAR(follow.total, glide.total, 0.01f * glide.total);
}

TEST_F(PaddleFollow, SlowMovesAddUpAndAHeldArrowKeyIsAsFast) {
  // One count a frame is 0.75 pixel: the glide's truncated delta never moves the paddle,
  // the follow's carried delta moves it three pixels' worth in four frames.
  for (bool follow : {false, true}) {
    InstallScriptedInput(g_platform);
    e.mouse.Create(nullptr, 1024, 768);
    e.mouse.SetSpeed(0.75f);
    int32_t paddle = Place("Paddle", "my.x+=m.x;Paddle;", 20.0f, 2.0f);
    Start();
    e.paddleFollow = follow ? 1 : 0;
    for (int32_t f = 0; f < 40; ++f) {
      AddScriptedMotion(1, 0);
      e.mouse.Poll();
      RunObjectPass(e);
    }
    if (follow)
      EXPECT_GT(SlotOf(paddle).x, 20.2f);
    else
      EXPECT_FLOAT_EQ(SlotOf(paddle).x, 20.0f);
    // A held arrow key, long enough to reach its steady speed.
    SlotOf(paddle).x = 20.0f;
    SlotOf(paddle).vx = 0.0f;
    e.keys[0x27] = 0x80;
    for (int32_t f = 0; f < 60; ++f) {
      e.mouse.Poll();
      RunObjectPass(e);
    }
    e.keys[0x27] = 0;
    EXPECT_NEAR(SlotOf(paddle).vx, 12.0f / 60.0f, 1e-4f) << follow;
    TheBoard().objects[paddle].used = 0;
  }
}

// The eye follows a piece with "cam.x=my.x;"; with CamBound the view, at the piece's row,
// never reaches past the outer faces of the side walls (x -0.5 and 49.5).
class CameraBound : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    projection = MatrixPerspectiveFovLH(3.14159265f / 4.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    e.projection = projection;  // as device start-up leaves it
    e.camera = Camera{};
    e.camera.y = 30.0f;
    e.camera.z = -20.0f;
    e.camera.a = 3.14159265f / 2.0f;
    e.camera.b = -1.0f;
  }
  // Where a world point lands across the screen: -1 the left edge, 1 the right edge.
  float ScreenX(float x, float y, float z) const {
    const Camera& c = e.camera;
    GfxMatrix view = MatrixLookAtLH(c.x, c.y, c.z, c.x + std::cos(c.a), c.y + std::sin(c.b),
                                    c.z + std::sin(c.a), 0.0f, 1.0f, 0.0f);
    GfxMatrix both = MatrixMultiply(view, projection);
    float in[3] = {x, y, z}, out[3];
    Vec3TransformCoord(in, both, out);
    return out[0];
  }
  GfxMatrix projection;
};

TEST_F(CameraBound, TheViewEndsAtTheWallsAtThePiecesRow) {
  struct Case {
    float pieceX;
    bool bound;
  } cases[] = {{1.0f, false}, {1.0f, true}, {24.5f, true}, {48.0f, true}, {48.0f, false}};
  int32_t piece = Place("Paddle", "cam.x=my.x;", 1.0f, 1.0f);
  Start();
  for (const Case& c : cases) {
    e.camBound = c.bound ? 1 : 0;
    SlotOf(piece).x = c.pieceX;
    RunObjectPass(e);
    const float left = ScreenX(-0.5f, 0.0f, 0.5f), right = ScreenX(49.5f, 0.0f, 0.5f);
    if (!c.bound) {
      EXPECT_FLOAT_EQ(e.camera.x, c.pieceX);
      EXPECT_TRUE(left > -1.0f || right < 1.0f) << c.pieceX << ": the view passes a wall";
      continue;
    }
    // Both walls at or beyond the screen's edges: nothing beyond them is in view there,
    // and the piece itself is. Near a wall the eye is held no further in than that: the
    // wall's face ends the view exactly.
    EXPECT_LE(left, -0.999f) << c.pieceX;
    EXPECT_GE(right, 0.999f) << c.pieceX;
    if (c.pieceX < 24.5f) {
      EXPECT_NEAR(left, -1.0f, 1e-3f) << c.pieceX;
    }
    if (c.pieceX > 24.5f) {
      EXPECT_NEAR(right, 1.0f, 1e-3f) << c.pieceX;
    }
    EXPECT_LT(std::fabs(ScreenX(c.pieceX, 0.0f, 0.5f)), 1.0f) << c.pieceX;
    if (c.pieceX == 24.5f) {
      EXPECT_FLOAT_EQ(e.camera.x, 24.5f);
    }
  }
  // A field narrower than the view: the eye stays over its middle.
  e.camBound = 1;
  e.camera.y = 90.0f;
  SlotOf(piece).x = 3.0f;
  RunObjectPass(e);
  EXPECT_FLOAT_EQ(e.camera.x, 24.5f);
}
}  // namespace
