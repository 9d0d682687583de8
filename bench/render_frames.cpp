// Rendered frames per second of the whole game at 800 x 600 with the SDL backend and the
// OpenGL device (with no display set, SDL_VIDEODRIVER=offscreen gives Mesa's software
// renderer), on the shipped content with its screen size set to 800 x 600. The virtual
// clock (60 frames per second) turns the backend's frame pacing off, so every frame is
// drawn as fast as it can be; the wall time from the end of the hook before one game
// frame to the start of the hook before the next is that frame (input, the game frame,
// its rendering and presentation, the message loop).
//
// Four phases in one run: the main menu (no world), a board in play that holds only a
// paddle, a ball and a block (the empty frame), the densest shipped board in play, and
// the full bench board of 1000 objects in play. A board is started again, outside the measured frames,
// whenever a life is lost or its clock nears the minute. With --headless the same runs on the null device.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_world.h"

namespace {

enum Phase : int32_t { kWarmUp, kMenu, kEmpty, kShipped, kFull, kPhaseCount };
const char* const kPhaseNames[kPhaseCount] = {"start-up", "main menu (no world)", "empty board in play",
                                              "densest shipped board (328 objects)",
                                              "full board in play (1000 objects)"};
constexpr int64_t kPhaseStart[kPhaseCount] = {0, 30, 330, 630, 1230};
constexpr int64_t kLastFrame = 1830;
constexpr int64_t kSettleFrames = 10;

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
  double hookEnd = 0;  // when the hook before the frame being run returned
  bool measure = false;
  Phase phase = kWarmUp;
  std::vector<double> times[kPhaseCount];
};
Run s_run;

Phase PhaseOf(int64_t frame) {
  Phase p = kWarmUp;
  for (int32_t k = 0; k < kPhaseCount; ++k)
    if (frame >= kPhaseStart[k]) p = static_cast<Phase>(k);
  return p;
}

void Hook(int64_t frame, void*) {
  const double start = NowMs();
  if (s_run.measure) s_run.times[s_run.phase].push_back(start - s_run.hookEnd);
  Engine& e = TheEngine();
  const Phase phase = PhaseOf(frame);
  const int64_t k = frame - kPhaseStart[phase];
  bool restarted = false;
  if (frame == kPhaseStart[kEmpty]) bench::AddBenchBoards(e);
  if (phase == kEmpty && (k == 0 || bench::PlayNeedsRestart(e, bench::kEmptyBoard))) {
    bench::StartBenchBoard(e, bench::kEmptyBoard, 1);
    restarted = true;
  }
  if (phase == kShipped &&
      (k == 0 || bench::PlayNeedsRestartOf(e, bench::kDensestShippedSet, bench::kDensestShippedBoard))) {
    bench::StartBoardOf(e, bench::kDensestShippedSet, bench::kDensestShippedBoard, 1);
    restarted = true;
  }
  if (phase == kFull && (k == 0 || bench::PlayNeedsRestart(e, bench::kFullBoard))) {
    bench::StartBenchBoard(e, bench::kFullBoard, 1);
    restarted = true;
  }
  if (phase != kWarmUp && phase != kMenu) bench::SwingMouse(k);
  // The frame after a board start still shows its first explosions of messages: it is
  // measured like any other, but a phase's first frames are not.
  s_run.measure = phase != kWarmUp && k >= kSettleFrames && !restarted;
  s_run.phase = phase;
  s_run.hookEnd = NowMs();
}

struct Summary {
  double median, mean, p95, fps;
};

Summary Summarise(std::vector<double> t) {
  Summary s{};
  if (t.empty()) return s;
  std::sort(t.begin(), t.end());
  double sum = 0;
  for (double v : t) sum += v;
  s.median = t[t.size() / 2];
  s.mean = sum / static_cast<double>(t.size());
  s.p95 = t[t.size() * 95 / 100];
  s.fps = 1000.0 / s.mean;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t helper = RunMeshImportHelper(argc, argv);
  if (helper >= 0) return helper;
  InstallSdlGlBackends();
  const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string dir = bench::CopyShippedContent(
      "settings`1,800,600,1,1,5,\nrunfunct`WarnLevel=0;AQuality=1;PannAnim=1;LoopCheck=0;Mousespeed=50;,");
  if (chdir(dir.c_str()) != 0) return 1;
  RunnerOptions options{};
  options.headless = headless ? 1 : 0;
  options.frames = kLastFrame;
  options.fps = 60.0;
  options.seed = 1;
  const int32_t status = RunPellix(options, Hook, nullptr);
  if (chdir("/") != 0) return 1;
  bench::RemoveFolder(dir);
  if (status != 0) {
    std::fprintf(stderr, "render_frames: the game did not start (status %d)\n", status);
    return 1;
  }

  std::printf("%s at 800 x 600, frame times in ms\n", headless ? "null device" : "OpenGL device");
  std::printf("%-38s %7s %8s %8s %8s %8s\n", "phase", "frames", "median", "mean", "p95", "fps");
  Summary s[kPhaseCount];
  for (int32_t p = kMenu; p < kPhaseCount; ++p) {
    s[p] = Summarise(s_run.times[p]);
    std::printf("%-38s %7zu %8.3f %8.3f %8.3f %8.1f\n", kPhaseNames[p], s_run.times[p].size(), s[p].median,
                s[p].mean, s[p].p95, s[p].fps);
  }
  std::printf("full board over the empty board: %+.3f ms a frame (median), over the menu: %+.3f ms\n",
              s[kFull].median - s[kEmpty].median, s[kFull].median - s[kMenu].median);
  std::printf("densest shipped board over the empty board: %+.3f ms a frame (median)\n",
              s[kShipped].median - s[kEmpty].median);
  return 0;
}
