// The virtual clock.
#include "platform/counter.h"

namespace {
double s_fps = 0;
int64_t VirtualFrequency() { return static_cast<int64_t>(s_fps * 1000.0); }
int64_t VirtualRead() { return 1000 * (1 + FramesPresented()); }
}  // namespace

void InstallVirtualClock(PlatformBackend* backend, double framesPerSecond) {
  s_fps = framesPerSecond;
  backend->CounterFrequency = VirtualFrequency;
  backend->CounterRead = VirtualRead;
}
