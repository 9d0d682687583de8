// Key bindings: the names keys are shown by, the capture that binds the next key, the
// key binding list that starts and stops it, and the actions that follow bound keys.
#include "render/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/serve.h"
#include "gui/special_panels.h"
#include "gui_test_support.h"
#include "render/keyboard.h"

namespace {
Engine& E() { return TheEngine(); }

struct KeyBindings : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
  // One keyboard poll that finds these keys down.
  static void Poll(const std::vector<int32_t>& down) {
    SetFakeKeys(down);
    PollKeyboard(E());
  }
};

TEST_F(KeyBindings, KeysAreShownByName) {
  struct Case {
    int32_t key;
    const char* name;
  } cases[] = {
      {0, "none"},  {37, "Left"},  {13, "Enter"},     {32, "Space"},         {65, "A"},
      {55, "7"},    {123, "F12"},  {100, "Keypad 4"}, {0xA1, "Right Shift"}, {188, ","},
      {250, "250"}, {300, "none"}, {-5, "none"},
  };
  for (const Case& c : cases) {
    char out[32];
    NameOfKey(c.key, out, sizeof(out));
    EXPECT_STREQ(out, c.name) << c.key;
  }
  char tiny[4];
  NameOfKey(0xA2, tiny, sizeof(tiny));
  EXPECT_STREQ(tiny, "Lef") << "cut to fit";
}

TEST_F(KeyBindings, TextsNameTheBoundKeys) {
  E().keyBindings[kActionPause] = 80;
  E().keyBindings[kActionScreenshot] = 0;
  const struct {
    const char* text;
    size_t room;
    const char* shown;
  } cases[] = {
      {"{KeyPause} or Escape", 64, "P or Escape"},
      {"{KeyLeft}/{KeyRight}, {KeyServe}", 64, "Left/Right, Space"},
      {"{KeyShot}: screenshot", 64, "none: screenshot"},
      {"{keypause} {Score} {KeyPause", 64, "{keypause} {Score} {KeyPause"},  // no key variable
      {"Press {KeyFull} now", 10, "Press F11"},                              // cut to the room
      {"ab{KeyRight}", 5, "abRi"},
  };
  for (const auto& c : cases) {
    char out[64];
    NameBoundKeys(E(), c.text, out, c.room);
    EXPECT_STREQ(out, c.shown) << c.text;
  }
}

TEST_F(KeyBindings, TheCaptureBindsTheNextKeyNewlyDown) {
  Poll({68});  // D held before the capture starts: it is not the one pressed for it
  StartKeyCapture(E(), kActionLeft);
  Poll({68});
  EXPECT_EQ(RunKeyCapture(E()), 0);
  // Keys with a meaning of their own are passed over; Shift comes as its common code.
  Poll({68, 27, 114, 113});
  EXPECT_EQ(RunKeyCapture(E()), 0);
  Poll({68, 16, 0xA0});
  EXPECT_EQ(RunKeyCapture(E()), 1);
  EXPECT_EQ(BoundKey(E(), kActionLeft), 16);
  EXPECT_EQ(KeyCaptureAction(E()), -1);

  // A key another action has swaps: that action gets the old key.
  StartKeyCapture(E(), kActionPause);
  Poll({});
  Poll({39});
  EXPECT_EQ(RunKeyCapture(E()), 1);
  EXPECT_EQ(BoundKey(E(), kActionPause), 39);
  EXPECT_EQ(BoundKey(E(), kActionRight), 13);
  EXPECT_EQ(BoundKey(E(), kActionLeft), 16);
}

TEST_F(KeyBindings, ActionsFollowTheirBoundKeys) {
  E().keyBindings[kActionPause] = 80;  // P
  E().gamemode = 0;
  Poll({13});
  E().frameCount64 = 0;
  EXPECT_FALSE(ActionKeyPressed(E(), kActionPause));
  Poll({80});
  EXPECT_TRUE(ActionKeyPressed(E(), kActionPause));
  EXPECT_TRUE(ActionKeyDown(E(), kActionPause));
  Poll({80});
  EXPECT_FALSE(ActionKeyPressed(E(), kActionPause)) << "once per press";
  EXPECT_TRUE(ActionKeyDown(E(), kActionPause));
  E().keyBindings[kActionScreenshot] = 0;
  E().keys[0] = 0x80;
  EXPECT_FALSE(ActionKeyDown(E(), kActionScreenshot)) << "no key bound, nothing down";
}

// The serve asks the binding too: a key chosen for it serves, Space then does not.
TEST_F(KeyBindings, TheServeFollowsItsKey) {
  Poll({32});
  EXPECT_TRUE(ServeKeyPressed(E()));
  E().keyBindings[kActionServe] = 83;  // S
  Poll({});
  Poll({32});
  EXPECT_FALSE(ServeKeyPressed(E()));
  Poll({83});
  EXPECT_TRUE(ServeKeyPressed(E()));
}

// The list over 800 x 600 units: six rows of 40, the key buttons on the right half.
TEST_F(KeyBindings, TheListStartsAndStopsTheCapture) {
  AddTexture("pann");
  const char* name = "Keybindings;";
  auto frame = [&](int32_t x, int32_t y, int32_t button) {
    E().frameCount64 += 1;
    E().queues.textCount = 0;
    SetPointer(x, y, button);
    ASSERT_EQ(DrawSpecialPanel(E(), 0, 0, 800, 240, name), 1);
  };
  frame(0, 0, 0);
  EXPECT_NE(QueuedTexts().find("Paddle left|Left|Paddle right|Right|Pause|Enter|Serve|Space|Screenshot|none|"
                               "Full screen|F11"),
            std::string::npos)
      << QueuedTexts();
  frame(600, 100, 1);  // the Pause row's button
  EXPECT_EQ(KeyCaptureAction(E()), kActionPause);
  frame(0, 0, 0);
  EXPECT_NE(QueuedTexts().find("Pause|press a key..."), std::string::npos) << QueuedTexts();
  frame(600, 100, 1);
  EXPECT_EQ(KeyCaptureAction(E()), -1) << "a second click stops waiting";

  frame(600, 100, 1);
  Poll({80});
  frame(0, 0, 0);
  EXPECT_EQ(BoundKey(E(), kActionPause), 80);
  EXPECT_NE(QueuedTexts().find("Pause|P|"), std::string::npos) << QueuedTexts();

  frame(600, 20, 1);
  EXPECT_EQ(KeyCaptureAction(E()), kActionLeft);
  E().frameCount64 += 5;  // the screen away for a while
  Poll({});
  Poll({81});
  frame(0, 0, 0);
  EXPECT_EQ(KeyCaptureAction(E()), -1);
  EXPECT_EQ(BoundKey(E(), kActionLeft), 37) << "a key pressed while the screen was away binds nothing";
}
}  // namespace
