// The device-free end of the rendered frame and the game frame's own steps: frame rates,
// emptied queues, counters, the keyboard poll, quality, pause, the frame-rate warning and
// the panel-only game modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/game_frame.h"
#include "gui/message_boxes.h"
#include "gui_test_support.h"
#include "render/render_frame.h"

namespace {
// Runs whole frames through RenderFrame and GameFrame on an engine with a fake clock and fake
// keys, then reads the engine's fields to see what each frame did. The tests start from the
// fixture's SetUp, and two of the table-driven ones call it again so that no case inherits the
// last one's state. Because the clock moves on at each read, a rendered frame also changes the
// measured rates, so a test that needs a certain rate sets it just before the frame. Fake keys
// reach the engine at the poll that ends a frame.
Engine& E() { return TheEngine(); }

int64_t s_clock = 0;
int64_t Frequency() { return 1000; }
int64_t ReadClock() { return s_clock += 20; }  // every read 1/50 s later

struct FrameState : ::testing::Test {
  void SetUp() override {
    StartGuiEngine();
    s_clock = 0;
    // Both functions must be in place before timer.Start(), which depends on the counter's
    // frequency. With 1000 ticks per second and 20 ticks between reads, the timer measures 1000 /
    // 20 = 50 frames per second.
    g_platform->CounterFrequency = Frequency;
    g_platform->CounterRead = ReadClock;
    E().timer.Start();
  }
};

// The current rate is three parts old and one part measured: (3 * 0 + 50) / 4 = 12.5, then (3 *
// 12.5 + 50) / 4 = 21.875. The average weighs its old value by 40 and adds the previous and the
// current rate, all over 42.
TEST_F(FrameState, FrameRatesAreSmoothed) {
  RenderFrame(E());
  EXPECT_FLOAT_EQ(E().fpsPrevious, 0.0f);
  EXPECT_FLOAT_EQ(E().fpsCurrent, 12.5f);
  float average = 12.5f / 42.0f;
  EXPECT_FLOAT_EQ(E().fpsAverage, average);
  RenderFrame(E());
  EXPECT_FLOAT_EQ(E().fpsPrevious, 12.5f);
  EXPECT_FLOAT_EQ(E().fpsCurrent, (3 * 12.5f + 50.0f) / 4);
  EXPECT_FLOAT_EQ(E().fpsAverage, (40 * average + 12.5f + 21.875f) / 42);
}

// The measured 0 is raised to 1 before smoothing: (3 * 0 + 1) / 4 = 0.25.
TEST_F(FrameState, ARateBelowOneCountsAsOne) {
  StartGuiEngine();  // the timer never started: it measures 0
  RenderFrame(E());
  EXPECT_FLOAT_EQ(E().fpsCurrent, 0.25f);
}

TEST_F(FrameState, RenderedFrameEmptiesTheQueuesAndCounts) {
  struct Case {
    int32_t gamemode;
    uint8_t infoPanel;
    // Of these cases only game mode 1 with the info panel closed empties the mesh queue.
    int32_t meshesLeft;
  } cases[] = {{0, 0, 5}, {1, 0, 0}, {2, 1, 5}};
  for (const Case& c : cases) {
    SetUp();
    E().gamemode = c.gamemode;
    E().infoPanelShown = c.infoPanel;
    E().queues.textCount = 3;
    E().queues.quadCount = 8;
    E().queues.meshCount = 5;
    E().queues.worldCount = 12;
    E().loopCount = 500;
    E().frameCounter = 9;
    int64_t presented = FramesPresented();
    SetFakeKeys({13});
    EXPECT_EQ(RenderFrame(E()), 0);
    EXPECT_EQ(E().queues.textCount, 0);
    EXPECT_EQ(E().queues.quadCount, 0);
    EXPECT_EQ(E().queues.meshCount, c.meshesLeft) << c.gamemode;
    EXPECT_EQ(E().queues.worldCount, 12);  // its producer's
    EXPECT_EQ(E().loopCount, 0);
    EXPECT_EQ(E().frameCounter, 10);
    EXPECT_EQ(FramesPresented(), presented + 1);
    EXPECT_EQ(E().keys[13], 0x80);  // the keyboard was polled
  }
}

// A replay's state may set the frame counter to the largest value: it counts on from 0,
// so the pictures it animates never get a negative frame.
TEST_F(FrameState, TheFrameCounterCountsOnFromZeroPastItsLimit) {
  E().frameCounter = INT32_MAX;
  EXPECT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(E().frameCounter, 0);
  EXPECT_EQ(RenderFrame(E()), 0);
  EXPECT_EQ(E().frameCounter, 1);
}

// The level may come from a replay, the settings or a theme at either 32-bit limit.
TEST_F(FrameState, QualityIsAdjustedByTheCurrentRateAndClamped) {
  // With auto_ set, a rate of 15 lowers the level by one, 35 raises it, and 25 leaves it. A rate
  // of 0 means nothing was measured yet and changes nothing. The result is held to 0..10 in both
  // modes, and a step from INT32_MAX or INT32_MIN must not wrap round.
  struct Case {
    uint8_t auto_;
    float fps;
    int32_t before, after;
  } cases[] = {{0, 50, 14, 10},        {0, 5, -2, 0},         {1, 15, 5, 4},         {1, 0, 5, 5},
               {1, 35, 5, 6},          {1, 25, 5, 5},         {1, 30, 10, 10},       {1, 19.9f, 0, 0},
               {1, 35, INT32_MAX, 10}, {1, 15, INT32_MIN, 0}, {0, 35, INT32_MAX, 10}};
  for (const Case& c : cases) {
    E().aQuality = c.auto_;
    E().fpsCurrent = c.fps;
    E().quality = c.before;
    EXPECT_EQ(AdjustQuality(E()), 1);
    EXPECT_EQ(E().quality, c.after) << c.fps << " " << c.before;
  }
  E().infoPanelShown = 1;
  EXPECT_EQ(AdjustQuality(E()), 0);
}

// A panel whose spinner writes Score = 50 whenever the panel pass runs.
void AddScoreSpinner() {
  Panel& p = E().themes[0].panels[4];
  p.used = 1;
  p.open = 1;
  p.home = p.cur = RectF{0, 0, 800, 600};
  Widget& w = p.widgets[0];
  // The spinner's 50 differs from the score of 80 set below, so the score tells whether the panel
  // pass ran.
  w = Widget{100, 100, 400, 120, WidgetSpinner, 50, "", "Score", ""};
  E().score = 80;
}

TEST_F(FrameState, InfoPanelOpenOnlyStartsTheGuiAndRenders) {
  AddScoreSpinner();
  E().infoPanelShown = 1;
  E().quality = 14;
  E().mType = 2;
  GameFrame(TheEngine());
  // The clamp to 10 still applies with the info panel open, though frameCount64 and the panels
  // stand still.
  EXPECT_EQ(E().quality, 10);
  EXPECT_EQ(E().mType, 1);
  EXPECT_EQ(E().frameCount64, 0u);
  EXPECT_EQ(E().frameCounter, 1);
  EXPECT_EQ(E().score, 80);
  EXPECT_EQ(E().buttonState, -1);
}

TEST_F(FrameState, EnterTogglesThePauseOncePerPress) {
  SetFakeKeys({13});
  GameFrame(TheEngine());  // the poll at its end sees Enter
  EXPECT_EQ(E().paused, 0);
  // Enter acts one frame after the poll that saw it, and holding it does not toggle again.
  GameFrame(TheEngine());
  EXPECT_EQ(E().paused, 1);
  GameFrame(TheEngine());
  EXPECT_EQ(E().paused, 1);
  SetFakeKeys({});
  // This frame's poll sees the release; without it the next press would count as the same one.
  GameFrame(TheEngine());
  SetFakeKeys({13});
  GameFrame(TheEngine());
  GameFrame(TheEngine());
  EXPECT_EQ(E().paused, 0);
}

TEST_F(FrameState, ALowFrameRateRaisesAMessage) {
  E().fpsCurrent = 9.0f;
  E().frameCounter = 30;
  GameFrame(TheEngine());
  EXPECT_STREQ(E().messages[0].text, "");
  // The last frame smoothed the rate up to (3 * 9 + 50) / 4 = 19.25, so it is set low again. The
  // warning needs more than 30 rendered frames behind it.
  E().fpsCurrent = 9.0f;
  E().frameCounter = 31;
  GameFrame(TheEngine());
  EXPECT_STREQ(E().messages[0].text, "The Framerate is below 10FPS, This may cause errors.");
  EXPECT_GT(E().messages[0].timer, 0.0f);
}

TEST_F(FrameState, PanelModesRunThePanelPass) {
  struct Case {
    int32_t gamemode;
    int32_t mTypeAfter;
    bool panels;
    bool camera;
  } cases[] = {{0, 1, true, false}, {3, 1, true, true}, {4, 0, true, false}, {7, 0, false, false}};
  for (const Case& c : cases) {
    SetUp();
    AddScoreSpinner();
    E().gamemode = c.gamemode;
    E().mType = 0;
    E().camera.a = 3.14159265f / 2;
    E().camera.y = -1.0f;
    E().camMoveX = 3.0f;
    GameFrame(TheEngine());
    EXPECT_EQ(E().mType, c.mTypeAfter) << c.gamemode;
    EXPECT_EQ(E().score, c.panels ? 50 : 80) << c.gamemode;
    EXPECT_EQ(E().frameCount64, 1u);
    if (c.camera) {
      // A step moves the camera by a third of camMoveX and leaves a third for later: 3 gives 1 and
      // 1. A camera below 0.1 is lifted to that height.
      EXPECT_NEAR(E().camera.x, 1.0f, 1e-5);
      EXPECT_NEAR(E().camMoveX, 1.0f, 1e-6);
      EXPECT_FLOAT_EQ(E().camera.y, 0.1f);
    } else {
      EXPECT_FLOAT_EQ(E().camera.x, 0.0f);
    }
  }
}

TEST_F(FrameState, CameraGlidesAlongZ) {
  E().camera.a = 3.14159265f / 2;
  E().camMoveZ = -6.0f;
  E().camera.y = 5.0f;
  EXPECT_EQ(StepCamera(E()), 1);
  EXPECT_NEAR(E().camera.z, -2.0f, 1e-5);
  EXPECT_NEAR(E().camera.x, 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(E().camMoveZ, -2.0f);
  EXPECT_FLOAT_EQ(E().camera.y, 5.0f);
}

TEST_F(FrameState, MessageBoxesRunInEveryFrame) {
  CreateMessage(E(), 5, "hello");
  // The average is 0 in a fresh engine, so the test supplies one for the frame that runs the timer
  // down.
  E().fpsAverage = 2.0f;
  GameFrame(TheEngine());
  EXPECT_LT(E().messages[0].timer, 5.0f);
}
}  // namespace
