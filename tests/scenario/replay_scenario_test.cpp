// A recorded game plays back exactly: a scripted game on the real clock (so every frame
// lasts as long as the machine took) is recorded, and --replay over a fresh copy of the
// same content ends in the same state with the same log from the board start on. A
// replay whose board set was edited since says so and plays; a replay that cannot play
// is refused with one line.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "../unit/test_support.h"
#include "platform/mesh_import.h"
#include "program/replay_file.h"
#include "program/replay_folder.h"
#include "program/replay_player.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
std::string At(int gx, int gy) {  // GUI units to the pixels of the shipped 1024 x 768 window
  return std::to_string(gx * 1023 / 800) + " " + std::to_string(gy * 767 / 600);
}

// The shipped content with replays on and the panels standing still (their roll-in takes
// real time, and the clicks below must find their buttons).
std::string GameFolder(const char* name) {
  const std::string dir = MakeTempFolder(name);
  CopyShippedContent(dir);
  std::string settings = ReadFile(dir + "/settings.txt");
  const size_t at = settings.find("PannAnim=1;");
  EXPECT_NE(at, std::string::npos);
  settings.replace(at, 11, "PannAnim=0;");
  WriteFile(dir + "/settings.txt", settings);
  return dir;
}

// Space serves each new ball.
std::string Serves(int from, int to) {
  std::string input;
  for (int f = from; f < to; f += 200)
    input += std::to_string(f) + " key 32 down\n" + std::to_string(f + 2) + " key 32 up\n";
  return input;
}

// New Game, the paddle swung to and fro, the game paused and resumed (Enter, then Escape),
// until the run ends. Four serves, fewer than the lives: the swing seldom meets the ball,
// which in the arena is soon lost, and on a slow build (the clock is the real one) more
// serves would end the game before the run.
std::string RecordGame(const std::string& dir, int frames) {
  std::string input =
      "100 mouse " + At(400, 270) + "\n102 button 0 down\n105 button 0 up\n" + Serves(150, 950);
  for (int f = 120, k = 0; f < frames; f += 37, ++k)
    input += std::to_string(f) + " move " + (k % 4 < 2 ? "45" : "-45") + " 3\n";
  input += "3000 key 13 down\n3003 key 13 up\n5000 key 13 down\n5002 key 13 up\n";
  // Escape pauses and asks, a second one resumes.
  input += "7000 key 27 down\n7002 key 27 up\n7100 key 27 down\n7102 key 27 up\n";
  WriteFile(dir + "/input.txt", input);
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --frames " + std::to_string(frames) + " --input " +
                                dir + "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  return dir + "/Replays/game-000001.pxr";
}

std::string FromBoardStart(const std::string& log) {
  const size_t at = log.find("Message 'rlives;' processed");
  return at == std::string::npos ? "" : log.substr(at);
}

std::string ReplayText(const std::string& path) {
  static char text[kMaxReplayText];
  char error[200] = "";
  const int64_t size = ReadReplayFile(TheEngine(), path.c_str(), text, sizeof(text), error, sizeof(error));
  EXPECT_GT(size, 0) << error;
  return size > 0 ? std::string(text, static_cast<size_t>(size)) : "";
}

TEST(Replays, AScriptedGameOnTheRealClockPlaysBackToTheSameStateAndLog) {
  const std::string recorded = GameFolder("replay-rec");
  const std::string replay = RecordGame(recorded, 60000);
  const std::string text = ReplayText(replay);
  ASSERT_EQ(text.rfind("pellix replay 1\n", 0), 0u);
  // The frames lasted what the machine took: the clock readings are not all alike.
  std::set<std::string> ticks;
  std::istringstream lines(text.substr(text.find("\nframes\n") + 8));
  for (std::string line; std::getline(lines, line) && line != "end of replay";)
    ticks.insert(line.substr(0, line.find(' ')));
  EXPECT_GT(ticks.size(), 10u);
  EXPECT_NE(text.find(" key 13 down"), std::string::npos);
  EXPECT_NE(text.find(" escape"), std::string::npos);

  const std::string played = GameFolder("replay-play");
  std::string out;
  ASSERT_EQ(
      RunPellixBinary(
          "--headless --data " + played + " --replay " + replay + " --state " + played + "/state.json", &out),
      0)
      << out;
  EXPECT_EQ(out, "");
  const nlohmann::json a = nlohmann::json::parse(ReadFile(recorded + "/state.json"));
  const nlohmann::json b = nlohmann::json::parse(ReadFile(played + "/state.json"));
  EXPECT_GT(a["engine"]["boardTime"].get<double>(), 0.5) << "the game hardly ran";
  EXPECT_EQ(a["vars"]["Gamemode"], 1);
  EXPECT_EQ(a, b) << "the replay ends in another state";
  std::string logA = FromBoardStart(ReadFile(recorded + "/Log.txt"));
  ASSERT_NE(logA.find("Boardset[0]'Tutorial' Board[0]'First Steps' Loaded"), std::string::npos);
  // The same log but at the exit: the recorded game saved the scores, watching writes none.
  const std::string saved = "Saving Highscore File Done\n";
  const size_t exit = logA.find(saved);
  ASSERT_NE(exit, std::string::npos);
  logA.replace(exit, saved.size(), "Saving Highscore File Not written: a replay is being watched\n");
  EXPECT_EQ(logA, FromBoardStart(ReadFile(played + "/Log.txt")));
  // Watching records nothing.
  EXPECT_NE(std::system(("test -e '" + played + "/Replays'").c_str()), 0);
}

TEST(Replays, TheMainMenuListPlaysTheChosenGameAndGivesTheGameBack) {
  const std::string dir = GameFolder("replay-screen");
  std::string input;
  auto click = [&](int f, int gx, int gy) {
    input += std::to_string(f) + " mouse " + At(gx, gy) + "\n" + std::to_string(f + 2) + " button 0 down\n" +
             std::to_string(f + 5) + " button 0 up\n";
  };
  click(100, 400, 270);  // New Game
  for (int f = 120; f < 2000; f += 29) input += std::to_string(f) + " move 35 0\n";
  input += Serves(150, 1900);
  click(2000, 760, 580);  // Menu: the game ends, its replay is written
  click(2100, 595, 531);  // Watch the newest, listed on the main menu
  WriteFile(dir + "/input.txt", input);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 4400 --input " + dir +
                                "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  const std::string log = ReadFile(dir + "/Log.txt");
  const size_t game = log.find("Message 'rlives;' processed");
  const size_t watch = log.find("Watching replay 'Replays\\game-000001.pxr'\n");
  const size_t end = log.find("Replay watched to its end");
  ASSERT_TRUE(game != std::string::npos && watch != std::string::npos && end != std::string::npos) << log;
  const size_t replayed = log.find('\n', watch) + 1;
  EXPECT_EQ(log.substr(game, watch - game), log.substr(replayed, end - replayed));
  EXPECT_NE(log.substr(game, watch - game).find("Board[0]'First Steps' Loaded"), std::string::npos);
  // Back on the main menu, with the game's own score and lives.
  const nlohmann::json s = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  EXPECT_EQ(s["vars"]["in_pan"], 0);
  EXPECT_EQ(s["vars"]["Gamemode"], 0);
  ReplayHeader header{};
  ASSERT_TRUE(ReadReplayHeader(TheEngine(), (dir + "/Replays/game-000001.pxr").c_str(), &header));
  EXPECT_EQ(s["vars"]["Score"], header.score);
  EXPECT_STREQ(header.end, "menu");
  EXPECT_NE(std::system(("test -e '" + dir + "/Replays/game-000002.pxr'").c_str()), 0)
      << "watching was recorded";
}

// The paddle steered with the arrow keys, watched by a player who bound other keys to
// it: the replay presses the keys it recorded, and they do what they did.
TEST(Replays, RecordedKeysDoWhatTheyDidWhateverTheWatcherBound) {
  const std::string recorded = GameFolder("replay-keys-rec");
  std::string input =
      "100 mouse " + At(400, 270) + "\n102 button 0 down\n105 button 0 up\n" + Serves(150, 1500);
  for (int f = 160, k = 0; f < 1500; f += 60, ++k) {
    const char* key = k % 2 ? "39" : "37";
    input += std::to_string(f) + " key " + key + " down\n" + std::to_string(f + 25) + " key " + key + " up\n";
  }
  WriteFile(recorded + "/input.txt", input);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + recorded + " --frames 1500 --input " + recorded +
                                "/input.txt --state " + recorded + "/state.json",
                            &out),
            0)
      << out;

  const std::string played = GameFolder("replay-keys-play");
  std::string options = ReadFile(recorded + "/options.txt");
  for (const char* bound : {"KeyLeft=37;", "KeyRight=39;"}) {
    const size_t at = options.find(bound);
    ASSERT_NE(at, std::string::npos) << options;
    options.replace(at, std::strlen(bound), bound[3] == 'L' ? "KeyLeft=65;" : "KeyRight=68;");
  }
  WriteFile(played + "/options.txt", options);
  ASSERT_EQ(RunPellixBinary("--headless --data " + played + " --replay " + recorded +
                                "/Replays/game-000001.pxr --state " + played + "/state.json",
                            &out),
            0)
      << out;
  const nlohmann::json a = nlohmann::json::parse(ReadFile(recorded + "/state.json"));
  const nlohmann::json b = nlohmann::json::parse(ReadFile(played + "/state.json"));
  EXPECT_EQ(a["eobj"], b["eobj"]) << "the paddle went elsewhere";
  EXPECT_EQ(a, b);
}

// "pellix --data DIR --replay Replays/game-000001.pxr": a relative path is the replay's
// name where the program was started when a file has it there, else in the game's
// folder, where the game writes its replays; one found in neither is refused.
TEST(Replays, ARelativePathIsFoundWhereTheProgramStartedOrInTheGameFolder) {
  const std::string dir = GameFolder("replay-relative");
  RecordGame(dir, 300);
  const std::string started = MakeTempFolder("replay-relative-start");
  ScopedFolder in(started);
  WriteFile(started + "/mine.pxr", ReadFile(dir + "/Replays/game-000001.pxr"));
  const struct {
    const char* path;
    int status;
  } cases[] = {{"Replays/game-000001.pxr", 0}, {"mine.pxr", 0}, {"Replays/game-000009.pxr", 2}};
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(
        RunPellixBinary(
            "--headless --data " + dir + " --replay " + c.path + " --state " + dir + "/watched.json", &out),
        c.status)
        << c.path << ": " << out;
    if (c.status == 0) {
      EXPECT_EQ(out, "") << c.path;
    } else {
      EXPECT_NE(out.find("cannot read the file"), std::string::npos) << c.path << ": " << out;
    }
  }
}

TEST(Replays, AReplayOfABoardSetEditedSinceSaysSoAndPlays) {
  const std::string recorded = GameFolder("replay-edit-rec");
  const std::string replay = RecordGame(recorded, 400);
  const std::string played = GameFolder("replay-edit-play");
  const std::string board = played + "/Boards/01-Tutorial.brd";
  std::string text = ReadFile(board);
  const size_t at = text.find("First Steps");
  ASSERT_NE(at, std::string::npos);
  WriteFile(board, text.replace(at, 11, "Other Steps"));
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + played + " --replay " + replay, &out), 0) << out;
  EXPECT_NE(out.find("the board set 'Tutorial' has changed since the replay was recorded"), std::string::npos)
      << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  const std::string log = ReadFile(played + "/Log.txt");
  EXPECT_NE(log.find("Replay: the board set 'Tutorial' has changed"), std::string::npos);
  EXPECT_NE(log.find("Board[0]'Other Steps' Loaded"), std::string::npos) << "the edited board did not play";
}

// Tests run the game in their own process, one run after another: a replay played by one
// run is over when that run ends, and the next run plays its own frames (while one still
// played, the next would wait for its frames forever).
TEST(Replays, AReplayPlayedInThisProcessIsOverWhenItsRunEnds) {
  const std::string dir = GameFolder("replay-in-process");
  const std::string replay = RecordGame(dir, 300);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  char error[300] = "";
  ASSERT_EQ(LoadReplay(TheEngine(), replay.c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions watch{};
  watch.headless = 1;
  watch.frames = -1;
  watch.seed = 1;
  CopyField(watch.replayPath, replay.c_str());
  ASSERT_EQ(RunPellix(watch), 0);
  EXPECT_GT(TheRunState().gameFrames, 100);
  ASSERT_EQ(ReplayPlaying(TheEngine()), 0);
  StartCleanEngineWithoutDevice();
  RunnerOptions next{};
  next.headless = 1;
  next.frames = 20;
  next.fps = 60;
  next.seed = 1;
  ASSERT_EQ(RunPellix(next), 0);
  EXPECT_EQ(TheRunState().gameFrames, 20);
}

// A run starts from a clean Engine and reads the replay its options name: what an earlier
// call loaded, or an earlier run left, plays no part in it.
TEST(Replays, ARunPlaysTheReplayItNamesNotOneLoadedBefore) {
  const std::string shortDir = GameFolder("replay-loaded-before");
  const std::string shortGame = RecordGame(shortDir, 300);
  const std::string dir = GameFolder("replay-named");
  const std::string named = RecordGame(dir, 400);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  char error[300] = "";
  ASSERT_EQ(LoadReplay(TheEngine(), shortGame.c_str(), error, sizeof(error)), 1) << error;
  ResetEngine();
  EXPECT_EQ(ReplayLoaded(TheEngine()), 0);
  ASSERT_EQ(LoadReplay(TheEngine(), shortGame.c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions watch{};
  watch.headless = 1;
  watch.frames = -1;
  watch.seed = 1;
  CopyField(watch.replayPath, named.c_str());
  ASSERT_EQ(RunPellix(watch), 0);
  ReplayHeader header{}, shortHeader{};
  ASSERT_TRUE(ReadReplayHeader(TheEngine(), named.c_str(), &header));
  ASSERT_TRUE(ReadReplayHeader(TheEngine(), shortGame.c_str(), &shortHeader));
  ASSERT_NE(header.frames, shortHeader.frames);
  EXPECT_EQ(TheRunState().gameFrames, header.frames);
}

TEST(Replays, AReplayThatCannotPlayIsRefusedWithOneLine) {
  const std::string dir = GameFolder("replay-broken");
  const std::string replay = RecordGame(dir, 300);
  const std::string packed = ReadFile(replay);
  const std::string text = ReplayText(replay);
  std::string badFrame = text;
  badFrame.replace(badFrame.find("\nframes\n") + 8, 0, "12 move 3\n");
  std::string otherSet = text;
  otherSet.replace(otherSet.find("boardset Tutorial"), 17, "boardset Nowhere");
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a Pellix replay"},
      {"garbage", "\x1f\x8b\x08 not really gzip", "broken compressed data"},
      {"cut", packed.substr(0, packed.size() / 2), "broken compressed data"},
      {"text-cut", text.substr(0, text.size() - 20), "the replay ends early"},
      {"bad-frame", badFrame, "want two integers"},
      {"other-set", otherSet, "board set 'Nowhere' is not loaded"},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name + ".pxr";
    WriteFile(path, c.bytes);
    std::string out;
    EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --replay " + path, &out), 2) << c.name;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    EXPECT_EQ(out.rfind("pellix: ", 0), 0u) << c.name << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
  }
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --replay " + dir + "/none.pxr", &out), 2);
  EXPECT_NE(out.find("cannot read the file"), std::string::npos) << out;
}
}  // namespace
