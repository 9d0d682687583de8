// One play frame on a full board: 1000 objects (walls around, about 800 blocks and hard
// walls, a paddle of five pieces, three balls), headless. BM_PlayFrame times the play
// part of the frame (messages, object pass, end-of-board tests, bonus pass, queueing of
// the shown slots); BM_GameFrame times the whole game frame in play mode on the headless
// backend with a 60 frames-per-second virtual clock (GUI frame, camera, the 20 panels of
// an empty theme, the play part, message boxes and the end of the frame). The board is
// set up again every few seconds of game time, outside the timed region, so the balls
// never clear it.
#include <benchmark/benchmark.h>

#include "content/world.h"
#include "core/engine.h"
#include "game/game_frame.h"
#include "game/game_messages.h"
#include "game/play_frame.h"
#include "platform/counter.h"
#include "platform/headless_backend.h"

namespace {
constexpr int32_t kFramesPerBoard = 600;

void AddTemplate(Engine& e, const char* name) {
  int32_t t = FirstFreeTemplate(e.world);
  ObjectTemplate& tmpl = e.world.objectstore[t];
  tmpl.used = 1;
  CopyField(tmpl.name, name);
  TemplatePart& part = tmpl.parts[0];
  part.kind = kPartMesh;
  CopyField(part.meshname, name);
  CopyField(part.texname, name);
  part.x1 = part.y1 = part.z1 = 1.0f;
}

void Put(Board& board, int32_t* count, const char* name, const char* act, float x, float z) {
  Object& o = board.objects[(*count)++];
  CopyField(o.name, name);
  CopyField(o.act, act);
  CopyField(o.origact, act);
  o.x = x;
  o.z = z;
  o.used = 1;
  o.link = kNone;
}

void BuildWorld(Engine& e) {
  g_platform = HeadlessBackend();
  ResetEngine();
  e.fpsCurrent = 60.0f;
  e.lives = 3;
  const char* kinds[] = {"Wall", "Block", "Paddle", "Ball", "IBall", "Killer", "HWall", "H2Wall",
                         "HBlock", "H2Block"};
  for (const char* kind : kinds) AddTemplate(e, kind);
  const char* meshes[] = {"Wall", "Block", "Paddle", "Ball", "part", "spart", "espart", "hqpart"};
  for (int32_t m = 0; m < 8; ++m) {
    CopyField(e.world.meshstore[m].name, meshes[m]);
    e.world.meshstore[m].loaded = 1;
  }
  Boardset& set = e.world.boardsets[0];
  set.used = 1;
  CopyField(set.name, "Bench");
  Board& board = set.boards[0];
  board.used = 1;
  CopyField(board.name, "Full");
  int32_t n = 0;
  for (int32_t c = 0; c < 50; ++c) {
    Put(board, &n, "Wall", "Standalone;", c, 49);
    Put(board, &n, "Killer", "Killer;", c, 0);
  }
  for (int32_t r = 1; r < 49; ++r) {
    Put(board, &n, "Wall", "Standalone;", 0, r);
    Put(board, &n, "Wall", "Standalone;", 49, r);
  }
  for (int32_t k = 0; k < 5; ++k) Put(board, &n, "Paddle", "my.x+=m.x;cam.x=my.x;Paddle;", 20 + k, 2);
  Put(board, &n, "Ball", "Ball;", 15, 8);
  Put(board, &n, "Ball", "Ball;", 25, 9);
  Put(board, &n, "IBall", "Iball;", 35, 10);
  // Rows of blocks and hard walls, most of them not destroyable so the board lasts.
  for (int32_t r = 18; n < kMaxObjects; ++r)
    for (int32_t c = 1; c < 49 && n < kMaxObjects; ++c) {
      if ((c + r) % 7 == 0) Put(board, &n, "Block", "Dest;NFNL;50Points;", c, r);
      else if ((c + r) % 7 == 3) Put(board, &n, "HWall", "HWall;Standalone;", c, r);
      else Put(board, &n, "Wall", "Standalone;NFNL;", c, r);
    }
}

void StartAgain(Engine& e) {
  e.inBoard = 0;
  e.MessageQueue[0] = '\0';
  StartBoard(e);
  e.world.eobj[e.world.boardsets[0].boards[0].objects[205].link].vx = 0.6f;
  e.world.eobj[e.world.boardsets[0].boards[0].objects[205].link].vz = 0.8f;
}

void BM_PlayFrame(benchmark::State& state) {
  Engine& e = TheEngine();
  BuildWorld(e);
  StartAgain(e);
  int32_t frames = 0;
  for (auto _ : state) {
    if (++frames % kFramesPerBoard == 0 || e.MessageQueue[0] != '\0') {
      state.PauseTiming();
      StartAgain(e);
      state.ResumeTiming();
    }
    e.queues.meshCount = 0;  // the renderer empties the list after drawing it
    RunPlayFrame(e);
    e.frameCount64 += 1;  // as the game frame counts it
    benchmark::DoNotOptimize(e.queues.meshCount);
  }
  state.counters["meshes"] = e.queues.meshCount;
  state.counters["balls"] = e.ballCount;
  state.counters["blocks"] = e.blockCount;
  state.counters["bonusCounter"] = e.world.bonusCounter;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameFrame(benchmark::State& state) {
  Engine& e = TheEngine();
  BuildWorld(e);
  InstallVirtualClock(g_platform, 60.0);
  e.timer.Start();
  e.gamemode = 1;
  e.mouse = &e.mouseRecord;
  e.camera.a = 3.14159265f / 2.0f;
  StartAgain(e);
  int32_t frames = 0;
  for (auto _ : state) {
    if (++frames % kFramesPerBoard == 0 || e.MessageQueue[0] != '\0') {
      state.PauseTiming();
      StartAgain(e);
      state.ResumeTiming();
    }
    GameFrame();
    benchmark::DoNotOptimize(e.frameCount64);
  }
  state.counters["fps"] = e.fpsCurrent;
  state.counters["balls"] = e.ballCount;
  state.counters["blocks"] = e.blockCount;
  state.counters["bonusCounter"] = e.world.bonusCounter;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
