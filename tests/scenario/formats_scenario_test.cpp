// The shipped content through the whole start-up: every asset folder loads, the high-score
// file is read after the board sets and rewritten at exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../unit/test_support.h"

namespace {
// Runs the real program headless for one frame on a private copy of the content, then checks what
// it leaves behind: the state dump, the rewritten Highscore.txt and the log. The score file has to
// be planted before the run, because the same path is overwritten at exit.
TEST(FormatsScenario, ShippedContentLoadsAndHighScoresComeBackAtExit) {
  const std::string dir = MakeTempFolder("formats-scenario");
  CopyShippedContent(dir);
  // Tutorial matches a loaded set and Gone matches none, so Ann and Bob must reach the state while
  // Lost may survive only in the file.
  WriteFile(dir + "/Highscore.txt",
            "Highscore file\nsetboardset`Tutorial,\nhighscore`Ann,500,\nhighscore`Bob,200,\n"
            "setboardset`Gone,\nhighscore`Lost,900,\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 1 --state " + dir + "/state.json", &out),
            0)
      << out;

  const std::string state = ReadFile(dir + "/state.json");
  // The state is searched as raw text, so key order and spacing matter, and a change in the number
  // of shipped assets means changing these counts.
  EXPECT_NE(state.find("\"counts\":{\"templates\":19,\"textures\":100,\"meshes\":14}"), std::string::npos)
      << state.substr(state.find("\"counts\""));
  // Board files load in name order: 01-Tutorial.brd takes slot 0.
  EXPECT_NE(state.find("{\"i\":0,\"name\":\"Tutorial\""), std::string::npos);
  EXPECT_NE(state.find("{\"i\":1,\"name\":\"Classic\""), std::string::npos);
  EXPECT_NE(state.find("\"highscores\":[{\"name\":\"Ann\",\"score\":500},{\"name\":\"Bob\",\"score\":200}]"),
            std::string::npos);
  EXPECT_EQ(state.find("Lost"), std::string::npos);

  // Compares the whole file: loaded sets without scores still get their setboardset line, and Gone
  // follows them.
  EXPECT_EQ(
      ReadFile(dir + "/Highscore.txt"),
      "Highscore file\nsetboardset`Tutorial,\nhighscore`Ann,500,\nhighscore`Bob,200,\n"
      "setboardset`Classic,\nsetboardset`Arena,\nsetboardset`Glacier,\nsetboardset`Volcano,\n"
      "setboardset`Nebula,\nsetboardset`Gone,\nhighscore`Lost,900,\n");  // a set not loaded keeps its scores
  const std::string log = ReadFile(dir + "/Log.txt");
  // The leading newline ties each entry to the start of a log line; an entry spanning several
  // lines also requires them to be adjacent.
  const char* order[] = {"\nLoading Textures\nLoading from 'Images\\'",
                         "\nFound 'Images\\gear+08.png' named 'gear' coppied to '",
                         "\nDone Loading Textures\nLoading Objects\nLoading from 'Objects\\'",
                         "\nFound 'Objects\\box.x'...",
                         "\nDone Loading Objects\nLoading Boards\nLoading from 'Boards\\'",
                         "\nFound 'Boards\\01-Tutorial.brd' Loading Board Set 'Tutorial'",
                         "\nFound 'Boards\\02-Classic.brd' Loading Board Set 'Classic'",
                         "\nLoading Highscore file Done",
                         "\nSaving Highscore File Done"};
  size_t at = 0;
  for (const char* line : order) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    // A missing line leaves the position alone, so the later entries are still checked from the
    // last match.
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(log.find("Error Loading .x File"), std::string::npos);
}
}  // namespace
