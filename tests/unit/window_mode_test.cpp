// The engine's full-screen flag and window size kept agreeing with the window: the
// full-screen key, a script, and the window changing by itself (Alt+Enter, a resize).
#include "render/window_mode.h"

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "render/keyboard.h"
#include "script/script_variables.h"

namespace {
Engine& E() { return TheEngine(); }

struct FakeWindow {
  int32_t full, width, height, switches;
} s_window;
void GetMode(int32_t* full, int32_t* width, int32_t* height) {
  *full = s_window.full;
  *width = s_window.width;
  *height = s_window.height;
}
void SetFull(int32_t full) {
  s_window.full = full;
  ++s_window.switches;
}

struct WindowMode : ::testing::Test {
  void SetUp() override {
    StartGuiEngine(1024, 768);
    g_platform->GetWindowMode = GetMode;
    g_platform->SetFullScreen = SetFull;
    s_window = FakeWindow{0, 1024, 768, 0};
    E().windowed = 1;
    StartFollowingWindowMode(E());
  }
  static void Frame(const std::vector<int32_t>& down) {
    SetFakeKeys(down);
    PollKeyboard(E());
    FollowWindowMode(E());
  }
};

TEST_F(WindowMode, TheFullScreenKeySwitchesOncePerPress) {
  E().keyBindings[kActionFullScreen] = 70;  // F
  Frame({122});
  EXPECT_EQ(s_window.switches, 0) << "F11 is no longer the key";
  Frame({70});
  Frame({70});
  Frame({70});
  EXPECT_EQ(s_window.switches, 1);
  EXPECT_EQ(s_window.full, 1);
  EXPECT_EQ(GetScriptValue(TheEngine(), "FullScreen"), 1);
  Frame({});
  Frame({70});
  EXPECT_EQ(s_window.full, 0);
  EXPECT_EQ(E().windowed, 1);
}

TEST_F(WindowMode, AScriptAndTheWindowItselfAreFollowed) {
  SetScriptValue(TheEngine(), 1, "FullScreen");
  Frame({});
  EXPECT_EQ(s_window.full, 1);
  s_window.full = 0;  // Alt+Enter
  Frame({});
  EXPECT_EQ(GetScriptValue(TheEngine(), "FullScreen"), 0);
  EXPECT_EQ(s_window.switches, 1) << "followed, not switched back";

  // A window of the settings' size keeps none of its own; any other size is kept, once
  // the window has settled after a switch.
  for (int32_t i = 0; i < 40; ++i) Frame({});
  EXPECT_EQ(E().windowWidth, 0);
  s_window.width = 1280;
  s_window.height = 720;
  Frame({});
  EXPECT_EQ(GetScriptValue(TheEngine(), "WinWidth"), 1280);
  EXPECT_EQ(GetScriptValue(TheEngine(), "WinHeight"), 720);
  s_window.full = 1;
  s_window.width = 1920;
  s_window.height = 1080;
  Frame({});
  Frame({});
  EXPECT_EQ(E().windowWidth, 1280) << "full screen is not the window's size";
  // Back in a window that still reports the screen's size until the window manager is
  // done: only the size it settles at counts.
  s_window.full = 0;
  for (int32_t i = 0; i < 10; ++i) Frame({});
  EXPECT_EQ(E().windowWidth, 1280);
  s_window.width = 1000;
  s_window.height = 700;
  for (int32_t i = 0; i < 40; ++i) Frame({});
  EXPECT_EQ(E().windowWidth, 1000);
  int32_t w = 0, h = 0;
  WindowSizeAtStart(E(), &w, &h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 700);
  E().windowWidth = 0;
  WindowSizeAtStart(E(), &w, &h);
  EXPECT_EQ(w, 1024) << "without a size of its own the settings' size";
  EXPECT_EQ(h, 768);
}

// A size the options file or the settings hold past any screen (16384 is within the
// options' range) opens a window of at most kMaxWindowSide a side, not one of gigabytes.
TEST_F(WindowMode, AWindowPastAnyScreenIsOpenedCutToTheLargestSide) {
  struct Case {
    int32_t ownWidth, ownHeight, deviceWidth, deviceHeight, width, height;
  } cases[] = {
      {16384, 16384, 1024, 768, kMaxWindowSide, kMaxWindowSide},
      {16384, 900, 1024, 768, kMaxWindowSide, 900},
      {0, 0, 20000, 768, kMaxWindowSide, 768},
      {1280, 720, 1024, 768, 1280, 720},
  };
  for (const Case& c : cases) {
    E().windowWidth = c.ownWidth;
    E().windowHeight = c.ownHeight;
    E().deviceWidth = c.deviceWidth;
    E().deviceHeight = c.deviceHeight;
    int32_t w = 0, h = 0;
    WindowSizeAtStart(E(), &w, &h);
    EXPECT_EQ(w, c.width) << c.ownWidth << " x " << c.ownHeight;
    EXPECT_EQ(h, c.height) << c.ownWidth << " x " << c.ownHeight;
  }
}
}  // namespace
