// The play feel on the shipped content, played headless: the serve, a pause that pauses,
// the countdown, a faithful pointer, a paddle that keeps up with it and the Escape
// question. Every scenario runs twice: with the shipped settings, which switch the new
// behaviour on, and with the engine's defaults, which play as the engine always did, but
// for the two mends (the clock stands still while paused, the pointer keeps the part of
// a pixel its motion leaves over).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "script/script_variables.h"

namespace {
using nlohmann::json;

// The play-feel switches at the engine's defaults, after whatever the shipped settings set.
const char* kEngineDefaults = "runfunct`Serve=0;ShowFps=1;ConfirmQuit=0;PaddleFollow=0;CamBound=0;,\n";

// The shipped content in a folder of its own; with optIn false the settings end with the
// engine's defaults for every play-feel switch.
std::string ShippedFolder(bool optIn) {
  std::string dir = MakeTempFolder(optIn ? "feel-shipped" : "feel-defaults");
  CopyShippedContent(dir);
  if (!optIn) WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + kEngineDefaults);
  return dir;
}

struct GameRun {
  int status;
  json state;
  std::string log;
};

// The headless game at 60 frames a second for `frames` game frames with the input.
GameRun Play(bool optIn, const std::string& input, int frames) {
  const std::string dir = ShippedFolder(optIn);
  WriteFile(dir + "/input.txt", input);
  std::string out;
  GameRun run;
  run.status = RunPellixBinary("--headless --data " + dir + " --fps 60 --frames " + std::to_string(frames) +
                                   " --input " + dir + "/input.txt --state " + dir + "/state.json",
                               &out);
  EXPECT_EQ(run.status, 0) << out;
  run.state = json::parse(ReadFile(dir + "/state.json"));
  run.log = ReadFile(dir + "/Log.txt");
  return run;
}

// Device pixels of the 1024 x 768 window for a point in GUI units.
std::string At(int gx, int gy) {
  return std::to_string(gx * 1023 / 800) + " " + std::to_string(gy * 767 / 600);
}
std::string Click(int frame, int gx, int gy) {
  return std::to_string(frame) + " mouse " + At(gx, gy) + "\n" + std::to_string(frame + 1) +
         " button 0 down\n" + std::to_string(frame + 3) + " button 0 up\n";
}
std::string Key(int frame, int key) {
  return std::to_string(frame) + " key " + std::to_string(key) + " down\n" + std::to_string(frame + 2) +
         " key " + std::to_string(key) + " up\n";
}
// New Game in the main menu once it has slid into place: the first board starts at 64.
const std::string kNewGame = Click(60, 400, 270);
constexpr int kSpace = 32, kEnter = 13, kEscape = 27;

const json* BallSlot(const json& state) {
  for (const json& o : state["objects"])
    if (o["name"] == "Ball" && o["link"].get<int>() < 1000)
      for (const json& slot : state["eobj"])
        if (slot["i"] == o["link"]) return &slot;
  return nullptr;
}

int OpenPanel(const json& state, int panel) {
  for (const json& p : state["panels"])
    if (p["i"] == panel) return p["open"];
  return -1;
}

TEST(PlayFeelScenario, TheBallWaitsForTheServeAndAClickServesIt) {
  // Ten seconds after New Game with no input, then a click on the board.
  for (bool optIn : {true, false}) {
    const GameRun waited = Play(optIn, kNewGame, 700);
    const GameRun served = Play(optIn, kNewGame + Click(700, 400, 150), 780);
    // A click where the engine's message box has its X, on the board's first message
    // (shown for three seconds): the shipped box (PlainMessages) holds no buttons, so the
    // click serves and the box stays until its time is up.
    const GameRun closed = Play(optIn, kNewGame + Click(80, 182, 27), 150);
    const json& v = waited.state["vars"];
    ASSERT_EQ(v["Gamemode"], 1) << optIn;
    if (optIn) {
      EXPECT_EQ(v["Serving"], 1);
      EXPECT_EQ(v["Lives"], 4);
      EXPECT_EQ(v["TimeLeft"], 60);
      EXPECT_EQ(waited.state["engine"]["boardTime"], 0.0);
      const json* ball = BallSlot(waited.state);
      ASSERT_NE(ball, nullptr);
      EXPECT_EQ((*ball)["x"], 24.0);  // where the board put it
      EXPECT_EQ((*ball)["z"], 3.0);
      EXPECT_EQ((*ball)["used"], 1);
      EXPECT_EQ(waited.log.find("addball"), std::string::npos);
      EXPECT_EQ(closed.state["vars"]["Serving"], 0);
      EXPECT_GT(closed.state["messages"][0]["timer"].get<double>(), 0.0);
      EXPECT_EQ(served.state["vars"]["Serving"], 0);
      EXPECT_GT(served.state["engine"]["boardTime"].get<double>(), 1.0);
      // The ball left where the board put it (in the arena it is back from the blocks
      // within the second and a third this run gives it).
      const json* moving = BallSlot(served.state);
      ASSERT_NE(moving, nullptr);
      EXPECT_GT(std::hypot((*moving)["x"].get<double>() - 24.0, (*moving)["z"].get<double>() - 3.0), 1.0);
    } else {
      // As before: the ball went at once and, unplayed, was lost within the ten seconds.
      EXPECT_EQ(v["Serving"], 0);
      EXPECT_LT(v["Lives"].get<int>(), 4);
      EXPECT_NE(waited.log.find("Message 'addball;' processed..."), std::string::npos);
      // The board's clock ran from its start: nine seconds and more, unless the unplayed
      // ball caught a next-board bonus, which starts the next board on a clock of its own.
      if (waited.state["vars"]["in_board"] == 0) {
        EXPECT_GT(waited.state["engine"]["boardTime"].get<double>(), 9.0);
      } else {
        EXPECT_NE(waited.log.find("Board[1]'Hard Walls' Loaded"), std::string::npos);
      }
    }
  }
}

TEST(PlayFeelScenario, AfterALostBallTheNewBallWaitsAgain) {
  // Served at once, then the paddle against the right wall: the ball is lost there.
  const std::string input = kNewGame + Key(80, kSpace) + "90 move 1000 0\n";
  for (bool optIn : {true, false}) {
    const GameRun run = Play(optIn, input, 1800);
    const json& v = run.state["vars"];
    ASSERT_NE(run.log.find("Message 'addball;' processed..."), std::string::npos) << optIn;
    if (optIn) {
      EXPECT_EQ(v["Lives"], 3);  // one ball lost, the next never served
      EXPECT_EQ(v["Serving"], 1);
      const json* ball = BallSlot(run.state);
      ASSERT_NE(ball, nullptr);
      EXPECT_EQ((*ball)["x"], 24.0);
      EXPECT_EQ((*ball)["z"], 3.0);
    } else {
      EXPECT_EQ(v["Serving"], 0);
      EXPECT_LT(v["Lives"].get<int>(), 3);  // every new ball went at once and was lost too
    }
  }
}

TEST(PlayFeelScenario, APauseOfTwoMinutesCostsNothing) {
  // Served, played for three seconds (the ball, unplayed, is lost within two: the board's
  // clock then waits for the next serve), then paused with Enter for 120 seconds.
  const std::string input = kNewGame + Key(80, kSpace) + "100 move 30 0\n120 move -30 0\n" + Key(260, kEnter);
  for (bool optIn : {true, false}) {
    const GameRun start = Play(optIn, input, 270);
    const GameRun end = Play(optIn, input, 270 + 120 * 60);
    ASSERT_EQ(start.state["vars"]["paused"], 1) << optIn;
    ASSERT_EQ(end.state["vars"]["paused"], 1) << optIn;
    EXPECT_GT(start.state["engine"]["boardTime"].get<double>(), 1.0) << optIn;
    EXPECT_EQ(end.state["engine"]["boardTime"], start.state["engine"]["boardTime"]) << optIn;
    EXPECT_EQ(end.state["vars"]["Score"], start.state["vars"]["Score"]) << optIn;
    EXPECT_EQ(end.state["vars"]["TimeLeft"], start.state["vars"]["TimeLeft"]) << optIn;
    EXPECT_EQ(end.state["objects"], start.state["objects"]) << optIn;  // every block as it was
    EXPECT_EQ(end.state["grid"], start.state["grid"]) << optIn;
  }
}

TEST(PlayFeelScenario, FortyOneCountMovesRightThenLeftComeBackWhereTheyStarted) {
  std::string input = "0 mouse 500 400\n";
  for (int f = 10; f < 50; ++f) input += std::to_string(f) + " move 1 0\n";
  for (int f = 50; f < 90; ++f) input += std::to_string(f) + " move -1 0\n";
  for (bool optIn : {true, false}) {
    const GameRun right = Play(optIn, input, 50);
    const GameRun back = Play(optIn, input, 90);
    EXPECT_EQ(right.state["mouse"]["x"], 530) << optIn;  // 40 x 0.75 added up
    EXPECT_EQ(back.state["mouse"]["x"], 500) << optIn;
    EXPECT_EQ(back.state["mouse"]["y"], 400) << optIn;
  }
}

TEST(PlayFeelScenario, EscapeInPlayPausesAndAsks) {
  const std::string input = kNewGame + Key(160, kEscape);
  for (bool optIn : {true, false}) {
    const GameRun run = Play(optIn, input, 360);
    const json& v = run.state["vars"];
    if (optIn) {
      EXPECT_EQ(run.state["engine"]["frameCount64"], 360);  // the run went on
      EXPECT_EQ(v["Gamemode"], 1);
      EXPECT_EQ(v["paused"], 1);
      EXPECT_EQ(OpenPanel(run.state, 8), 1);  // the question: resume, menu, quit
    } else {
      EXPECT_LT(run.state["engine"]["frameCount64"].get<int>(), 170);  // quit at once
    }
  }
  // The question's buttons: Resume plays on, Back to menu leaves the game.
  const GameRun resumed = Play(true, input + Click(260, 400, 277), 320);
  EXPECT_EQ(resumed.state["vars"]["paused"], 0);
  EXPECT_EQ(resumed.state["vars"]["Gamemode"], 1);
  const GameRun left = Play(true, input + Click(260, 400, 322), 320);
  EXPECT_EQ(left.state["vars"]["Gamemode"], 0);
  EXPECT_EQ(left.state["vars"]["in_pan"], 0);
  EXPECT_EQ(left.state["vars"]["paused"], 0);
}

TEST(PlayFeelScenario, EscapeInTheMenusGoesBackAndTwiceFromTheMainMenuQuits) {
  // Options, then Escape: back in the main menu, still running.
  const GameRun back = Play(true, Click(0, 350, 420) + Key(100, kEscape), 200);
  EXPECT_EQ(back.state["engine"]["frameCount64"], 200);
  EXPECT_EQ(back.state["vars"]["in_pan"], 0);
  // In the main menu one Escape asks, a second quits.
  const GameRun asked = Play(true, Key(50, kEscape), 150);
  EXPECT_EQ(asked.state["engine"]["frameCount64"], 150);
  EXPECT_NE(asked.log.find("\"Press Escape again to quit\""), std::string::npos);
  const GameRun quit = Play(true, Key(50, kEscape) + Key(100, kEscape), 300);
  EXPECT_LT(quit.state["engine"]["frameCount64"].get<int>(), 110);
}

// Boxes the menus raise show there: the quit question and the screenshot's note (F12).
// The board's own boxes still go on the way back to the menus.
TEST(PlayFeelScenario, TheMenusShowTheirOwnMessageBoxes) {
  struct Case {
    std::string input;
    int frames;
    const char* text;  // the start of a box shown at the end (each for 3 s), or null for none
  };
  const Case cases[] = {
      {Key(50, kEscape), 150, "Press Escape again to quit"},
      {Key(50, 123), 150, "Screenshot saved as Screenshots/pellix-"},
      {kNewGame + Click(200, 740, 579), 215, nullptr},  // Menu in the in-game bar
  };
  for (const Case& c : cases) {
    const GameRun run = Play(true, c.input, c.frames);
    ASSERT_EQ(run.state["vars"]["Gamemode"], 0) << c.input;
    std::vector<std::string> shown;
    for (const json& m : run.state["messages"])
      if (m["timer"].get<double>() > 0.0) shown.push_back(m["text"]);
    if (!c.text) {
      EXPECT_NE(run.log.find("Message[0] Created \"First Steps\""), std::string::npos);
      EXPECT_TRUE(shown.empty()) << shown.front();
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << c.text;
    EXPECT_EQ(shown[0].rfind(c.text, 0), 0u) << shown[0];
  }
}

// A click anywhere on the "Click or press Space to serve" panel serves, its top-right
// corner too, where the panel's invisible close zone took the click.
TEST(PlayFeelScenario, AClickAnywhereOnTheServePanelServes) {
  const int points[][2] = {{400, 275}, {515, 260}, {285, 294}};  // GUI units on the panel
  for (const auto& at : points) {
    const GameRun waiting = Play(true, kNewGame, 200);
    ASSERT_EQ(waiting.state["vars"]["Serving"], 1);
    ASSERT_EQ(OpenPanel(waiting.state, 12), 1);
    const GameRun run = Play(true, kNewGame + Click(200, at[0], at[1]), 220);
    EXPECT_EQ(run.state["vars"]["Serving"], 0) << at[0] << "," << at[1];
  }
}

// In-process runs that look at every frame.
struct Watch {
  std::vector<int> timeLeft;  // from the board's start until the next board
  std::vector<float> paddleX;
  int boardStart = -1;
  bool serveWithSpace = false;
  bool keepLives = false;  // lives topped up and no bonus falls: the board runs its whole minute
  int moveAt = -1, moveCounts = 0;
};

void WatchFrame(int64_t frame, void* user) {
  Watch& w = *static_cast<Watch*>(user);
  Engine& e = TheEngine();
  if (frame == 60) e.mouse.SetPosition(511, 345);  // New Game
  SetScriptedButton(0, frame == 61);
  if (e.gamemode != 1) return;
  if (w.boardStart < 0) w.boardStart = static_cast<int>(frame);
  if (w.serveWithSpace) SetScriptedKey(kSpace, frame % 2 == 0 && GetScriptValue(e, "Serving") == 1);
  if (w.keepLives) {
    e.lives = 4;
    // A caught next-board bonus would end the board before its minute.
    for (Bonus& b : e.world.bonuses) b = Bonus{};
  }
  if (frame == w.moveAt) AddScriptedMotion(w.moveCounts, 0);
  if (e.inBoard == 0) w.timeLeft.push_back(GetScriptValue(e, "TimeLeft"));
  const Board& board = e.world.boardsets[0].boards[0];
  for (const Object& o : board.objects)
    if (std::string(o.act).find("cam.x=my.x;") != std::string::npos && o.link < kMaxLiveSlots) {
      w.paddleX.push_back(e.world.liveSlots[o.link].x);
      break;
    }
}

void PlayWatched(bool optIn, int frames, Watch* watch) {
  const std::string dir = ShippedFolder(optIn);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  RunnerOptions options{};
  options.headless = 1;
  options.frames = frames;
  options.fps = 60;
  options.seed = 1;
  ASSERT_EQ(RunPellix(options, WatchFrame, watch), 0);
}

TEST(PlayFeelScenario, TimeLeftCountsDownFromSixtyASecondAtATime) {
  for (bool optIn : {true, false}) {
    Watch w;
    w.serveWithSpace = true;
    w.keepLives = true;
    PlayWatched(optIn, 60 + 70 * 60, &w);
    ASSERT_GT(w.timeLeft.size(), 3600u) << optIn;
    EXPECT_EQ(w.timeLeft.front(), 60) << optIn;
    // Each whole second shows for 60 frames (one less where the clock's sum of sixtieths
    // rounds early), in order down to 0; a new ball waiting for its serve holds it.
    int expected = 60;
    size_t since = 0, zeroAt = 0;
    for (size_t f = 1; f < w.timeLeft.size(); ++f) {
      if (w.timeLeft[f] == w.timeLeft[f - 1]) continue;
      ASSERT_EQ(w.timeLeft[f], expected - 1) << optIn << " frame " << f;
      if (expected < 60) {
        EXPECT_GE(f - since, 59u) << optIn << " at " << w.timeLeft[f];
      }
      since = f;
      expected = w.timeLeft[f];
      if (expected == 0) zeroAt = f;
    }
    EXPECT_EQ(expected, 0) << optIn;
    EXPECT_GE(zeroAt, 3599u) << optIn;
  }
}

TEST(PlayFeelScenario, ThePaddleCoversNinetyPercentOfAMoveWithinThreeFrames) {
  double after3[2] = {0, 0};
  for (bool optIn : {true, false}) {
    Watch w;
    w.moveAt = 180;
    w.moveCounts = 400;
    PlayWatched(optIn, 300, &w);
    // paddleX[k] is the paddle's x before frame boardStart + k: [first] before the frame
    // of the move, [first + n] after n frames of it.
    const size_t first = static_cast<size_t>(180 - w.boardStart);
    ASSERT_GT(w.paddleX.size(), first + 61) << optIn;
    const float start = w.paddleX[first], end = w.paddleX[first + 61];
    ASSERT_GT(end - start, 2.0f) << optIn;
    after3[optIn ? 0 : 1] = (w.paddleX[first + 3] - start) / (end - start);
  }
  EXPECT_GE(after3[0], 0.9) << "shipped settings";
  EXPECT_LT(after3[1], 0.75) << "engine defaults: the paddle glides as it always did";
}
}  // namespace
