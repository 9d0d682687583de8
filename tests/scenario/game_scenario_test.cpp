// A small board set played headless at 60 frames per second with scripted mouse motion:
// blocks are destroyed and scored, a lost ball is set up again for a life, the next board
// starts through "reload.", the set ends with "Finnish", and the theme enters the score
// with "AddHS.", which reaches Highscore.txt at exit.
//
// The data (tests/data/game): a theme whose hidden panels start play once and, when the
// game is over, send "AddHS." and leave play; a name box that the input types "ace" into;
// templates for the built-in kinds (their meshes are absent, which headless does not
// mind); two boards with walls around, a killer row, a paddle of 28 pieces that leaves a
// gap, a ball, a few blocks, hard walls and a hard block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/test_support.h"

namespace {
std::string CopyGameData(const char* prefix) {
  std::string dir = MakeTempFolder(prefix);
  std::string copy = "cp -r " + std::string(PELLIX_SOURCE_DIR) + "/tests/data/game/. " + dir;
  EXPECT_EQ(std::system(copy.c_str()), 0);
  return dir;
}

// Play is chaotic: the seed is one whose game tells the whole story (a ball lost on the
// first board within 3000 frames, both boards and the set finished within 7200) with the
// start-up as it is, loading screens included.
void Play(const std::string& dir, int32_t frames) {
  std::string out;
  ASSERT_EQ(
      RunPellixBinary("--headless --data " + dir + " --frames " + std::to_string(frames) +
                          " --fps 60 --seed 275 --input " + dir + "/input.txt --state " + dir + "/state.json",
                      &out),
      0)
      << out;
}

int32_t CountOf(const std::string& text, const std::string& what) {
  int32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GameScenario, BlocksAreScoredAndALostBallCostsALife) {
  std::string dir = CopyGameData("game-scenario");
  Play(dir, 3000);
  std::string log = ReadFile(dir + "/Log.txt");
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  const nlohmann::json& vars = state["vars"];

  EXPECT_NE(log.find("Message 'rscore;' processed\nMessage 'reload;' processed\n"
                     "Boardset[0]'Game test' Board[0]'One' Loaded"),
            std::string::npos);
  EXPECT_EQ(vars["Gamemode"], 1);
  EXPECT_EQ(vars["in_board"], 0);

  // Blocks were destroyed: their Objects run as (or have run) explosions, their cells
  // are empty, and each was worth 10 points (bonuses add or take 10). A falling killer
  // bonus removes blocks without an explosion: their slots are no longer live.
  int32_t destroyed = 0, removed = 0;
  for (const nlohmann::json& o : state["objects"]) {
    if (o["name"] != "Block") continue;
    if (o["act"] == "part;") ++destroyed;
    bool live = false;
    for (const nlohmann::json& slot : state["eobj"])
      if (slot["i"] == o["link"] && slot["used"] == 1) live = true;
    if (o["act"] != "part;" && !live) ++removed;
  }
  int32_t standing = 0;
  for (const nlohmann::json& cell : state["grid"]) standing += cell["type"] == 2 ? 1 : 0;
  EXPECT_GE(destroyed, 1);
  EXPECT_EQ(standing + destroyed + removed, 7);
  EXPECT_GT(vars["Score"].get<int>(), 0);
  EXPECT_EQ(vars["Score"].get<int>() % 10, 0);

  // The ball fell through the gap: "addball." took a life and set the ball up again in
  // a live slot at its board position.
  int32_t lost = CountOf(log, "Message 'addball;' processed...");
  EXPECT_GE(lost, 1);
  EXPECT_EQ(vars["Lives"].get<int>(), 9 - lost);
  bool ballInPlay = false;
  for (const nlohmann::json& o : state["objects"]) {
    if (o["origact"] != "Ball;") continue;
    for (const nlohmann::json& slot : state["eobj"])
      if (slot["i"] == o["link"] && slot["used"] == 1 && slot["name"] == "Ball") ballInPlay = true;
  }
  EXPECT_TRUE(ballInPlay);
  ASSERT_TRUE(state.contains("bonuses"));
  EXPECT_EQ(state["strings"]["HSName"], "ace");
}

TEST(GameScenario, TheSetIsFinishedAndTheScoreIsKept) {
  std::string dir = CopyGameData("game-scenario");
  Play(dir, 7200);
  std::string log = ReadFile(dir + "/Log.txt");
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  const nlohmann::json& vars = state["vars"];

  // In order: the first board, a lost ball, the second board started by "reload.", the
  // end of the set, the score entered, the file written at exit.
  size_t one = log.find("Boardset[0]'Game test' Board[0]'One' Loaded");
  size_t lost = log.find("Message 'addball;' processed...", one);
  size_t two = log.find("Message 'reload;' processed\nBoardset[0]'Game test' Board[1]'Two' Loaded", lost);
  size_t finished = log.find("Message 'reload;' processed\nMessage[0] Created \"Finnish\"", two);
  size_t entered = log.find("Message 'AddHS;' processed", finished);
  size_t saved = log.find("Saving Highscore File Done", entered);
  EXPECT_NE(one, std::string::npos);
  EXPECT_NE(lost, std::string::npos);
  EXPECT_NE(two, std::string::npos);
  EXPECT_NE(finished, std::string::npos);
  EXPECT_NE(entered, std::string::npos);
  EXPECT_NE(saved, std::string::npos);
  EXPECT_EQ(CountOf(log, "Message 'AddHS;' processed"), 1);

  bool finnishShown = false;
  for (const nlohmann::json& m : state["messages"]) finnishShown |= m["text"] == "Finnish";
  EXPECT_TRUE(finnishShown);
  EXPECT_EQ(vars["Gamemode"], 0);  // the theme left play
  EXPECT_EQ(vars["in_pan"], 3);

  int32_t score = vars["Score"].get<int>();
  EXPECT_GT(score, 500);  // the finished set's 500 and what the boards left
  const nlohmann::json& table = state["boardsets"][0]["highscores"];
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0]["name"], "ace");
  EXPECT_EQ(table[0]["score"], score);
  EXPECT_EQ(ReadFile(dir + "/Highscore.txt"),
            "Highscore file\nsetboardset`Game test,\nhighscore`ace," + std::to_string(score) + ",\n");
}
}  // namespace
