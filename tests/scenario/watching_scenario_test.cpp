// Watching a replay writes none of the player's files, whatever the replay holds. Small
// hostile replays (tests/data/replays/) enter a forged score, click Save Score after game
// over, save a board set from the editor, change options and click Watch; each is watched
// with --replay and with Watch in the main menu's "Recorded games", and the high scores,
// the boards, the options and the replays stay byte for byte as they were. A replay's
// clock keeps to the readings of a clock however its gaps add up, and no replay is
// written past the last number a name holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/test_support.h"
#include "core/engine.h"
#include "platform/backend.h"
#include "platform/mesh_import.h"
#include "platform/message_queue.h"
#include "platform/scripted_input.h"
#include "program/replay_file.h"
#include "program/replay_player.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "script/script_variables.h"

namespace {
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string At(int gx, int gy) {  // GUI units to the pixels of the shipped 1024 x 768 screen
  return std::to_string(gx * 1023 / 800) + " " + std::to_string(gy * 767 / 600);
}

std::string Fixture(const char* name) {
  return std::string(PELLIX_SOURCE_DIR) + "/tests/data/replays/" + name;
}

// Every file of the folder with its bytes, but the log and the runner's state file.
Files PlayerFiles(const std::string& dir) {
  Files files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_regular_file() && name != "Log.txt" && name != "state.json")
      files[name] = ReadFile(entry.path().string());
  }
  return files;
}

// The names of the files that changed, came or went.
std::string Changes(const Files& before, const Files& after) {
  std::string changed;
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    if (it == after.end())
      changed += " removed:" + name;
    else if (it->second != bytes)
      changed += " changed:" + name;
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) changed += " added:" + name;
  return changed;
}

// The player's folder: the shipped content with the panels standing still, run once so
// the options are kept, then files a start-up mends or keeps aside: the player's scores
// in a hand-edited Highscore.txt with a line the game never writes, an options.txt with
// an option it does not know, a temporary file a killed save left; and a kept replay.
std::string PlayerFolder(const char* name, const char* keptReplay) {
  const std::string dir = MakeTempFolder(name);
  EXPECT_EQ(std::system(("cp -r '" + std::string(PELLIX_SOURCE_DIR) + "/assets/.' '" + dir + "'").c_str()),
            0);
  std::string settings = ReadFile(dir + "/settings.txt");
  const size_t at = settings.find("PannAnim=1;");
  EXPECT_NE(at, std::string::npos);
  settings.replace(at, 11, "PannAnim=0;");
  WriteFile(dir + "/settings.txt", settings);
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 2", &out), 0) << out;
  EXPECT_NE(ReadFile(dir + "/options.txt").find("SoundVolume=80;"), std::string::npos);
  WriteFile(dir + "/Highscore.txt",
            "The player's scores\nsetboardset`Tutorial,\nhighscore`Mine,740,\nnote`kept by hand,\n");
  WriteFile(dir + "/options.txt", ReadFile(dir + "/options.txt") + "runfunct`Speed=3;,\n");
  fs::create_directory(dir + "/Replays");
  WriteFile(dir + "/Replays/game-000001.pxr", ReadFile(Fixture(keptReplay)));
  WriteFile(dir + "/Replays/.pellix-writing-Ab12Cd", "half a replay");
  return dir;
}

// Each replay, and what shows that it did what it does: a line of the log, or a script
// variable it sets (seen while it plays, and in the runner's state at its end).
struct Hostile {
  const char* fixture;
  const char* reached;   // in the log while it plays, or null
  const char* variable;  // or a script variable and the value it gives it
  int value;
};
const Hostile kHostile[] = {
    {"forged_score.pxr", "Message 'AddHS;' processed", nullptr, 0},
    {"save_score.pxr", "Message 'AddHS;' processed", nullptr, 0},
    {"save_board.pxr", "Message 'save.' processed", nullptr, 0},
    {"options.pxr", nullptr, "SoundVolume", 79},
    {"watch_again.pxr", nullptr, "ReplayWatch", 1},
};

TEST(Watching, AReplayWatchedWithTheRunnerWritesNoneOfThePlayersFiles) {
  for (const Hostile& c : kHostile) {
    const std::string dir = PlayerFolder("watch-runner", c.fixture);
    const Files before = PlayerFiles(dir);
    std::string out;
    ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --replay " + Fixture(c.fixture) + " --state " +
                                  dir + "/state.json",
                              &out),
              0)
        << c.fixture << ": " << out;
    EXPECT_EQ(Changes(before, PlayerFiles(dir)), "") << c.fixture;
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
    if (c.variable)
      EXPECT_EQ(state["vars"][c.variable], c.value) << c.fixture << ": the replay did not do what it does";
    else
      EXPECT_NE(ReadFile(dir + "/Log.txt").find(c.reached), std::string::npos)
          << c.fixture << ": the replay did not do what it does";
    // Not even the tables in play took the forged score.
    for (const nlohmann::json& set : state["boardsets"])
      for (const nlohmann::json& entry : set["highscores"]) EXPECT_NE(entry["name"], "INJECTED") << c.fixture;
  }
}

// Watch in the main menu plays the kept replay; when the game comes back the files are
// what they were when Watch was clicked.
struct WatchInGame {
  std::string dir;
  const Hostile* c;
  Files before, after;
  bool watched = false, ended = false, reached = false, again = false;
};

void ClickWatchAndLook(int64_t frame, void* user) {
  WatchInGame& w = *static_cast<WatchInGame*>(user);
  Engine& e = TheEngine();
  if (frame == 100) {
    w.before = PlayerFiles(w.dir);
    e.mouse.SetPosition(595 * 1023 / 800, 531 * 767 / 600);  // Watch
  }
  if (frame >= 100 && frame <= 106) SetScriptedButton(0, frame >= 102 && frame < 105);
  if (ReplayPlaying(TheEngine()) && w.ended && !w.again) {
    // Started again by itself: once is enough to tell, and the run must come to its end.
    w.again = true;
    e.replayWatch = 0;
    StopReplay(TheEngine());
  }
  if (ReplayPlaying(TheEngine())) {
    w.watched = true;
    if (w.c->variable && GetScriptValue(e, w.c->variable) == w.c->value) w.reached = true;
  } else if (w.watched && !w.ended) {
    w.ended = true;
    w.after = PlayerFiles(w.dir);
  }
}

TEST(Watching, AReplayWatchedInTheGameWritesNoneOfThePlayersFiles) {
  for (const Hostile& c : kHostile) {
    WatchInGame w;
    w.dir = PlayerFolder("watch-in-game", c.fixture);
    w.c = &c;
    {
      ScopedFolder in(w.dir);
      SetMeshImportHelperBinary(PELLIX_BINARY);
      StartCleanEngineWithoutDevice();
      RunnerOptions options{};
      options.headless = 1;
      options.frames = 200;
      options.fps = 60;
      options.seed = 1;
      ASSERT_EQ(RunPellix(options, ClickWatchAndLook, &w), 0) << c.fixture;
    }
    ASSERT_TRUE(w.ended) << c.fixture << ": the replay was not watched to its end";
    EXPECT_EQ(Changes(w.before, w.after), "") << c.fixture;
    const std::string log = ReadFile(w.dir + "/Log.txt");
    const size_t watching = log.find("Watching replay 'Replays\\game-000001.pxr'");
    const size_t end = log.find("Replay watched to its end");
    ASSERT_TRUE(watching != std::string::npos && end != std::string::npos) << c.fixture;
    if (c.variable)
      EXPECT_TRUE(w.reached) << c.fixture << ": the replay did not do what it does";
    else
      EXPECT_NE(log.substr(watching, end - watching).find(c.reached), std::string::npos)
          << c.fixture << ": the replay did not do what it does";
    // The game came back for good, with the player's own options.
    EXPECT_FALSE(w.again) << c.fixture << ": the replay started again";
    EXPECT_NE(ReadFile(w.dir + "/options.txt").find("SoundVolume=80;"), std::string::npos) << c.fixture;
  }
}

// A replay watched in a scripted run goes over the run's sources and comes out again: while
// it plays the clock still runs at the run's virtual rate and its readings are the
// replay's; after it the chain and the table are what they were before Watch.
struct ChainSeen {
  SourceChain before{}, after{};
  PlatformBackend tableBefore{}, tableAfter{};
  bool watched = false, ended = false, virtualRate = true, playedClock = true;
};

bool SameChain(const SourceChain& a, const SourceChain& b) {
  for (int32_t s = 0; s < kSourceStages; ++s)
    if (a.installed[s] != b.installed[s] || std::memcmp(&a.placed[s], &b.placed[s], sizeof(InputSource)) ||
        std::memcmp(&a.below[s], &b.below[s], sizeof(InputSource)))
      return false;
  return true;
}

void WatchAndLookAtTheChain(int64_t frame, void* user) {
  ChainSeen& seen = *static_cast<ChainSeen*>(user);
  if (frame == 100) {
    seen.before = g_platform->sources;
    seen.tableBefore = *g_platform;
    TheEngine().mouse.SetPosition(595 * 1023 / 800, 531 * 767 / 600);  // Watch
  }
  if (frame >= 100 && frame <= 106) SetScriptedButton(0, frame >= 102 && frame < 105);
  if (ReplayPlaying(TheEngine())) {
    seen.watched = true;
    seen.virtualRate &= g_platform->CounterFrequency() == 60000;
    seen.playedClock &= g_platform->CounterRead != seen.tableBefore.CounterRead;
  } else if (seen.watched && !seen.ended) {
    seen.ended = true;
    seen.after = g_platform->sources;
    seen.tableAfter = *g_platform;
    // A quit the replay's sources still stopped would keep the run going for ever.
    if (!SameChain(seen.before, seen.after)) PushPostedMessage(PlatformMessage{kMsgQuit, 0, 0});
  }
}

TEST(Watching, AReplayWatchedInAScriptedRunPutsTheRunsSourcesBack) {
  const std::string dir = PlayerFolder("watch-chain", "forged_score.pxr");
  ChainSeen seen;
  {
    ScopedFolder in(dir);
    SetMeshImportHelperBinary(PELLIX_BINARY);
    StartCleanEngineWithoutDevice();
    RunnerOptions options{};
    options.headless = 1;
    options.frames = 200;
    options.fps = 60;
    options.seed = 1;
    ASSERT_EQ(RunPellix(options, WatchAndLookAtTheChain, &seen), 0);
  }
  ASSERT_TRUE(seen.ended) << "the replay was not watched to its end";
  EXPECT_TRUE(seen.virtualRate) << "the replay did not keep the run's virtual clock";
  EXPECT_TRUE(seen.playedClock) << "the replay's clock did not cover the run's";
  EXPECT_TRUE(SameChain(seen.before, seen.after));
  const PlatformBackend& a = seen.tableBefore;
  const PlatformBackend& b = seen.tableAfter;
  EXPECT_TRUE(a.CounterRead == b.CounterRead && a.CounterFrequency == b.CounterFrequency &&
              a.MouseRead == b.MouseRead && a.GetKeyboardState == b.GetKeyboardState &&
              a.PostQuit == b.PostQuit && a.ReadLocalTime == b.ReadLocalTime);
}

// The clock gaps of a replay may add up past any limit; the game is given the readings a
// clock gives, from 0 to the highest.
struct ClockSeen {
  int64_t lowest = INT64_MAX, highest = INT64_MIN;
  int frames = 0;
};

void LookAtTheClock(int64_t frame, void* user) {
  ClockSeen& seen = *static_cast<ClockSeen*>(user);
  if (frame == 0) return;  // before the first frame the clock is the start-up's
  seen.lowest = std::min(seen.lowest, TheEngine().timer.now);
  seen.highest = std::max(seen.highest, TheEngine().timer.now);
  ++seen.frames;
}

TEST(Watching, AReplaysClockKeepsToTheReadingsOfAClock) {
  const std::string dir = PlayerFolder("watch-clock", "forged_score.pxr");
  ClockSeen seen;
  {
    ScopedFolder in(dir);
    SetMeshImportHelperBinary(PELLIX_BINARY);
    StartCleanEngineWithoutDevice();
    RunnerOptions options{};
    options.headless = 1;
    options.frames = -1;
    options.seed = 1;
    std::snprintf(options.replayPath, sizeof(options.replayPath), "%s",
                  Fixture("clock_past_limits.pxr").c_str());
    char error[300] = "";
    ASSERT_EQ(LoadReplay(TheEngine(), options.replayPath, error, sizeof(error)), 1) << error;
    ASSERT_EQ(RunPellix(options, LookAtTheClock, &seen), 0);
  }
  EXPECT_EQ(seen.frames, 11);
  EXPECT_EQ(seen.lowest, 0);
  EXPECT_EQ(seen.highest, kMaxClockReading);
}

// Replays are numbered on from the highest in the folder; a replay that took the last
// number a name holds leaves none, and the next game is not written under a broken name.
TEST(Watching, NoReplayIsWrittenPastTheLastNumber) {
  const std::string dir = PlayerFolder("watch-numbers", "forged_score.pxr");
  fs::rename(dir + "/Replays/game-000001.pxr", dir + "/Replays/game-2147483647.pxr");
  const std::string input = "100 mouse " + At(400, 270) + "\n102 button 0 down\n105 button 0 up\n" +
                            "300 mouse " + At(760, 580) + "\n302 button 0 down\n305 button 0 up\n";
  WriteFile(dir + "/input.txt", input);
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 400 --input " + dir + "/input.txt", &out),
            0)
      << out;
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("Message 'reload;' processed"), std::string::npos) << "no game was played";
  EXPECT_NE(log.find("Replays of this run's games are not written: 'Replays\\game-2147483647.pxr' has the "
                     "last number"),
            std::string::npos);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir + "/Replays"))
    EXPECT_EQ(entry.path().filename().string(), "game-2147483647.pxr");
}
}  // namespace
