// options.txt: the strict reader, the writer (whose file the engine's own reader reads
// too), the start-up read that applies a whole file or nothing, and the keeping of the
// file while the game runs.
#include "content/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "content/engine_file.h"
#include "script/script_variables.h"
#include "test_support.h"

namespace {
struct OptionsFileTest : ::testing::Test {
  std::string folder = MakeTempFolder("options");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    StartGameLog();
    SetOptionsFilePath(TheEngine(), "options.txt");
    TheEngine().saveOptions = 1;
  }
  static std::string Log() { return TheEngine().ListLog; }
  static int32_t Count(const std::string& text, const std::string& what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(OptionsFileTest, OnlyAWholeRightFileIsAccepted) {
  struct Case {
    std::string text;
    const char* reason;  // null: accepted
  } cases[] = {
      {"Header\n`TB10,rest\nrunfunct`Mousespeed=77;EMSpeed=40;,tail\r\nrunfunct`keyleft=65,\n\n", nullptr},
      {"`tb10,", nullptr},
      {"`tb10,\r\n\r\nrunfunct`Mousespeed=77;,\r\n", nullptr},  // saved with CR LF line ends
      {"no backtick at all", "no header"},
      {"`tb11,\nrunfunct`Mousespeed=77;,\n", "not made for"},
      {"`tb10,\nsettings`1,800,600,1,1,5,\n", "line 2: not an option record"},
      {"`tb10,\nrunfunct`Mousespeed=77;\n", "line 2: the record has no end"},
      {"`tb10,\nrunfunct`Speed=3;,\n", "line 2: unknown option 'Speed'"},
      {"`tb10,\nrunfunct`Quality=11;,\n", "line 2: Quality=11 is not a value from 0 to 10"},
      {"`tb10,\nrunfunct`KeyLeft=6x;,\n", "line 2: KeyLeft=6x is not"},
      {"`tb10,\nrunfunct`KeyLeft=;,\n", "line 2: KeyLeft has no value"},
      {"`tb10,\nrunfunct`Mousespeed=7" + std::string(250, '0') + ";,\n", "line 2: a field of 263 characters"},
      {"`tb10,\nrunfunct`EMSpeed=" + std::string(5000, '7') + ";,\n", "line 2: a line of 5019 characters"},
  };
  for (const Case& c : cases) {
    OptionValues values;
    char reason[160] = "";
    const int32_t whole = ParseOptionsText(c.text.data(), c.text.size(), &values, reason, sizeof(reason));
    EXPECT_EQ(whole, c.reason ? 0 : 1) << c.text.substr(0, 60) << " -> " << reason;
    if (c.reason) {
      EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
    }
  }
  OptionValues values;
  char reason[160];
  const std::string good = cases[0].text;
  ASSERT_EQ(ParseOptionsText(good.data(), good.size(), &values, reason, sizeof(reason)), 1);
  int32_t present = 0;
  for (int32_t i = 0; i < EngineFieldCount(kOption); ++i) {
    if (!values.present[i]) continue;
    ++present;
    const std::string name = EngineFieldOf(kOption, i).scriptName;
    EXPECT_EQ(values.value[i], name == "Mousespeed" ? 77 : name == "EMSpeed" ? 40 : 65) << name;
  }
  EXPECT_EQ(present, 3);
}

// What the writer writes, both readers give back: the options reader and the engine's
// own reader of text files (its runfunct records run as scripts).
TEST_F(OptionsFileTest, TheWrittenFileReadsBackThroughBothReaders) {
  const char* set[][2] = {{"Mousespeed", "77"}, {"EMSpeed", "40"},    {"KeyLeft", "65"},
                          {"FullScreen", "1"},  {"WinWidth", "1280"}, {"PadDeadZone", "10"}};
  // Set through script variables, by name, so the names in the file and those scripts use are
  // tested as the same.
  for (auto& s : set) SetScriptValue(TheEngine(), std::stoi(s[1]), s[0]);
  ASSERT_EQ(WriteOptionsFile(TheEngine()), 1);
  const std::string text = ReadFile("options.txt");
  EXPECT_EQ(text.find("Pellix options"), 0u);
  // The tag stands on a line of its own and the Quality record follows directly.
  EXPECT_NE(text.find("\n`tb10,\nrunfunct`Quality="), std::string::npos) << text;

  for (int32_t reader = 0; reader < 2; ++reader) {
    // Without a fresh engine the values set above would still be there and a reader that did
    // nothing would pass. The check for the default 50 below proves the reset.
    StartCleanEngine();
    StartGameLog();
    Engine& e = TheEngine();
    e.saveOptions = 1;
    ASSERT_EQ(GetScriptValue(TheEngine(), "Mousespeed"), 50);
    if (reader == 0)
      ReadOptionsFile(e);
    else
      ReadEngineFile(e, "options.txt");
    for (auto& s : set)
      EXPECT_EQ(GetScriptValue(TheEngine(), s[0]), std::stoi(s[1])) << s[0] << " reader " << reader;
    EXPECT_EQ(e.windowed, 0) << "full screen is the settings' windowed 0";
    // The engine's reader runs the records as scripts, so a name that scripts do not know would
    // show up in the log.
    EXPECT_EQ(Log().find("Unknown script"), std::string::npos) << Log();
  }
}

// Scripts may set values no file may hold (the mouse speed slider goes down to 0, a
// settings line may name any key): the file holds the nearest allowed value, and reads back.
TEST_F(OptionsFileTest, WhatIsWrittenIsAlwaysReadBack) {
  Engine& e = TheEngine();
  // 0 is within the range of EMSpeed and is kept. The three below are outside theirs and are moved
  // to the nearest end: 300 to 255, -5 to 0 and 99999 to 16384.
  SetScriptValue(e, 0, "EMSpeed");
  SetScriptValue(e, 300, "KeyLeft");
  SetScriptValue(e, -5, "Quality");
  SetScriptValue(e, 99999, "WinWidth");
  char text[4096];
  const size_t size = FormatOptionsText(e, text, sizeof(text));
  OptionValues values;
  char reason[160] = "";
  ASSERT_EQ(ParseOptionsText(text, size, &values, reason, sizeof(reason)), 1) << reason;
  const std::string written(text, size);
  for (const char* line : {"runfunct`EMSpeed=0;,", "runfunct`KeyLeft=255;,", "runfunct`Quality=0;,",
                           "runfunct`WinWidth=16384;,"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
}

TEST_F(OptionsFileTest, ABrokenFileIsLoggedOnceAndNothingOfItApplied) {
  WriteFile("options.txt",
            "`tb10,\nrunfunct`Mousespeed=77;,\nrunfunct`KeyLeft=65;,\nrunfunct`Nonsense=1;,\n");
  Engine& e = TheEngine();
  const std::string before = Log();
  ReadOptionsFile(e);
  EXPECT_EQ(e.mousespeed, 50);
  EXPECT_EQ(e.keyBindings[kActionLeft], 37);
  // Values from the refused file must not have been stored for later use either.
  ReapplyOptions(e);
  EXPECT_EQ(e.mousespeed, 50) << "nor later";
  // Compares all that was logged since the start of the read, so a second message from
  // ReapplyOptions would fail here too.
  const std::string added = Log().substr(before.size());
  EXPECT_EQ(added,
            "\nLoading Options 'options.txt'.... Ignored (line 4: unknown option 'Nonsense'), the defaults "
            "hold; kept as 'options.txt.broken'.");
  EXPECT_NE(ReadFile("options.txt.broken").find("Nonsense=1"), std::string::npos) << "the player's text kept";
}

// Something that is no file of options, in its place: ignored at once.
TEST_F(OptionsFileTest, APipeOrAFolderInItsPlaceIsIgnored) {
  Engine& e = TheEngine();
  // Opening a pipe for reading normally waits for a writer, and there is none, so a reader that
  // did so would hang here.
  ASSERT_EQ(mkfifo("options.txt", 0644), 0);
  ReadOptionsFile(e);
  // Succeeds only if the ignored pipe was left under its name and not moved aside like a broken
  // text file.
  ASSERT_EQ(unlink("options.txt"), 0);
  ASSERT_EQ(mkdir("options.txt", 0755), 0);
  ReadOptionsFile(e);
  EXPECT_EQ(Count(Log(), "Loading Options 'options.txt'.... Ignored (not a file), the defaults hold."), 2)
      << Log();
}

TEST_F(OptionsFileTest, WithoutSaveOptionsNoFileIsReadOrWritten) {
  WriteFile("options.txt", "`tb10,\nrunfunct`Mousespeed=77;,\n");
  Engine& e = TheEngine();
  e.saveOptions = 0;
  const std::string before = Log();
  ReadOptionsFile(e);
  StartKeepingOptions(e);
  // A change that would be written if saving were on; the file must still hold 77 at the end.
  e.mousespeed = 60;
  KeepOptions(e);
  EXPECT_EQ(e.mousespeed, 60);
  EXPECT_EQ(Log(), before);
  EXPECT_EQ(ReadFile("options.txt"), "`tb10,\nrunfunct`Mousespeed=77;,\n");
}

// The file follows a change at the end of the frame it happened in, unless the button is
// still held (a slider being dragged) or a key is being chosen; automatic quality's own
// moves are no change of the player's.
TEST_F(OptionsFileTest, AChangedOptionIsWrittenOnceItIsLetGo) {
  Engine& e = TheEngine();
  StartKeepingOptions(e);
  KeepOptions(e);
  EXPECT_EQ(ReadFile("options.txt"), "") << "nothing changed, nothing written";

  // A nonzero button state stands for a button held down.
  e.buttonState = 2;
  e.mousespeed = 70;
  KeepOptions(e);
  EXPECT_EQ(ReadFile("options.txt"), "");
  e.buttonState = 0;
  // Nothing changes between the two calls but the button, so the change put off earlier must still
  // be noticed now.
  KeepOptions(e);
  EXPECT_NE(ReadFile("options.txt").find("runfunct`Mousespeed=70;,"), std::string::npos);

  StartKeyCapture(e, kActionPause);
  e.mousespeed = 71;
  KeepOptions(e);
  EXPECT_EQ(ReadFile("options.txt").find("Mousespeed=71"), std::string::npos);
  // Ending the capture lets the waiting 71 go out with the next call.
  CancelKeyCapture(e);
  KeepOptions(e);
  EXPECT_NE(ReadFile("options.txt").find("runfunct`Mousespeed=71;,"), std::string::npos);

  e.aQuality = 1;
  // Lets the switch itself settle first, so that the next call sees nothing but the move of the
  // quality.
  KeepOptions(e);
  e.quality = 2;
  KeepOptions(e);
  EXPECT_EQ(ReadFile("options.txt").find("Quality=2"), std::string::npos);
  // Once automatic quality is off, the present quality counts as the player's and the 2 is
  // written.
  e.aQuality = 0;
  KeepOptions(e);
  EXPECT_NE(ReadFile("options.txt").find("runfunct`Quality=2;,"), std::string::npos);
}

TEST_F(OptionsFileTest, AFileThatCannotBeWrittenIsLoggedOnce) {
  Engine& e = TheEngine();
  SetOptionsFilePath(TheEngine(), (folder + "/not-a-folder/x/options.txt").c_str());
  WriteFile(folder + "/not-a-folder", "a file where the folder would be");
  StartKeepingOptions(e);
  for (int32_t speed = 60; speed < 63; ++speed) {
    e.mousespeed = speed;
    KeepOptions(e);
  }
  EXPECT_EQ(Count(Log(), "could not be written"), 1) << Log();
  SetOptionsFilePath(TheEngine(), nullptr);
  EXPECT_STREQ(OptionsFilePath(TheEngine()), "options.txt");
}
}  // namespace
