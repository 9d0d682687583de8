// The level designer's guide's example set (docs/example/Boards/Example.brd) loads beside
// the shipped content and plays: both boards with their pieces, New Game starts its first
// board with a paddle, a ball and its blocks in play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../unit/test_support.h"

namespace {
TEST(ExampleSet, TheGuidesExampleSetLoadsAndPlays) {
  const std::string dir = ShippedContentStandingStill("example-set");
  ASSERT_EQ(std::system(("rm " + dir + "/Boards/*").c_str()), 0);
  WriteFile(dir + "/Boards/Example.brd",
            ReadFile(std::string(PELLIX_SOURCE_DIR) + "/docs/example/Boards/Example.brd"));
  WriteFile(dir + "/input.txt", "100 mouse 511 345\n102 button 0 down\n105 button 0 up\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --fps 60 --frames 300 --input " + dir +
                                "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  ASSERT_EQ(state["boardsets"].size(), 1u);
  const nlohmann::json& set = state["boardsets"][0];
  EXPECT_EQ(set["name"], "Example");
  ASSERT_EQ(set["boards"].size(), 2u);
  EXPECT_EQ(set["boards"][0]["name"], "Warm Up");
  EXPECT_EQ(set["boards"][1]["name"], "Walls and Fireworks");
  for (const nlohmann::json& board : set["boards"])
    EXPECT_GT(board["objects"].get<int>(), 60) << board["name"];
  // In play on its first board: the paddle, the ball and the blocks are live pieces.
  EXPECT_EQ(state["vars"]["Gamemode"], 1);
  EXPECT_EQ(state["vars"]["in_board"], 0);
  std::set<std::string> live;
  for (const nlohmann::json& piece : state["eobj"])
    if (piece["used"] == 1) live.insert(piece["name"].get<std::string>());
  for (const char* name : {"Paddle", "Ball", "Block", "RedBlock", "BlueBlock", "Wall", "Killer"})
    EXPECT_TRUE(live.count(name)) << name;
  EXPECT_EQ(ReadFile(dir + "/Log.txt").find("Unknown"), std::string::npos);
}
}  // namespace
