// The paddle stays between the walls of its row, however fast it is steered: a recorded
// game in which fast steering once carried it through the left wall of Tutorial board 8
// (tests/data/paddle_escape: the replay and the board set it was played on), and a
// scripted session of fast back-and-forth steering, mouse and arrow keys mixed, on every
// shipped board. Every frame of play is looked at, in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "game/game_world.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/replay_player.h"
#include "program/runner_options.h"
#include "program/shell.h"

namespace {
std::string FixturePath(const char* name) {
  return std::string(PELLIX_SOURCE_DIR) + "/tests/data/paddle_escape/" + name;
}

// The shipped content in a folder of its own, the settings ending with `settings`.
std::string GameFolder(const char* name, const std::string& settings) {
  const std::string dir = MakeTempFolder(name);
  std::filesystem::copy(std::string(PELLIX_SOURCE_DIR) + "/assets", dir,
                        std::filesystem::copy_options::recursive);
  WriteFile(dir + "/settings.txt", ReadFile(dir + "/settings.txt") + settings);
  return dir;
}

bool IsWall(int32_t type) { return type == CellStandalone || type == CellHWall || type == CellH2Wall; }

// The first piece found outside the walls of its row, and how fast the paddle went: what
// the watcher saw on one board.
struct BoardWatch {
  std::string name;
  int64_t frames = 0;       // frames of play looked at
  float fastest = 0.0f;     // the paddle's largest velocity: grid units it moves in a frame
  int32_t pieces = 0;       // paddle pieces on the board
  std::string firstEscape;  // empty while every piece stayed inside
};

// Looks at every paddle piece of the board in play, as the last frame left it. A piece's
// walls are the wall cells nearest to its place on the board (the Object's own position)
// in its row, to the left and to the right; the grid's edge where a row has none. The
// piece's cell must lie strictly between them, in the same row, and its slot must still
// be in play (a slot the game saw beyond the field's edge is no longer).
void LookAtPaddle(Engine& e, const Board& board, int64_t frame, BoardWatch* watch) {
  ++watch->frames;
  int32_t pieces = 0;
  for (int32_t i = 0; i < kMaxObjects && board.objects[i].used == 1; ++i) {
    const Object& o = board.objects[i];
    if (!HasFragment(o, kRowPaddle)) continue;
    const ObjectTemplate* slot = LinkedSlot(e, o);
    const int32_t home = GridIndex(o.x + 0.5f), row = GridIndex(o.z + 0.5f);
    if (!slot || home < 0 || row < 0) continue;
    ++pieces;
    watch->fastest = std::fmax(watch->fastest, std::fabs(slot->vx));
    int32_t left = home - 1, right = home + 1;
    while (left >= 0 && !IsWall(e.world.grid[left][row].type)) --left;
    while (right < kGridSize && !IsWall(e.world.grid[right][row].type)) ++right;
    const int32_t column = GridIndex(slot->x + 0.5f);
    const bool inside =
        column > left && column < right && GridIndex(slot->z + 0.5f) == row && slot->used == 1;
    if (!inside && watch->firstEscape.empty())
      watch->firstEscape = "frame " + std::to_string(frame) + ": piece " + std::to_string(i) + " at x " +
                           std::to_string(slot->x) + ", z " + std::to_string(slot->z) +
                           (slot->used == 1 ? "" : ", out of play") + ", walls at " + std::to_string(left) +
                           " and " + std::to_string(right) + " of row " + std::to_string(row);
  }
  watch->pieces = std::max(watch->pieces, pieces);
}

bool ReloadWaits(const Engine& e) { return std::string(e.MessageQueue).find("reload.") != std::string::npos; }

// The board the world holds, followed from before each frame. "reload." waiting in the
// queue starts, in the next play frame, the board the indexes then name, unless that board
// is not in use (the set is finished and the world stays); the indexes alone may name
// another board meanwhile (a cleared board raises in_board, game over resets it).
struct PlayedBoard {
  int32_t set = -1, board = -1;
  int32_t dueSet = -1, dueBoard = -1;  // a start that waits in the queue

  void Due(const Engine& e) {
    const bool named =
        e.inBoardset >= 0 && e.inBoardset < kMaxBoardsets && e.inBoard >= 0 && e.inBoard < kMaxBoards;
    dueSet = named ? e.inBoardset : -1;
    dueBoard = named ? e.inBoard : -1;
  }
  // The board to look at before this frame, or null: none yet, not in play, or a start
  // waits.
  const Board* Follow(const Engine& e) {
    if (ReloadWaits(e)) {
      Due(e);
      return nullptr;
    }
    if (dueSet >= 0 && e.world.boardsets[dueSet].boards[dueBoard].used) {
      set = dueSet;
      board = dueBoard;
    }
    dueSet = -1;
    if (set < 0 || e.gamemode != 1) return nullptr;
    return &e.world.boardsets[set].boards[board];
  }
};

// ---- The recorded game ----

struct ReplayWatch {
  std::vector<BoardWatch> boards;  // one per board started, in order
  PlayedBoard played;
  int32_t set = -1, board = -1;
};

void WatchReplayFrame(int64_t frame, void* user) {
  ReplayWatch& w = *static_cast<ReplayWatch*>(user);
  Engine& e = TheEngine();
  const Board* board = w.played.Follow(e);
  if (!board) return;
  if (w.played.set != w.set || w.played.board != w.board) {
    w.set = w.played.set;
    w.board = w.played.board;
    w.boards.push_back(BoardWatch{});
    w.boards.back().name = std::to_string(w.set) + ":" + std::to_string(w.board) + " " + board->name;
  }
  LookAtPaddle(e, *board, frame, &w.boards.back());
}

TEST(PaddleWalls, TheRecordedGameKeepsThePaddleInsideItsWalls) {
  const std::string dir = GameFolder("paddle-escape", "");
  std::filesystem::copy_file(FixturePath("01-Tutorial.brd"), dir + "/Boards/01-Tutorial.brd",
                             std::filesystem::copy_options::overwrite_existing);
  ScopedFolder in(dir);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  char error[300] = "";
  ASSERT_EQ(LoadReplay(TheEngine(), FixturePath("game.pxr").c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = -1;
  options.seed = 1;
  CopyField(options.replayPath, FixturePath("game.pxr").c_str());
  ReplayWatch watch;
  ASSERT_EQ(RunPellix(options, WatchReplayFrame, &watch), 0);
  // The game reached Tutorial board 8, where the paddle once moved further in a frame
  // than it is long (so far that it passed the wall whole), and played it for a while.
  bool reached = false;
  for (const BoardWatch& b : watch.boards) {
    EXPECT_TRUE(b.firstEscape.empty()) << b.name << ": " << b.firstEscape;
    if (b.name.rfind("0:7 ", 0) == 0 && b.fastest > static_cast<float>(b.pieces) && b.frames > 1000)
      reached = true;
  }
  EXPECT_TRUE(reached) << "the recorded game no longer reaches its fast steering on Tutorial board 8";
}

// ---- Fast steering on every shipped board ----

constexpr int32_t kFramesPerBoard = 900;
constexpr int32_t kLeftKey = 37, kRightKey = 39;

// Device pixels of the shipped 1024 x 768 window for a point in GUI units.
std::string At(int gx, int gy) {
  return std::to_string(gx * 1023 / 800) + " " + std::to_string(gy * 767 / 600);
}

// The engine's own random numbers, so the session is the same on every machine.
struct Lcg {
  uint32_t x;
  int32_t Next(int32_t n) {
    x = x * 214013u + 2531011u;
    return static_cast<int32_t>((x >> 16) & 0x7FFF) % n;
  }
};

// New Game, then from frame `from` to `to` the paddle is swung to and fro: runs of 2 to
// 30 frames one way, each with its own 94 to 390 counts of motion a frame, now and then
// an arrow key held with the motion or against it.
std::string FastSteering(int64_t from, int64_t to) {
  std::string input = "60 mouse " + At(400, 270) + "\n61 button 0 down\n63 button 0 up\n";
  Lcg random{12345};
  int32_t direction = -1, heldKey = 0;
  for (int64_t f = from; f < to;) {
    const int64_t run = 2 + random.Next(29);
    direction = -direction;
    // Half the runs hold no arrow key, a quarter the one of the motion, a quarter the other.
    const int32_t keyChoice = random.Next(4);
    const bool withMotion = keyChoice == 2;
    const int32_t key = keyChoice < 2 ? 0 : withMotion == (direction < 0) ? kLeftKey : kRightKey;
    if (key != heldKey) {
      if (heldKey) input += std::to_string(f) + " key " + std::to_string(heldKey) + " up\n";
      if (key) input += std::to_string(f) + " key " + std::to_string(key) + " down\n";
      heldKey = key;
    }
    const int32_t counts = random.Next(3) == 0 ? 390 : 94 + random.Next(297);  // a third at the top
    for (int64_t k = 0; k < run && f < to; ++k, ++f)
      input += std::to_string(f) + " move " + std::to_string(direction * counts) + " 0\n";
  }
  return input;
}

// Plays every board of every loaded set in turn for kFramesPerBoard frames each, from
// the first frame of play on. No ball is served, so none is lost and no board ends
// before its time: each is steered on for all of it.
struct Tour {
  struct Stop {
    int32_t set, board;
  };
  std::vector<Stop> stops;
  std::vector<BoardWatch> boards;  // by stop
  PlayedBoard played;
  int64_t playFrom = -1;

  static void Step(int64_t frame, void* user) {
    Tour& t = *static_cast<Tour*>(user);
    Engine& e = TheEngine();
    if (t.playFrom < 0 && e.gamemode == 1) t.playFrom = frame;
    if (t.playFrom < 0) return;
    if (const Board* board = t.played.Follow(e))
      for (size_t s = 0; s < t.stops.size(); ++s)
        if (t.stops[s].set == t.played.set && t.stops[s].board == t.played.board)
          LookAtPaddle(e, *board, frame, &t.boards[s]);
    const int64_t k = (frame - t.playFrom) / kFramesPerBoard;
    if ((frame - t.playFrom) % kFramesPerBoard != 0 || k >= static_cast<int64_t>(t.stops.size())) return;
    e.inBoardset = t.stops[k].set;
    e.inBoard = t.stops[k].board;
    if (!ReloadWaits(e)) AppendField(e.MessageQueue, "reload.");  // New Game's own start waits
    t.played.Due(e);
  }
};

struct Steering {
  const char* what;
  const char* settings;  // appended to the shipped settings
};

TEST(PaddleWalls, FastSteeringKeepsEveryPaddleInsideItsWallsOnEveryShippedBoard) {
  // The mouse speed as the recorded game had it and at the top the Options panel allows;
  // with the paddle's shipped quick follow and with the engine's glide.
  const Steering cases[] = {
      {"EMSpeed 95", "runfunct`EMSpeed=95;,\n"},
      {"EMSpeed and Mousespeed 300", "runfunct`EMSpeed=300;Mousespeed=300;,\n"},
      {"EMSpeed 95, PaddleFollow 0", "runfunct`EMSpeed=95;PaddleFollow=0;,\n"},
  };
  for (const Steering& c : cases) {
    const std::string dir = GameFolder("paddle-steering", c.settings);
    ScopedFolder in(dir);
    SetMeshImportHelperBinary(PELLIX_BINARY);
    StartCleanEngineWithoutDevice();
    // The board sets as the game will load them: read once to know the stops.
    Tour tour;
    {
      RunnerOptions probe{};
      probe.headless = 1;
      probe.frames = 1;
      probe.fps = 60;
      probe.seed = 1;
      ASSERT_EQ(RunPellix(probe), 0) << c.what;
      const Engine& e = TheEngine();
      for (int32_t s = 0; s < kMaxBoardsets; ++s)
        for (int32_t b = 0; b < kMaxBoards && e.world.boardsets[s].used; ++b)
          if (e.world.boardsets[s].boards[b].used) {
            tour.stops.push_back({s, b});
            tour.boards.push_back(BoardWatch{});
            tour.boards.back().name = std::string(e.world.boardsets[s].name) + " " + std::to_string(b + 1) +
                                      " " + e.world.boardsets[s].boards[b].name;
          }
    }
    ASSERT_FALSE(tour.stops.empty()) << c.what;
    const int64_t frames = 64 + static_cast<int64_t>(tour.stops.size() + 1) * kFramesPerBoard;
    WriteFile(dir + "/input.txt", FastSteering(70, frames));
    char error[200] = "";
    ASSERT_EQ(LoadInputScript((dir + "/input.txt").c_str(), error, sizeof(error)), 1) << error;
    StartCleanEngineWithoutDevice();
    RunnerOptions options{};
    options.headless = 1;
    options.frames = frames;
    options.fps = 60;
    options.seed = 1;
    CopyField(options.inputPath, (dir + "/input.txt").c_str());
    ASSERT_EQ(RunPellix(options, Tour::Step, &tour), 0) << c.what;
    for (const BoardWatch& b : tour.boards) {
      EXPECT_TRUE(b.firstEscape.empty()) << c.what << ", " << b.name << ": " << b.firstEscape;
      // The steering was fast enough to carry the whole paddle past a wall in one frame.
      EXPECT_GT(b.pieces, 0) << c.what << ", " << b.name;
      EXPECT_GT(b.fastest, static_cast<float>(b.pieces)) << c.what << ", " << b.name;
      EXPECT_GT(b.frames, kFramesPerBoard - 10) << c.what << ", " << b.name;
    }
  }
}
}  // namespace
