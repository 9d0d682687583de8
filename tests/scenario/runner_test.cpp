// The scenario runner from outside: options, errors, a run on an empty folder, Escape,
// and determinism.
#include <gtest/gtest.h>

#include <string>

#include "../unit/test_support.h"

namespace {
TEST(Runner, AnEmptyFolderRunsAndLogsStartUpInOrder) {
  std::string dir = MakeTempFolder("runner");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 3", &out), 0) << out;
  std::string log = ReadFile(dir + "/Log.txt");
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test: a log with anything before the banner fails.
  ASSERT_EQ(log.rfind("----This is the log file for Tobrask - Pellix----", 0), 0u);
  const char* order[] = {"Creating Window... Done", "Loading Textures", "Loading Boards",
                         "Loading Highscore file", "Entering Message Loop"};
  size_t at = 0;
  for (const char* line : order) {
    // Each search starts where the previous line was found, so a line that appears only earlier in
    // the log counts as missing. That is what checks the order and not just the presence.
    size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
}

TEST(Runner, EscapeEndsTheRunAfterTheCurrentFrame) {
  std::string dir = MakeTempFolder("runner");
  // Key 27 is Escape. No --frames is passed below, so this key press is what has to end the run.
  WriteFile(dir + "/in.txt", "0 key 27 down\n");
  std::string out;
  ASSERT_EQ(
      RunPellixBinary(
          "--headless --data " + dir + " --input " + dir + "/in.txt --state " + dir + "/state.json", &out),
      0)
      << out;
  std::string state = ReadFile(dir + "/state.json");
  // The comma closes the number: without it, a count of 10 or 17 would match as well.
  EXPECT_NE(state.find("\"frameCount64\":1,"), std::string::npos) << state.substr(0, 600);
}

TEST(Runner, BadOptionsAndInputFilesExitWith2AndWriteNothing) {
  std::string dir = MakeTempFolder("runner");
  WriteFile(dir + "/bad.txt", "0 mouse 1 1\n1 fly 3 4\n");
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--frames x", "--frames"},
      {"--no-such-option", "unknown option"},
      {"--input " + dir + "/none.txt", "cannot read"},
      {"--input " + dir + "/bad.txt", "line 2"},
      {"--seed", "needs a value"},
      {"--seed=", "--seed"},
      {"stray-word", "unknown option 'stray-word'"},
      {"--frames=3 --bogus=1", "unknown option '--bogus=1'"},
      {"--date 2027-02-29", "--date: '2027-02-29'"},
      {"--date tomorrow", "--date: 'tomorrow'"},
      {"--frames 2 --state " + dir + "/missing/state.json", "--state: no folder '" + dir + "/missing'"},
  };
  for (const Case& c : cases) {
    std::string out;
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " " + c.args, &out), 2) << c.args;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
  }
  // All cases share one folder, so a log written by any of them would show up here.
  EXPECT_EQ(ReadFile(dir + "/Log.txt"), "");
}

// --name=VALUE is the same as --name VALUE.
TEST(Runner, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  std::string states[2];
  // The path is appended directly, so each form must end in its own separator, a space or an
  // equals sign.
  const char* forms[2] = {"--frames 3 --seed 9 --state ", "--frames=3 --seed=9 --state="};
  for (int i = 0; i < 2; ++i) {
    std::string dir = MakeTempFolder("runner");
    std::string out;
    ASSERT_EQ(RunPellixBinary("--headless --data=" + dir + " " + forms[i] + dir + "/state.json", &out), 0)
        << out;
    states[i] = ReadFile(dir + "/state.json");
    EXPECT_NE(states[i].find("\"frameCount64\":3,"), std::string::npos) << forms[i];
  }
}

TEST(Runner, SameInputSeedAndClockGiveTheSameLog) {
  std::string logs[2];
  for (std::string& log : logs) {
    std::string dir = MakeTempFolder("runner");
    WriteFile(dir + "/in.txt", "0 mouse 100 100\n1 move 5 5\n2 button 0 down\n3 button 0 up\n");
    // Twenty frames run well past the last scripted event, at frame 3.
    ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 20 --fps 60 --seed 7 --input " + dir +
                              "/in.txt"),
              0);
    log = ReadFile(dir + "/Log.txt");
  }
  // Two empty logs would also compare equal, so the comparison needs this first.
  EXPECT_FALSE(logs[0].empty());
  EXPECT_EQ(logs[0], logs[1]);
}
}  // namespace
