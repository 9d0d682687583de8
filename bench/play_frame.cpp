// One game frame in play, headless, on the engine as start-up leaves it with the shipped
// content (theme, textures, meshes, templates) and the device started on the null
// graphics device: the GUI frame, the camera, the 20 panels of the theme with the in-game
// bar, the play messages, the object pass, the bonus pass, the queueing of the shown
// slots, the message boxes and the rendered frame (meshes, strips, quads, cursor, texts).
//
// PlayFrame/1000 runs on the full board: 1000 objects in a walled 50 x 50 arena (about
// 800 blocks, hard walls, hard blocks and walls inside the walls, a paddle of five
// pieces, two balls and an Iball), with blocks exploding and bonuses falling as the balls
// break them. PlayFrame/100 runs the same on a 12 x 12 arena of 100 objects, so the two
// tell how the cost of a frame grows with the objects on the board. The mouse swings
// the paddle left and right. A board is started again, outside the timed region, before
// its clock nears the minute after which its blocks explode and whenever a life is lost.
#include "bench/bench_world.h"
#include "game/game_world.h"
#include "platform/gfx_null.h"

namespace {

void PlayFrame(benchmark::State& state, int32_t board) {
  Engine& e = TheEngine();
  bench::StartBenchBoard(e, board, 1);
  int64_t k = 0;
  int64_t restarts = 0;
  for (auto _ : state) {
    if (bench::PlayNeedsRestart(e, board)) {
      state.PauseTiming();
      bench::StartBenchBoard(e, board, 1);
      ++restarts;
      state.ResumeTiming();
    }
    bench::SwingMouse(k++);
    GameFrame(e);
  }
  const Board& played = e.world.boardsets[bench::kBenchSet].boards[board];
  int32_t bonuses = 0;
  for (const Bonus& b : e.world.bonuses) bonuses += b.type != 0;
  state.counters["objects"] = bench::ObjectCount(played);
  state.counters["subsetsDrawn"] = NullGfxGetRecording()->frame.subsetCount;
  state.counters["balls"] = e.ballCount;
  state.counters["blocks"] = e.blockCount;
  state.counters["bonusesFalling"] = bonuses;
  state.counters["destroyedSinceStart"] = e.world.bonusCounter;
  state.counters["restarts"] = static_cast<double>(restarts);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("PlayFrame/1000", PlayFrame, bench::kFullBoard)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("PlayFrame/100", PlayFrame, bench::kSmallBoard)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  return bench::RunBenchmarksInGame(argc, argv);
}
