// The keyboard poll: key states, F3, Escape and the key token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_support.h"
#include "platform/message_queue.h"
#include "render/keyboard.h"

namespace {
// Sets which keys are down with SetFakeKeys, runs PollKeyboard and checks what the poll leaves
// behind: the key arrays, the key token, the info panel flag and the posted message. The fake keys
// stay down until they are set again, so polling twice plays a held key and an empty set plays its
// release. The engine is shared state, so the fixture starts it afresh before each test.
Engine& E() { return TheEngine(); }

struct Keyboard : ::testing::Test {
  void SetUp() override { StartGuiEngine(); }
};

constexpr int32_t kShift = 16, kA = 65, kB = 66, kF3 = 114;

// A poll gives at most one token, that of the first table key found down, and none if that key
// also gave the last token. With A and B down the search stops at A, so B pressed while A is held
// stays silent until A goes up. Shift added to a held A gives no "A": the key is compared, not its
// text.
TEST_F(Keyboard, TokensFollowTheTableOrderAndComeOncePerPress) {
  struct Step {
    std::vector<int32_t> down;
    const char* token;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"A while B held", {{{kB}, "b"}, {{kA, kB}, "a"}, {{kA, kB}, ""}, {{}, ""}}},
      // Releasing A while B is still held gives B once more: it differs from the last token.
      {"A released, B held", {{{kB}, "b"}, {{kA, kB}, "a"}, {{kB}, "b"}}},
      {"B while A held", {{{kA}, "a"}, {{kA, kB}, ""}, {{kB}, "b"}}},
      {"held key", {{{kA}, "a"}, {{kA}, ""}, {{kA}, ""}, {{}, ""}, {{kA}, "a"}}},
      {"Shift changes nothing while held", {{{kA}, "a"}, {{kA, kShift}, ""}, {{kA}, ""}}},
      {"Shift + 6", {{{kShift, 54}, "^"}}},
      {"Shift + A", {{{kShift, kA}, "A"}}},
      {"Backspace", {{{8}, "^"}}},
      {"Enter, Tab, Space", {{{13}, "\n"}, {{9}, "\t"}, {{32}, " "}}},
      {"Shift + quote, backslash", {{{kShift, 222}, "\""}, {{220}, "\\"}, {{kShift, 220}, "|"}}},
      {"function keys and the rest", {{{123}, "F12"}, {{139}, "139"}, {{110}, "."}, {{46}, "del"}}},
      {"digits before letters", {{{kA, 48}, "0"}}},
      {"keys outside the table", {{{37, 38, 96, 17, 18}, ""}}},
      {"Shift + F1 has no shifted text", {{{kShift, 112}, "F1"}}},
  };
  for (const Case& c : cases) {
    // The last token outlives a poll: "held key" ends on "a", and without a fresh engine the next
    // case would get "" for its first A.
    StartGuiEngine();
    int step = 0;
    for (const Step& s : c.steps) {
      SetFakeKeys(s.down);
      PollKeyboard(E());
      EXPECT_EQ(std::string(E().keyToken), s.token) << c.name << ", step " << step;
      ++step;
    }
  }
}

TEST_F(Keyboard, PreviousStateIsTheCurrentOneOfTheFrameBefore) {
  SetFakeKeys({13});
  PollKeyboard(E());
  EXPECT_EQ(E().keys[13], 0x80);
  EXPECT_EQ(E().prevKeys[13], 0);
  SetFakeKeys({});
  PollKeyboard(E());
  EXPECT_EQ(E().keys[13], 0);
  EXPECT_EQ(E().prevKeys[13], 0x80);
}

TEST_F(Keyboard, F3TogglesTheInfoPanelOncePerPress) {
  E().listLogWindow = RectF{20, 40, 790, 390};
  SetFakeKeys({kF3});
  PollKeyboard(E());
  EXPECT_EQ(E().infoPanelShown, 1);
  EXPECT_STREQ(E().keyToken, "F3");
  PollKeyboard(E());
  PollKeyboard(E());
  EXPECT_EQ(E().infoPanelShown, 1);
  // Toggling on all three polls would also leave the flag at 1, so it is the right edge, still
  // 790, that shows the panel was not closed in between.
  EXPECT_FLOAT_EQ(E().listLogWindow.right, 790.0f);
  SetFakeKeys({});
  PollKeyboard(E());
  SetFakeKeys({kF3});
  PollKeyboard(E());
  EXPECT_EQ(E().infoPanelShown, 0);
  EXPECT_FLOAT_EQ(E().listLogWindow.right, 0.0f);  // closing hides the list-log window
}

TEST_F(Keyboard, EscapePostsTheQuitMessage) {
  PlatformMessage m{};
  SetFakeKeys({});
  PollKeyboard(E());
  EXPECT_EQ(PopPostedMessage(&m), 0);
  SetFakeKeys({27});
  PollKeyboard(E());
  ASSERT_EQ(PopPostedMessage(&m), 1);
  EXPECT_EQ(m.kind, kMsgQuit);
  EXPECT_EQ(m.exitCode, 0);
  // With ConfirmQuit the game frame asks first: the poll posts nothing.
  E().confirmQuit = 1;
  // Escape is still down from the poll above; letting it go makes the next one a new press.
  SetFakeKeys({});
  PollKeyboard(E());
  SetFakeKeys({27});
  PollKeyboard(E());
  EXPECT_EQ(PopPostedMessage(&m), 0);
}
}  // namespace
