// The virtual clock.
#include "platform/counter.h"

#include "platform/platform_state.h"

namespace {
double& s_fps = g_platformState.virtualFps;
// The frames presented before the clock was installed: a run in a process that already
// ran the game (a test running it twice) starts its clock as a fresh process would.
int64_t& s_presentedBefore = g_platformState.presentedBefore;
int64_t VirtualFrequency() { return static_cast<int64_t>(s_fps * 1000.0); }
int64_t VirtualRead() { return 1000 * (1 + FramesPresented() - s_presentedBefore); }
}  // namespace

void InstallVirtualClock(PlatformBackend* backend, double framesPerSecond) {
  s_fps = framesPerSecond;
  s_presentedBefore = FramesPresented();
  InputSource clock{};
  clock.CounterFrequency = VirtualFrequency;
  clock.CounterRead = VirtualRead;
  InstallSource(backend, kSourceVirtualClock, clock);
}
