// What the benchmark programs share: a copy of the shipped content to run in, the real
// start-up through RunPellix with the measuring done from a frame hook (so every frame
// measured runs on the engine exactly as the game leaves it after start-up), and the
// bench board set that is added to the loaded ones: a full board of 1000 objects, a
// small one of 100 and an almost empty one.
//
// Used by bench/*.cpp only; everything here runs outside the measured frames.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "content/action_text.h"
#include "content/world.h"
#include "core/engine.h"
#include "game/game_frame.h"
#include "platform/assimp/mesh_import_helper.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "platform/sdl_gl/sdl_gl_backends.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "tests/unit/shipped_copy.h"

namespace bench {

constexpr int32_t kBenchSet = kMaxBoardsets - 1;  // the loaded content leaves it free
constexpr int32_t kFullBoard = 0;                 // 1000 objects
constexpr int32_t kSmallBoard = 1;                // 100 objects
constexpr int32_t kEmptyBoard = 2;                // a paddle and a ball

// The shipped content copied into a fresh temporary folder (the game writes Log.txt and
// Highscore.txt where it runs). Settings lines may be replaced, e.g. the screen size.
inline std::string CopyShippedContent(const char* settingsLine = nullptr) {
  char pattern[] = "/tmp/pellix-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  std::string dir = made;
  ::CopyShippedContent(dir);
  if (settingsLine) {
    std::ofstream settings(dir + "/settings.txt", std::ios::trunc);
    settings << "Pellix settings for a benchmark run.\n`tb10,\n" << settingsLine << "\n";
  }
  return dir;
}

inline void RemoveFolder(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

inline void Put(Board& board, int32_t* count, const char* name, const char* act, int32_t x, int32_t z) {
  if (*count >= kMaxObjects) return;
  Object& o = board.objects[(*count)++];
  CopyField(o.name, name);
  SetActionText(o, act);
  CopyField(o.origact, act);
  o.x = static_cast<float>(x);
  o.y = 0.0f;
  o.z = static_cast<float>(z);
  o.link = kNone;
  o.used = 1;
}

// A walled arena of size x size cells from the grid's corner: killers along the near
// edge, walls along the others, a floor, a paddle of five pieces, two balls and an Iball,
// and rows of blocks, hard walls, hard blocks and walls up to `objects` objects. Most
// pieces cannot be destroyed, so the board lasts far longer than a measurement.
inline void BuildArena(Board& board, const char* name, int32_t size, int32_t objects) {
  board = Board{};
  CopyField(board.name, name);
  CopyField(board.desc, "Benchmark board");
  board.used = 1;
  int32_t n = 0;
  Put(board, &n, "Floor", "none;", 0, 0);
  for (int32_t c = 0; c < size; ++c) {
    Put(board, &n, "Killer", "Killer;", c, 0);
    Put(board, &n, "Wall", "Standalone;", c, size - 1);
  }
  for (int32_t r = 1; r < size - 1; ++r) {
    Put(board, &n, "Wall", "Standalone;", 0, r);
    Put(board, &n, "Wall", "Standalone;", size - 1, r);
  }
  const int32_t mid = size / 2;
  Put(board, &n, "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", mid, 2);
  for (int32_t k = -2; k <= 2; ++k)
    if (k != 0) Put(board, &n, "Paddle", "my.x+=m.x;Paddle;", mid + k, 2);
  Put(board, &n, "Ball", "Ball;", size / 4, 3);
  Put(board, &n, "Ball", "Ball;", mid, 4);
  Put(board, &n, "IBall", "Iball;", 3 * size / 4, 3);
  for (int32_t r = size * 18 / 50; r < size - 1 && n < objects; ++r)
    for (int32_t c = 1; c < size - 1 && n < objects; ++c) {
      switch ((c + r) % 7) {
        case 0: Put(board, &n, "Block", "Dest;NFNL;50Points;", c, r); break;
        case 3: Put(board, &n, "HWall", "HWall;Standalone;", c, r); break;
        case 5: Put(board, &n, "HBlock", "HBlock;NFNL;Standalone;", c, r); break;
        default: Put(board, &n, "Wall", "Standalone;", c, r); break;
      }
    }
}

inline int32_t ObjectCount(const Board& board) {
  int32_t n = 0;
  while (n < kMaxObjects && board.objects[n].used == 1) ++n;
  return n;
}

// The bench set after the loaded ones: the full board, the small board, the empty one.
inline void AddBenchBoards(Engine& e) {
  Boardset& set = e.world.boardsets[kBenchSet];
  set = Boardset{};
  set.used = 1;
  CopyField(set.name, "Bench");
  CopyField(set.desc, "Boards for the benchmarks");
  BuildArena(set.boards[kFullBoard], "Full", 50, kMaxObjects);
  BuildArena(set.boards[kSmallBoard], "Small", 12, 100);
  Board& empty = set.boards[kEmptyBoard];
  empty = Board{};
  CopyField(empty.name, "Empty");
  CopyField(empty.desc, "Benchmark board");
  empty.used = 1;
  int32_t n = 0;
  Put(empty, &n, "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 25, 2);
  Put(empty, &n, "Ball", "Ball;", 25, 20);
  Put(empty, &n, "Block", "Dest;NFNL;50Points;", 25, 45);
}

// The panel screens of the shipped theme: in_pan 0 main menu, 2 the in-game bar, 5 the
// editor.
constexpr int32_t kMenuScreen = 0, kGameScreen = 2, kEditorScreen = 5;

// Starts a board in play (gamemode 1) or in the editor (gamemode 2): the theme's screen
// for it, the board started by "reload." in one game frame.
inline void StartBoardOf(Engine& e, int32_t set, int32_t board, int32_t gamemode) {
  e.infoPanelShown = 0;
  e.paused = 0;
  e.inBoardset = set;
  e.inBoard = board;
  e.gamemode = gamemode;
  e.inPan = gamemode == 2 ? kEditorScreen : kGameScreen;
  e.lives = 3;
  e.score = 0;
  e.selectedTemplate = kNone;
  e.selectedObject = kNone;
  CopyField(e.MessageQueue, "reload.");
  GameFrame(e);
  e.serving = 0;  // served at once (the shipped settings make balls wait): they move
}

// The same for a board of the bench set.
inline void StartBenchBoard(Engine& e, int32_t board, int32_t gamemode) {
  StartBoardOf(e, kBenchSet, board, gamemode);
}

// The main menu, no board in play.
inline void ShowMainMenu(Engine& e) {
  e.infoPanelShown = 0;
  e.gamemode = 0;
  e.inPan = kMenuScreen;
  GameFrame(e);
}

// Whether a board in play has to be started again before the next measured frame: its
// clock is close to the minute after which its blocks explode, a life was lost, or the
// panels left play.
inline bool PlayNeedsRestartOf(const Engine& e, int32_t set, int32_t board) {
  return e.boardTime > 30.0f || e.lives != 3 || e.gamemode != 1 || e.inBoard != board || e.inBoardset != set;
}
inline bool PlayNeedsRestart(const Engine& e, int32_t board) {
  return PlayNeedsRestartOf(e, kBenchSet, board);
}

// The densest board of the shipped content: "Labyrinth" of the second board set (328
// objects).
constexpr int32_t kDensestShippedSet = 1, kDensestShippedBoard = 12;

// The pointer in device pixels of a point in GUI units (800 x 600 over the device).
inline void PointAt(Engine& e, float guiX, float guiY) {
  int32_t x = static_cast<int32_t>(guiX * static_cast<float>(e.deviceWidth) / 800.0f);
  int32_t y = static_cast<int32_t>(guiY * static_cast<float>(e.deviceHeight) / 600.0f);
  e.mouse.SetPosition(x, y);
}

// Opens a rubber band in the editor: the left button goes down over the floor near the
// upper left and the pointer is dragged toward the lower right, where it stays with the
// button held; every later editor frame picks the pieces projected inside the band.
inline void OpenRubberBand(Engine& e) {
  PointAt(e, 160.0f, 50.0f);
  GameFrame(e);
  SetScriptedButton(0, 1);
  GameFrame(e);
  GameFrame(e);
  PointAt(e, 790.0f, 495.0f);
  GameFrame(e);
}

inline void CloseRubberBand(Engine& e) {
  SetScriptedButton(0, 0);
  GameFrame(e);
}

// The paddle's input of frame k: the mouse swings left and right.
inline void SwingMouse(int64_t k) {
  static const int32_t kSwing[8] = {6, 9, 6, 0, -6, -9, -6, 0};
  AddScriptedMotion(kSwing[(k / 8) % 8], 0);
}

// The main() of a benchmark program: this binary is also the game's mesh-import helper;
// the benchmarks registered so far run from the hook of the first game frame of a
// headless run over a copy of the shipped content, with the bench boards added and the
// 60 frames-per-second virtual clock.
inline int RunBenchmarksInGame(int argc, char** argv) {
  const int32_t helper = RunMeshImportHelper(argc, argv);
  if (helper >= 0) return helper;
  InstallSdlGlBackends();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::string dir = CopyShippedContent();
  if (chdir(dir.c_str()) != 0) return 1;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 1;
  options.fps = 60.0;
  options.seed = 1;
  auto hook = [](int64_t frame, void*) {
    if (frame != 0) return;
    AddBenchBoards(TheEngine());
    benchmark::RunSpecifiedBenchmarks();
    // The frame this hook runs before, and the shut-down, see the main menu again.
    ShowMainMenu(TheEngine());
  };
  const int32_t status = RunPellix(options, hook, nullptr);
  benchmark::Shutdown();
  if (chdir("/") != 0) return 1;
  RemoveFolder(dir);
  return status == 0 ? 0 : 1;
}

}  // namespace bench
