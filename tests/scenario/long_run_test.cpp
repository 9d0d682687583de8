// A long seeded run over the shipped content gives the recorded Log.txt and state, byte
// for byte. The input (tests/data/long_run/input.txt, written by
// `tools/make_soak_input.py 3 30000`) plays games from the menus and the board-set
// screen, works in the editor (placing, painting, a rubber band, saving, testing the
// board), types names into the game-over box and opens the info panel, so the run
// crosses every pass of the game frame many times.
//
// The recording is the game's behaviour as it stood when it was made: a change that
// means to alter what the run logs or leaves (new content, a new log line) records it
// again with PELLIX_RECORD_LONG_RUN=1, which writes the two files into tests/data/long_run
// and skips the comparison; read the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../unit/test_support.h"

namespace {
constexpr int32_t kFrames = 30000;
constexpr int32_t kSeed = 3;

std::string FixturePath(const char* name) {
  return std::string(PELLIX_SOURCE_DIR) + "/tests/data/long_run/" + name;
}

// The run in a fresh copy of the shipped content; the folder it ran in.
std::string RunLong() {
  const std::string dir = MakeTempFolder("long-run");
  std::filesystem::copy(std::string(PELLIX_SOURCE_DIR) + "/assets", dir + "/data",
                        std::filesystem::copy_options::recursive);
  std::string out;
  const int status = RunPellixBinary("--headless --data " + dir + "/data --fps 60 --frames " +
                                         std::to_string(kFrames) + " --seed " + std::to_string(kSeed) +
                                         " --input " + FixturePath("input.txt") + " --state " + dir +
                                         "/state.json",
                                     &out);
  EXPECT_EQ(status, 0) << out;
  return dir;
}

// Where two texts part: the line, and a few characters of each from there (the state is
// one long line).
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const size_t line = static_cast<size_t>(std::count(expected.begin(), expected.begin() + at, '\n')) + 1;
  const size_t from = at < 40 ? 0 : at - 40;
  return "line " + std::to_string(line) + ": expected \"" + expected.substr(from, 80) + "\", got \"" +
         actual.substr(from, 80) + "\"";
}

TEST(LongRun, TheSeededRunGivesTheRecordedLogAndState) {
  const std::string dir = RunLong();
  const std::string log = ReadFile(dir + "/data/Log.txt");
  const std::string state = ReadFile(dir + "/state.json");
  ASSERT_FALSE(log.empty());
  ASSERT_FALSE(state.empty());
  const char* record = std::getenv("PELLIX_RECORD_LONG_RUN");
  if (record && std::string(record) == "1") {
    WriteFile(FixturePath("Log.txt"), log);
    WriteFile(FixturePath("state.json"), state);
    GTEST_SKIP() << "recorded tests/data/long_run/Log.txt and state.json";
  }
  // The run does what it is meant to cover.
  for (const char* line : {"Boardset[0]'Tutorial' Board[0]'First Steps' Loaded\n", "Message 'addball;' processed",
                           "Loaded for Editing", "Saving Boardset[", "Message 'techeck.' processed",
                           "Message 'AddHS;' processed"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  const std::string expectedLog = ReadFile(FixturePath("Log.txt"));
  const std::string expectedState = ReadFile(FixturePath("state.json"));
  EXPECT_TRUE(log == expectedLog) << "Log.txt differs from the recording at " << FirstDifference(expectedLog, log);
  EXPECT_TRUE(state == expectedState) << "the state differs from the recording at "
                                      << FirstDifference(expectedState, state);
}

}  // namespace
