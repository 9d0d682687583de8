// The scripted input file of test runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/message_queue.h"
#include "platform/scripted_input.h"
#include "test_support.h"

namespace {
// An input script is parsed as a whole, and its events are then applied frame by frame to scripted
// devices that the game reads through g_platform. Parse hands over pointer and size, so a zero
// byte inside the text reaches the parser, and it copies out the error text. The order is parse,
// install the scripted input, then apply the frames in turn.
bool Parse(const std::string& text, std::string* error) {
  char buffer[200] = "";
  int32_t ok = ParseInputScript(text.data(), text.size(), buffer, sizeof(buffer));
  *error = buffer;
  return ok == 1;
}

// The runner prints these messages as they are: their words are part of its contract.
TEST(ScriptedInput, BadLinesNameTheirLineNumberAndWhy) {
  // Blank and comment lines count towards the line number. The last text needs its explicit length
  // of 26, because without it the string would end at the zero byte after "1 mouse".
  const struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"0 mouse 1 1\n1 fly 3 4\n", "line 2: unknown event (want mouse, move, button or key)"},
      {"0 pause\n", "line 1: unknown event (want mouse, move, button or key)"},
      {"# only a comment\n\nx mouse 1 1\n", "line 3: bad frame number"},
      {"-1 mouse 1 2\n", "line 1: bad frame number"},
      {"7 # an event is missing\n", "line 1: missing event"},
      {"0 key 300 down\n", "line 1: want a key code 0..255 and down or up"},
      {"0 key 3 down 4\n", "line 1: want a key code 0..255 and down or up"},
      {"0 button 0 sideways\n", "line 1: want a button 0..3 and down or up"},
      {"0 move 1\n", "line 1: want two integers"},
      {"0 mouse 1 2 3\n", "line 1: want two integers"},
      {"0 mouse 1000001 2\n", "line 1: want two integers"},
      {"0 key 1 down up down x\n", "line 1: too many fields"},
      {std::string("0 key 1 down\n1 mouse\0 1 2\n", 26), "line 2: not a text line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ScriptedInput, EventsChangeTheDevicesBeforeTheirFrame) {
  StartCleanEngine();
  std::string error;
  // Frame 2 stands before frame 0 in the text on purpose: events belong to their frame number, not
  // to their place in the file.
  ASSERT_TRUE(
      Parse("# drive the game\n2 move 5 -3\n0 mouse 10 20\n1 button 0 down\n"
            "2 move 1 1\n3 key 27 down\n",
            &error))
      << error;
  InstallScriptedInput(g_platform);
  int32_t x = -1, y = -1;
  EXPECT_EQ(ApplyInputEvents(0, &x, &y), 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  MouseDeviceState state;
  ApplyInputEvents(1, &x, &y);
  g_platform->MouseRead(&state);
  EXPECT_EQ(state.buttons[0], 0x80);
  ApplyInputEvents(2, &x, &y);
  g_platform->MouseRead(&state);
  // Both moves of frame 2 add up before the read: 5 + 1 is 6 and -3 + 1 is -2.
  EXPECT_EQ(state.dx, 6);
  EXPECT_EQ(state.dy, -2);
  g_platform->MouseRead(&state);  // motion is reported once
  EXPECT_EQ(state.dx, 0);
  EXPECT_EQ(state.buttons[0], 0x80);  // buttons stay until changed
  ApplyInputEvents(3, &x, &y);
  uint8_t keys[256];
  g_platform->GetKeyboardState(keys);
  EXPECT_EQ(keys[27], 0x80);
  // A key press shows up twice, in the key state and as a posted message.
  PlatformMessage message;
  ASSERT_EQ(PopPostedMessage(&message), 1);
  EXPECT_EQ(message.kind, kMsgKeyDown);
  EXPECT_EQ(message.key, 27);
}
}  // namespace
