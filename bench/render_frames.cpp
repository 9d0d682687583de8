// Rendered frames of the whole game with the SDL backend and the OpenGL device (with no
// display set, SDL_VIDEODRIVER=offscreen gives Mesa's software renderer), on the shipped
// content with the shipped settings, only the screen size set. The wall time from the end
// of the hook before one game frame to the start of the hook before the next is that
// frame (input, the game frame, its rendering and presentation, the message loop); the
// CPU time of the whole process over the same span (user + system, every thread of the
// driver included) is its cost, steadier than the wall time on a busy machine.
//
// Four phases in one run: the main menu (no world), a board in play that holds only a
// paddle, a ball and a block (the empty frame), the densest shipped board in play (the
// board of the loaded sets with the most objects, counted when the run starts), and the
// full bench board of 1000 objects in play. A board is started again, outside the measured
// frames, whenever a life is lost or its clock nears the minute.
//
//   bench_render_frames [--headless] [--size W H] [--phase-frames N] [--paced]
//     --headless      the null device instead of OpenGL
//     --size W H      the screen size (else the shipped settings' size)
//     --phase-frames  frames a phase (300)
//     --paced         the real clock and the game's own 60 fps pacing instead of the virtual
//                     clock: the "cores" column is then what the game costs a player
// Each phase's line ends with its frames a second, CPU milliseconds a frame and cores used
// (CPU seconds over wall seconds).
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_world.h"

namespace {

enum Phase : int32_t { kWarmUp, kMenu, kEmpty, kShipped, kFull, kPhaseCount };
constexpr int64_t kWarmUpFrames = 30;
constexpr int64_t kSettleFrames = 10;

struct Clock {
  double wallMs, cpuMs;
};

Clock Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  return {static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6, cpu};
}

struct Run {
  int64_t phaseFrames = 300;
  Clock hookEnd{};  // when the hook before the frame being run returned
  bool measure = false;
  Phase phase = kWarmUp;
  int32_t densestSet = kNone, densestBoard = kNone, densestObjects = 0;
  char densestName[64] = "none";
  int32_t w = 0, h = 0;  // the device's size
  std::vector<double> times[kPhaseCount];
  double cpuMs[kPhaseCount] = {};
};
Run s_run;

int64_t PhaseStart(Phase p) {
  return p == kWarmUp ? 0 : kWarmUpFrames + static_cast<int64_t>(p - kMenu) * s_run.phaseFrames;
}

Phase PhaseOf(int64_t frame) {
  Phase p = kWarmUp;
  for (int32_t k = 0; k < kPhaseCount; ++k)
    if (frame >= PhaseStart(static_cast<Phase>(k))) p = static_cast<Phase>(k);
  return p;
}

// The board of the loaded sets (not the bench set) with the most objects.
void FindDensestShippedBoard(const Engine& e) {
  for (int32_t s = 0; s < bench::kBenchSet; ++s) {
    const Boardset& set = e.world.boardsets[s];
    if (!set.used) continue;
    for (int32_t b = 0; b < kMaxBoards; ++b) {
      if (!set.boards[b].used) continue;
      const int32_t n = bench::ObjectCount(set.boards[b]);
      if (n > s_run.densestObjects) {
        s_run.densestSet = s;
        s_run.densestBoard = b;
        s_run.densestObjects = n;
        std::snprintf(s_run.densestName, sizeof s_run.densestName, "%s", set.boards[b].name);
      }
    }
  }
}

// Starts the phase's board on its first frame and again whenever it has to; true when it did.
bool KeepBoard(Engine& e, Phase phase, int64_t k) {
  if (phase == kEmpty && (k == 0 || bench::PlayNeedsRestart(e, bench::kEmptyBoard))) {
    bench::StartBenchBoard(e, bench::kEmptyBoard, 1);
    return true;
  }
  if (phase == kShipped && s_run.densestSet != kNone &&
      (k == 0 || bench::PlayNeedsRestartOf(e, s_run.densestSet, s_run.densestBoard))) {
    bench::StartBoardOf(e, s_run.densestSet, s_run.densestBoard, 1);
    return true;
  }
  if (phase == kFull && (k == 0 || bench::PlayNeedsRestart(e, bench::kFullBoard))) {
    bench::StartBenchBoard(e, bench::kFullBoard, 1);
    return true;
  }
  return false;
}

// Whether each frame is flushed from the hook: with the offscreen driver the swap shows
// nothing and flushes nothing, and Mesa's software renderer draws only what is flushed
// (or read back), so a frame drawn straight into the window would be queued and dropped
// by the next clear, never drawn. A window's swap flushes; this does the same.
bool s_flushFrames = false;

void Hook(int64_t frame, void*) {
  if (s_flushFrames && frame > 0) glFlush();
  const Clock start = Now();
  if (s_run.measure) {
    s_run.times[s_run.phase].push_back(start.wallMs - s_run.hookEnd.wallMs);
    s_run.cpuMs[s_run.phase] += start.cpuMs - s_run.hookEnd.cpuMs;
  }
  Engine& e = TheEngine();
  const Phase phase = PhaseOf(frame);
  const int64_t k = frame - PhaseStart(phase);
  s_run.w = e.deviceWidth;  // the window's size is known once it is shown
  s_run.h = e.deviceHeight;
  if (frame == PhaseStart(kEmpty)) {
    FindDensestShippedBoard(e);
    bench::AddBenchBoards(e);
  }
  const bool restarted = KeepBoard(e, phase, k);
  if (phase != kWarmUp && phase != kMenu) bench::SwingMouse(k);
  // The frame after a board start still shows its first explosions of messages: it is
  // measured like any other, but a phase's first frames are not.
  s_run.measure = phase != kWarmUp && k >= kSettleFrames && !restarted;
  s_run.phase = phase;
  s_run.hookEnd = Now();
}

struct Summary {
  double median, mean, p95, fps, cpuMs, cores;
};

Summary Summarise(std::vector<double> t, double cpuMs) {
  Summary s{};
  if (t.empty()) return s;
  std::sort(t.begin(), t.end());
  double sum = 0;
  for (double v : t) sum += v;
  s.median = t[t.size() / 2];
  s.mean = sum / static_cast<double>(t.size());
  s.p95 = t[t.size() * 95 / 100];
  s.fps = 1000.0 / s.mean;
  s.cpuMs = cpuMs / static_cast<double>(t.size());
  s.cores = cpuMs / sum;
  return s;
}

// The shipped settings with the screen size of the settings line replaced (log mode,
// width, height, windowed, multisampling, quality).
void SetScreenSize(const std::string& dir, int32_t w, int32_t h) {
  const std::string path = dir + "/settings.txt";
  std::ifstream in(path);
  std::string text, line;
  while (std::getline(in, line)) {
    if (line.rfind("settings`", 0) == 0) {
      const size_t first = line.find(',');
      const size_t third = first == std::string::npos ? first : line.find(',', line.find(',', first + 1) + 1);
      if (third != std::string::npos)
        line = line.substr(0, first + 1) + std::to_string(w) + "," + std::to_string(h) + line.substr(third);
    }
    text += line + "\n";
  }
  in.close();
  std::ofstream(path, std::ios::trunc) << text;
}

struct Args {
  bool headless = false, paced = false;
  int32_t w = 0, h = 0;  // 0: the shipped settings' size
  int64_t phaseFrames = 300;
};

bool ParseArgs(int argc, char** argv, Args* a) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      a->headless = true;
    } else if (std::strcmp(argv[i], "--paced") == 0) {
      a->paced = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
      a->w = std::atoi(argv[i + 1]);
      a->h = std::atoi(argv[i + 2]);
      i += 2;
    } else if (std::strcmp(argv[i], "--phase-frames") == 0 && i + 1 < argc) {
      a->phaseFrames = std::atoll(argv[++i]);
    } else {
      return false;
    }
  }
  return a->w >= 0 && a->h >= 0 && a->phaseFrames > kSettleFrames;
}

void Report(const Args& a) {
  std::printf("%s at %d x %d, %s, frame times in ms\n", a.headless ? "null device" : "OpenGL device", s_run.w,
              s_run.h, a.paced ? "paced to 60 fps (real clock)" : "unpaced (virtual clock)");
  std::printf("%-50s %6s %8s %8s %8s %7s %7s %6s\n", "phase", "frames", "median", "mean", "p95", "fps",
              "cpu_ms", "cores");
  char shipped[96];
  std::snprintf(shipped, sizeof shipped, "densest shipped board (%s, %d objects)", s_run.densestName,
                s_run.densestObjects);
  const char* const names[kPhaseCount] = {"start-up", "main menu (no world)", "empty board in play", shipped,
                                          "full board in play (1000 objects)"};
  Summary s[kPhaseCount];
  for (int32_t p = kMenu; p < kPhaseCount; ++p) {
    s[p] = Summarise(s_run.times[p], s_run.cpuMs[p]);
    std::printf("%-50s %6zu %8.3f %8.3f %8.3f %7.1f %7.2f %6.2f\n", names[p], s_run.times[p].size(),
                s[p].median, s[p].mean, s[p].p95, s[p].fps, s[p].cpuMs, s[p].cores);
  }
  std::printf("full board over the empty board: %+.3f ms a frame (median), over the menu: %+.3f ms\n",
              s[kFull].median - s[kEmpty].median, s[kFull].median - s[kMenu].median);
  std::printf("densest shipped board over the empty board: %+.3f ms a frame (median)\n",
              s[kShipped].median - s[kEmpty].median);
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t helper = RunMeshImportHelper(argc, argv);
  if (helper >= 0) return helper;
  Args args;
  if (!ParseArgs(argc, argv, &args)) {
    std::fprintf(stderr,
                 "usage: bench_render_frames [--headless] [--size W H] [--phase-frames N] [--paced]\n");
    return 2;
  }
  InstallSdlGlBackends();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  s_run.phaseFrames = args.phaseFrames;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  s_flushFrames = !args.headless && driver && std::strcmp(driver, "offscreen") == 0;
  const std::string dir = bench::CopyShippedContent();
  if (args.w > 0 && args.h > 0) SetScreenSize(dir, args.w, args.h);
  if (chdir(dir.c_str()) != 0) return 1;
  RunnerOptions options{};
  options.headless = args.headless ? 1 : 0;
  options.frames = PhaseStart(kFull) + s_run.phaseFrames;
  options.fps = args.paced ? 0.0 : 60.0;
  options.seed = 1;
  const int32_t status = RunPellix(options, Hook, nullptr);
  if (chdir("/") != 0) return 1;
  bench::RemoveFolder(dir);
  if (status != 0) {
    std::fprintf(stderr, "render_frames: the game did not start (status %d)\n", status);
    return 1;
  }
  Report(args);
  return 0;
}
