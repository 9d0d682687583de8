// One game frame in the editor, headless, on the full board of 1000 objects with a rubber
// band open: the left button went down over the floor near the upper left and the
// pointer was dragged to the lower right, where it stays with the button held, so every
// frame projects each of the 1000 pieces onto the screen and picks those inside the band.
// The frame also runs the editor's panels (tool bar, piece list, object information,
// live log), the editor messages, the preview, the floor quad, the board counts and the
// rendering of every shown slot on the null graphics device.
#include "bench/bench_world.h"

namespace {

void EditorFrame(benchmark::State& state) {
  Engine& e = TheEngine();
  bench::StartBenchBoard(e, bench::kFullBoard, 2);
  bench::OpenRubberBand(e);
  for (auto _ : state) GameFrame(e);
  state.counters["selectedObject"] = e.selectedObject;
  state.counters["meshesQueued"] = e.queues.meshCount;
  bench::CloseRubberBand(e);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("EditorFrame/1000/RubberBand", EditorFrame)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  return bench::RunBenchmarksInGame(argc, argv);
}
