// Heap allocations inside game frames. This program replaces the allocator of its own
// process (malloc, calloc, realloc, the aligned allocations and operator new, through
// glibc's __libc_ functions) with counting versions, runs the game headless over a copy
// of the shipped content and counts, frame by frame, every allocation made between the
// hook before one game frame and the hook before the next: the frame itself, its
// rendering on the null device and the message loop around it.
//
// The run walks through the main menu and the other menu screens with the pointer on
// their buttons, a game on a shipped board with the mouse swinging the paddle (boards
// loading, balls lost, blocks exploding, messages shown), the full bench board of 1000
// objects in play, the info panel (F3) over it, and the editor on the full board with a
// rubber band open. The shipped game is recorded as every game is, and its replay is
// written in a measured frame when the menu is brought back. A phase is measured from its tenth frame on (its
// steady state); the program prints each phase's count and exits with status 1 when any measured frame
// allocated, naming the first such allocations with a backtrace.
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/bench_world.h"
#include "game/game_world.h"
#include "platform/gfx_null.h"
#include "program/replay_recorder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator cannot be replaced; nothing is counted in such a build.
int main() {
  std::puts("frame_allocations: not available in a sanitizer build");
  return 0;
}
#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
// Counting is armed only while a game frame runs; the program itself allocates freely.
bool s_armed = false;
bool s_inReport = false;
uint64_t s_allocations = 0;
int32_t s_reportsLeft = 3;  // backtraces printed for the first allocations found

void Count() {
  if (!s_armed || s_inReport) return;
  ++s_allocations;
  if (s_reportsLeft <= 0) return;
  --s_reportsLeft;
  s_inReport = true;
  void* frames[32];
  const int n = backtrace(frames, 32);
  std::fputs("frame_allocations: an allocation inside a frame, from:\n", stderr);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  s_inReport = false;
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t size) {
  Count();
  return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}
}

void* operator new(size_t size) {
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new(size_t size, std::align_val_t alignment) {
  void* p = aligned_alloc(static_cast<size_t>(alignment), size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }

namespace {

// The phases of the run, by the game frame they start at.
enum Phase : int32_t {
  kStartUp,
  kMenus,
  kShippedGame,
  kReplayWritten,
  kFullBoard,
  kInfoPanel,
  kEditorBand,
  kPhaseCount
};
const char* const kPhaseNames[kPhaseCount] = {"start-up and first frames",
                                              "menus (main, board sets, options, high scores, help)",
                                              "play on the first shipped board (recorded)",
                                              "back to the menu: the game's replay written",
                                              "play on the full board (1000 objects)",
                                              "info panel (F3) over the full board",
                                              "editor on the full board, rubber band open"};
constexpr int64_t kPhaseStart[kPhaseCount] = {0, 20, 700, 2300, 2330, 3330, 3630};
constexpr int64_t kLastFrame = 4330;
constexpr int64_t kSettleFrames = 10;  // a phase is measured from its tenth frame on

struct PhaseCount {
  int64_t frames, framesWithAllocations, allocations, worst, firstFrame;
};
PhaseCount s_counts[kPhaseCount];
Phase s_phase = kStartUp;
bool s_recordedBeforeMenu = false;
int64_t s_phaseFrame = 0;

Phase PhaseOf(int64_t frame) {
  Phase p = kStartUp;
  for (int32_t k = 0; k < kPhaseCount; ++k)
    if (frame >= kPhaseStart[k]) p = static_cast<Phase>(k);
  return p;
}

// The menu screens of the shipped theme, each shown for a while with the pointer moving
// over its buttons (in GUI units).
void StepMenus(Engine& e, int64_t k) {
  static const int32_t kScreens[] = {0, 1, 3, 4, 6, 0};
  e.inPan = kScreens[(k / 110) % 6];
  bench::PointAt(e, 250.0f + static_cast<float>((k * 7) % 300), 200.0f + static_cast<float>((k * 11) % 300));
}

// The phase's work before frame `frame`; runs with counting off.
void Steer(Engine& e, int64_t frame) {
  const Phase phase = PhaseOf(frame);
  const int64_t k = frame - kPhaseStart[phase];
  switch (phase) {
    case kStartUp: break;
    case kMenus: StepMenus(e, k); break;
    case kShippedGame:
      // New Game from the main menu, then the mouse swings the paddle.
      if (k == 0) {
        e.inPan = bench::kMenuScreen;
        bench::PointAt(e, 400.0f, 270.0f);
      }
      if (k == 1) SetScriptedButton(0, 1);
      if (k == 3) SetScriptedButton(0, 0);
      if (k > 5) bench::SwingMouse(k);
      SetScriptedKey(0x20, k % 30 == 6);  // Space serves each waiting ball
      break;
    case kReplayWritten:
      // The game is still recorded here; the menu then ends it, in a measured frame.
      if (k == kSettleFrames) {
        s_recordedBeforeMenu = RecordingGame(TheEngine()) != 0;
        e.gamemode = 0;
        e.inPan = bench::kMenuScreen;
      }
      break;
    case kFullBoard:
      if (k == 0 || bench::PlayNeedsRestart(e, bench::kFullBoard))
        bench::StartBenchBoard(e, bench::kFullBoard, 1);
      bench::SwingMouse(k);
      break;
    case kInfoPanel:
      if (k == 0) e.infoPanelShown = 1;
      break;
    case kEditorBand:
      if (k == 0) {
        bench::StartBenchBoard(e, bench::kFullBoard, 2);
        bench::OpenRubberBand(e);
      }
      break;
    case kPhaseCount: break;
  }
}

void Hook(int64_t frame, void*) {
  s_armed = false;
  Engine& e = TheEngine();
  // What the frame before this hook allocated.
  if (frame > 0 && s_phaseFrame >= kSettleFrames) {
    PhaseCount& c = s_counts[s_phase];
    c.frames += 1;
    if (s_allocations > 0) {
      if (c.framesWithAllocations == 0) c.firstFrame = frame - 1;
      c.framesWithAllocations += 1;
      c.allocations += static_cast<int64_t>(s_allocations);
      if (static_cast<int64_t>(s_allocations) > c.worst) c.worst = static_cast<int64_t>(s_allocations);
    }
  }
  if (frame == kPhaseStart[kFullBoard]) bench::AddBenchBoards(e);
  const Phase phase = PhaseOf(frame);
  s_phaseFrame = phase == s_phase ? s_phaseFrame + 1 : 0;
  s_phase = phase;
  Steer(e, frame);
  s_allocations = 0;
  s_armed = true;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t helper = RunMeshImportHelper(argc, argv);
  if (helper >= 0) return helper;
  InstallSdlGlBackends();
  const std::string dir = bench::CopyShippedContent();
  if (chdir(dir.c_str()) != 0) return 1;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = kLastFrame;
  options.fps = 60.0;
  options.seed = 1;
  // The GUI kept between frames takes its course as it does on the OpenGL device.
  NullGfxGetControl()->keepPictures = 1;
  const int32_t status = RunPellix(options, Hook, nullptr);
  s_armed = false;
  if (chdir("/") != 0) return 1;
  bench::RemoveFolder(dir);

  bool clean = status == 0;
  std::printf("%-56s %8s %14s %12s %10s\n", "phase (steady state)", "frames", "frames alloc.", "allocations",
              "worst");
  for (int32_t p = kMenus; p < kPhaseCount; ++p) {
    const PhaseCount& c = s_counts[p];
    std::printf("%-56s %8lld %14lld %12lld %10lld", kPhaseNames[p], static_cast<long long>(c.frames),
                static_cast<long long>(c.framesWithAllocations), static_cast<long long>(c.allocations),
                static_cast<long long>(c.worst));
    if (c.framesWithAllocations > 0)
      std::printf("   first in frame %lld", static_cast<long long>(c.firstFrame));
    std::printf("\n");
    clean = clean && c.allocations == 0 && c.frames > 0;
  }
  std::printf("the shipped game %s recorded; its replay: %s\n", s_recordedBeforeMenu ? "was" : "was NOT",
              LastReplayWritten(TheEngine())[0] ? LastReplayWritten(TheEngine()) : "NOT written");
  clean = clean && s_recordedBeforeMenu && LastReplayWritten(TheEngine())[0];
  std::printf("%s\n", clean ? "no heap allocation inside the measured frames" : "FRAMES ALLOCATED");
  return clean ? 0 : 1;
}
#endif
