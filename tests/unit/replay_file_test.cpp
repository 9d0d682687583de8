// The replay text: frame lines read and written back, refused lines, escaped texts, and
// the state lines putting back what they took.
#include "program/replay_file.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/message_boxes.h"
#include "program/replay_state.h"
#include "test_support.h"

namespace {
// Round trips and refusals pin down the text form of a replay. Frame lines go through
// ParseFrameLine into a ReplayFrame and come out again through AppendFrameLine, whose text Written
// collects. State lines run from a filled engine through AppendReplayState, then through
// NextReplayLine and ApplyReplayStateLine into a freshly reset one. The engine behind TheEngine()
// is shared, so a test that changes it calls StartCleanEngine first. The tables that only ask
// whether a state line is accepted pass null for the engine and the devices.
std::string Written(const ReplayFrame& frame) {
  char buffer[1024];
  TextBuilder t = MakeTextBuilder(buffer, sizeof(buffer));
  AppendFrameLine(&t, frame);
  return std::string(buffer, t.length);
}

// The comparison is of text, so each line here must already be in the exact form the writer gives:
// the same spacing, the same order of events and no redundant digits.
TEST(ReplayFile, FrameLinesReadBackAsWritten) {
  for (const char* line :
       {"-", "16667012", "3,-2,0", "16665890 move 3 -1", "- mouse 640 480 pause", "16 escape key 27 down",
        "10 button 1 down key 13 down key 13 up move -1000000 1000000"}) {
    // A fresh frame for each line, so that no reading or event of the line before can show up in
    // the text written back.
    ReplayFrame frame{};
    const char* reason = "";
    ASSERT_EQ(ParseFrameLine(line, &frame, &reason), 1) << line << ": " << reason;
    EXPECT_EQ(Written(frame), std::string(line) + "\n");
  }
}

// Several rows sit just past a limit: key 256 after 255, button 4 after 3. An empty reading
// between commas counts as bad, and so does a list of nine.
TEST(ReplayFile, BadFrameLinesAreRefusedWithAReason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"", "bad clock readings"},
      {"x", "bad clock readings"},
      {"1,,2", "bad clock readings"},
      {"1,2,3,4,5,6,7,8,9", "bad clock readings"},
      {"12 move 3", "want two integers"},
      {"12 mouse 1 2000000", "want two integers"},
      {"12 key 256 down", "want a key code 0..255 and down or up"},
      {"12 key 13 sideways", "want a key code 0..255 and down or up"},
      {"12 button 4 up", "want a button 0..3 and down or up"},
      {"12 fly 3 4", "unknown event"},
  };
  for (const auto& c : cases) {
    ReplayFrame frame{};
    const char* reason = "";
    EXPECT_EQ(ParseFrameLine(c.line, &frame, &reason), 0) << c.line;
    EXPECT_STREQ(reason, c.reason) << c.line;
  }
}

TEST(ReplayFile, TextsKeepToTheirLineAndComeBackWhole) {
  const char text[] = "a line\nanother\twith \\ and \x01\x7f and more";
  char buffer[256], back[256];
  // One byte is held back from the builder, so the terminator written at t.length below stays
  // inside the buffer even when the text fills it.
  TextBuilder t = MakeTextBuilder(buffer, sizeof(buffer) - 1);
  AppendEscaped(&t, text, sizeof(text));
  buffer[t.length] = '\0';
  EXPECT_EQ(std::string(buffer).find('\n'), std::string::npos);
  ASSERT_EQ(UnescapeReplayText(buffer, back, sizeof(back)), 1);
  EXPECT_STREQ(back, text);
  // In turn: an unknown escape letter, a backslash with nothing after it, a single hex digit, a
  // zero byte (which would end the C string early) and digits that are not hex.
  for (const char* bad : {"\\q", "ends with \\", "\\x4", "\\x00", "\\xzz"})
    EXPECT_EQ(UnescapeReplayText(bad, back, sizeof(back)), 0) << bad;
}

// A whole replay is read, or refused whole with the line that breaks it. A replay copied
// through a system that ends lines with CR LF reads as it was written.
TEST(ReplayFile, AWholeReplayIsReadOrRefusedAtItsBrokenLine) {
  const std::string header = "pellix replay 1\nversion 1.0.0\nboardset Classic\nboardhash 3f9a0c\n";
  const std::string frames = "frames\n16667012 move 3 -1\n- key 13 down\nend of replay\n";
  auto crlf = [](std::string text) {
    // After the replacement, at points to the CR and at + 2 to the first character behind the LF.
    // A search from at + 1 would find the same LF again and never end.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      text.replace(at, 1, "\r\n");
    return text;
  };
  const struct {
    std::string text;
    const char* error;  // "": read
  } cases[] = {
      {header + "frames 2\nstate score 10\n" + frames, ""},
      {crlf(header + "frames 2\nstate score 10\n" + frames), ""},
      {header + "frames 3\n" + frames, "line 9: the frame count differs from the header's"},
      {header + "frames 1\n" + frames, "line 9: the frame count differs from the header's"},
      {header + frames, "line 4: the header lacks its version, board set, board hash or frame count"},
      {header + "frames 2\n" + frames.substr(0, frames.size() - 14), "line 9: the replay ends early"},
      {"pellix replay 2\n" + header.substr(16) + "frames 2\n" + frames, "not a Pellix replay"},
  };
  for (const auto& c : cases) {
    ReplayText replay;
    // Starts empty because the rows that succeed expect it to be still empty after the call.
    char error[160] = "";
    EXPECT_EQ(ParseReplayText(c.text.data(), c.text.size(), &replay, error, sizeof(error)),
              c.error[0] ? 0 : 1)
        << c.text;
    EXPECT_STREQ(error, c.error) << c.text;
    if (c.error[0] == '\0') {
      EXPECT_EQ(replay.header.frames, 2);
      EXPECT_STREQ(replay.header.boardset, "Classic");
      // The hash stands in the text as hex digits without a prefix.
      EXPECT_EQ(replay.header.boardHash, 0x3f9a0cu);
    }
  }
}

// Every state line puts back exactly what it took: written again, the state is the same.
TEST(ReplayFile, StateLinesPutBackWhatTheyTook) {
  StartCleanEngine();
  Engine& e = TheEngine();
  e.score = 1234;
  e.lives = -1;
  e.boardTime = 12.3456789f;
  e.camera.a = 1.5707964f;
  // Too large for 32 bits, like timer.now below: a reader that cut either to 32 bits would put
  // back 0.
  e.frameCount64 = 1ull << 40;
  e.randState = 0xDEADBEEF;
  e.timer.now = 1ll << 50;
  e.keys[13] = 0x80;
  e.mouse.speed = 0.75f;
  e.keyBindings[kActionLeft] = 65;
  e.frameArena = 1;  // the arena's eye is the view the pointer is projected through
  e.mouse.state.buttons[1] = 0x80;
  e.world.bonuses[3] = Bonus{1.5f, 2, 3, -0.25f, 0.125f, 4, 2};
  e.world.bonusCounter = 7;
  e.sounds.asked[3] = 5;
  e.sounds.startsFrame = 99;
  // The newlines must be escaped, since a raw one would split the state line in two; the tab and
  // the backslash have to survive the same way.
  CopyField(e.ListLog, "\nStarting\n a line with a tab\t and a back\\slash");
  CopyField(e.MessageQueue, "reload.addball.");
  CreateMessage(e, 3, "First Steps");
  e.themes[0].panels[4].open = 1;
  const RectF home{1, 0, 3.5f, 10};  // the theme's, in both runs
  e.themes[0].panels[4].home = home;
  // Left and right equal those of home because a panel line does not restore its sides; only the
  // top 2 and the bottom 4 have to come from the text.
  e.themes[0].panels[4].cur = RectF{1, 2, 3.5f, 4};
  e.themes[0].panels[4].widgets[2].value = 17;
  ReplayDevices devices{};
  devices.keys[32] = 0x80;
  devices.buttons[0] = 0x80;
  devices.counter = 123456789;

  // Static, to keep 256 KB off the stack.
  static char first[128 * 1024], second[128 * 1024];
  TextBuilder a = MakeTextBuilder(first, sizeof(first));
  AppendReplayState(&a, e, devices);
  // Checked before the texts are compared: two texts cut off at the same byte would be equal and
  // hide the loss.
  ASSERT_FALSE(a.overflowed);
  const std::string written(first, a.length);

  StartCleanEngine();
  // The state lines do not carry home, and the panel's sides are taken from it, so it has to be in
  // place before the panel line is applied.
  TheEngine().themes[0].panels[4].home = home;
  ReplayDevices back{};
  size_t pos = 0;
  char line[kMaxReplayLine];
  while (NextReplayLine(first, a.length, &pos, line, sizeof(line))) {
    const char* reason = "";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    ASSERT_EQ(std::string(line).rfind("state ", 0), 0u) << line;
    // The 6 skips "state ", as the function wants the line from the variable's name on.
    ASSERT_EQ(ApplyReplayStateLine(line + 6, &TheEngine(), &back, &reason), 1) << line << ": " << reason;
  }
  TextBuilder b = MakeTextBuilder(second, sizeof(second));
  AppendReplayState(&b, TheEngine(), back);
  EXPECT_EQ(written, std::string(second, b.length));
  // Equal texts would also result from a value missing in both, so a few are looked up in the
  // engine and devices themselves.
  EXPECT_EQ(TheEngine().world.bonuses[3].vz, 0.125f);
  EXPECT_EQ(back.counter, 123456789);
  EXPECT_EQ(TheEngine().keyBindings[kActionLeft], 65);
  EXPECT_EQ(TheEngine().frameArena, 1);
}

// A panel's sides never move in a game: a replay recorded before the theme moved the
// panel sideways shows it where the theme has it now, at the height the replay gives.
TEST(ReplayFile, APanelTakesItsSidesFromTheTheme) {
  StartCleanEngine();
  Panel& p = TheEngine().themes[0].panels[13];
  p.home = RectF{570, 562, 615, 600};
  // Panel number, open flag, then left, top, right and bottom. Left 610 and right 655 give way to
  // the theme's 570 and 615, while top 580 and bottom 600 are kept.
  std::string line = "panel 13 1 610 580 655 600";
  // The line ends with one value for each widget.
  for (int32_t w = 0; w < kMaxWidgets; ++w) line += " 0";
  const char* reason = "";
  ASSERT_EQ(ApplyReplayStateLine(line.c_str(), &TheEngine(), nullptr, &reason), 1) << reason;
  EXPECT_EQ(p.open, 1);
  EXPECT_EQ(p.cur.left, 570.0f);
  EXPECT_EQ(p.cur.top, 580.0f);
  EXPECT_EQ(p.cur.right, 615.0f);
  EXPECT_EQ(p.cur.bottom, 600.0f);
}

// A state line gives only a value the game itself can reach: any a script may set, but
// the engine's own flags, counts, indexes and clock readings within their ranges.
TEST(ReplayFile, StateLinesKeepToWhatTheGameReaches) {
  // Pairs of rows mark the last value taken and the first refused: theme 9 and 10, button state 3
  // and 4, the last number of a bonus 59 and 60, and timer.now at 2^62 - 1 and 2^62. The score
  // takes both ends of the 32-bit range.
  const struct {
    const char* line;
    int32_t taken;
  } cases[] = {
      {"score 2147483647", 1},
      {"score -2147483648", 1},
      {"quality 2147483647", 1},
      {"paused 1", 1},
      {"paused 2", 0},
      {"aQuality 255", 0},
      {"currentTheme 9", 1},
      {"currentTheme 10", 0},
      {"currentTheme -1", 0},
      {"inBoard 0", 1},
      {"inBoard -1", 0},
      {"frameCounter -1", 0},
      {"bonusCounter -2147483648", 0},
      {"loopCount -1", 0},
      {"buttonState 3", 1},
      {"buttonState 4", 0},
      {"selectedObject 9000", 1},
      {"selectedObject -1", 0},
      {"previewSlot 1000", 0},
      {"timer.started 2", 0},
      {"timer.now 4611686018427387903", 1},
      {"timer.now 4611686018427387904", 0},
      {"timer.last -1", 0},
      {"timer.frequency -1000", 0},
      {"counter 0", 1},
      {"counter -1", 0},
      {"counter 9223372036854775807", 0},
      {"bonus 1 0 0 0 0 0 6 59", 1},
      {"bonus 1 0 0 0 0 0 6 60", 0},
      {"bonus 1 0 0 0 0 0 8 0", 0},
      {"bonus 1 0 0 0 0 0 -1 0", 0},
      {"bonus 1 0 0 0 0 0 1 -1", 0},
  };
  for (const auto& c : cases) {
    const char* reason = "";
    EXPECT_EQ(ApplyReplayStateLine(c.line, nullptr, nullptr, &reason), c.taken) << c.line;
  }
  const char* reason = "";
  // The table has already shown that this line is refused; here only the wording of the reason
  // matters.
  ApplyReplayStateLine("frameCounter -1", nullptr, nullptr, &reason);
  EXPECT_STREQ(reason, "a state value the game cannot reach");
}

// The lines fail for different causes, among them an unknown name, a word for a number, a value
// too many or too few, a number too large for a byte, a negative one for an unsigned field, key
// code 300 and a broken escape.
TEST(ReplayFile, BadStateLinesAreRefused) {
  for (const char* line :
       {"nosuch 1", "score x", "score 1 2", "paused 256", "randState -1", "message 20 0 0 0 0 text",
        "panel 3 1 0 0 0", "keys current 300=128", "keys other 1=1", "text.hsName bad\\q", "bonus 1 2 3"}) {
    const char* reason = "";
    EXPECT_EQ(ApplyReplayStateLine(line, nullptr, nullptr, &reason), 0) << line;
  }
}
}  // namespace
