// Gamepads merged into the game's devices: the stick's dead zone, the keys the buttons
// hold in play, the pointer and button in the menus, and Back for the theme.
#include "render/gamepad_input.h"

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "render/keyboard.h"

namespace {
Engine& E() { return TheEngine(); }

GamepadState s_pad;
void ReadFakePads(GamepadState* state) { *state = s_pad; }

struct Gamepad : ::testing::Test {
  void SetUp() override {
    StartGuiEngine();
    s_pad = GamepadState{};
    s_pad.connected = 1;
    g_platform->ReadGamepads = ReadFakePads;
    E().fpsCurrent = 60.0f;
  }
  // One rendered frame's reads: the keyboard with the pads, then the mouse.
  static MouseDeviceState Frame() {
    SetFakeKeys({});
    PollKeyboard(E());
    E().mouse.Poll(&E());
    return E().mouse.state;
  }
};

TEST(GamepadStick, TheDeadZoneIsTakenOff) {
  struct Case {
    int32_t axis, deadZone;
    float value;
  } cases[] = {
      {0, 25, 0.0f},     {8000, 25, 0.0f}, {-8000, 25, 0.0f},  {32767, 25, 1.0f},    {-32768, 25, -1.0f},
      {24575, 50, 0.5f}, {16384, 0, 0.5f}, {32767, 150, 1.0f}, {-16384, -10, -0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StickValue(c.axis, c.deadZone), c.value, 1e-3f) << c.axis << " in " << c.deadZone;
}

TEST_F(Gamepad, InPlayTheButtonsHoldTheBoundKeys) {
  E().gamemode = 1;
  E().keyBindings[kActionPause] = 80;
  s_pad.buttons[kPadStart] = 1;
  s_pad.buttons[kPadA] = 1;
  s_pad.buttons[kPadLeft] = 1;
  MouseDeviceState state = Frame();
  EXPECT_EQ(E().keys[80], 0x80) << "Start holds the pause key the player chose";
  EXPECT_EQ(E().keys[13], 0);
  EXPECT_EQ(E().keys[32], 0x80) << "A holds the serve key";
  EXPECT_EQ(E().keys[37], 0x80) << "the d-pad holds the paddle keys";
  EXPECT_EQ(E().keys[39], 0);
  EXPECT_EQ(state.buttons[0], 0) << "A is no click in play";
  EXPECT_EQ(state.dx, 0) << "the d-pad moves no pointer in play";
}

TEST_F(Gamepad, InTheMenusTheyMoveAndClickThePointer) {
  E().gamemode = 0;
  s_pad.buttons[kPadA] = 1;
  s_pad.buttons[kPadRight] = 1;
  s_pad.buttons[kPadUp] = 1;
  MouseDeviceState state = Frame();
  EXPECT_EQ(E().keys[32], 0);
  EXPECT_EQ(E().keys[39], 0);
  EXPECT_EQ(state.buttons[0], 0x80);
  EXPECT_EQ(state.dx, 8) << "0.6 widths of 800 a second, a sixtieth of a second";
  EXPECT_EQ(state.dy, -8);
}

TEST_F(Gamepad, TheStickMovesThePointerAsTheMouseDoesAndRestsInItsDeadZone) {
  for (int32_t mode : {0, 1}) {
    E().gamemode = mode;
    s_pad.axes[kPadLeftX] = 32767;
    s_pad.axes[kPadLeftY] = 4000;  // inside the dead zone
    E().mouse.SetSpeed(0.75f);
    E().mouse.SetPosition(400, 300);
    const int32_t x = E().mouse.x;
    MouseDeviceState state = Frame();
    EXPECT_EQ(state.dx, 16) << "1.2 widths of 800 a second, mode " << mode;
    EXPECT_EQ(state.dy, 0);
    EXPECT_EQ(E().mouse.x, x + 12) << "scaled by the mouse speed like any motion";
    EXPECT_EQ(E().mouse.ScaledDeltaX(), 12) << "which steers the paddle in play";
  }
  // Half way: a quarter of the speed, the fractions kept from frame to frame.
  s_pad.axes[kPadLeftX] = 0;
  s_pad.axes[kPadLeftY] = static_cast<int16_t>(8192 + 24575 / 2);  // half of the travel past 25 %
  int32_t total = 0;
  for (int32_t i = 0; i < 10; ++i) total += Frame().dy;
  EXPECT_NEAR(total, 40, 1);
  s_pad.connected = 0;
  EXPECT_EQ(Frame().dy, 0) << "nothing without a pad";
}

TEST_F(Gamepad, BackIsSeenOncePerPress) {
  s_pad.buttons[kPadBack] = 1;
  Frame();
  EXPECT_EQ(E().padBack, 1);
  Frame();
  EXPECT_EQ(E().padBack, 0);
  s_pad.buttons[kPadBack] = 0;
  Frame();
  s_pad.buttons[kPadBack] = 1;
  Frame();
  EXPECT_EQ(E().padBack, 1);
}
}  // namespace
