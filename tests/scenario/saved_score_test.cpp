// A score saved from the shipped theme's game-over screen is in Highscore.txt when the
// game ends right afterwards. The game takes its messages only in play, and the game-over
// screen is not play: the theme's Save Score goes through one play frame before it shows
// the high scores, so "AddHS." is taken at once and not left waiting for the next game
// (which a player who quits never starts).
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/test_support.h"

namespace {
// GUI units to the device pixels of the shipped 1024 x 768 window.
std::string At(int gx, int gy) {
  return std::to_string(gx * 1023 / 800) + " " + std::to_string(gy * 767 / 600);
}

std::string Click(int frame, int gx, int gy) {
  return std::to_string(frame) + " mouse " + At(gx, gy) + "\n" + std::to_string(frame + 2) +
         " button 0 down\n" + std::to_string(frame + 5) + " button 0 up\n";
}

TEST(SavedScore, SaveScoreOnTheGameOverScreenReachesTheFileAtOnce) {
  const std::string dir = MakeTempFolder("saved-score");
  CopyShippedContent(dir);
  // New Game, then the paddle pushed against the right wall until every ball is lost;
  // Space serves each new ball.
  std::string input = Click(130, 400, 270);
  for (int f = 140; f < 3000; f += 10) input += std::to_string(f) + " move 400 0\n";
  for (int f = 200; f < 2900; f += 100)
    input += std::to_string(f) + " key 32 down\n" + std::to_string(f + 2) + " key 32 up\n";
  // The name box, "ace", Save Score; the run ends 200 frames later, as Escape would.
  input += Click(3000, 400, 307);
  input +=
      "3100 key 65 down\n3102 key 65 up\n3105 key 67 down\n3107 key 67 up\n"
      "3110 key 69 down\n3112 key 69 up\n";
  input += Click(3150, 305, 400);
  WriteFile(dir + "/input.txt", input);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --fps 60 --frames 3350 --input " + dir +
                                "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;

  nlohmann::json s = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  ASSERT_EQ(s["vars"]["in_pan"], 4) << "the high scores are not showing";
  EXPECT_EQ(s["vars"]["Gamemode"], 0);
  EXPECT_EQ(s["strings"]["HSName"], "ace");
  const int score = s["vars"]["Score"];
  ASSERT_GT(score, 0) << "no block was hit before the game was lost";
  EXPECT_EQ(ReadFile(dir + "/Highscore.txt"),
            "Highscore file\nsetboardset`Tutorial,\nhighscore`ace," + std::to_string(score) +
                ",\nsetboardset`Classic,\nsetboardset`Arena,\n"
                "setboardset`Glacier,\nsetboardset`Volcano,\nsetboardset`Nebula,\n");
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("Message 'AddHS;' processed"), std::string::npos);
}
}  // namespace
