// Frame pacing around the OpenGL device's Present.
//
// The device itself presents immediately, as the engine asks. When pacing is on:
// - on a 60 Hz display the swap interval is set to 1 after the device is made, and the
//   swap waits for the retrace;
// - otherwise (no refresh rate known, other rates, the offscreen driver) each Present
//   sleeps to the next boundary of a 1/60 s grid: a sleep to within half a millisecond
//   of it (Linux wakes a sleeper a tenth of a millisecond late, seldom more), then a short
//   spin on the performance counter. The frame is handed to the driver before the wait,
//   so that a renderer drawing on threads of its own draws it while the game sleeps;
// - a driver that accepts the swap interval but does not wait (some software paths) is
//   caught by watching the frame times: a run of frames far faster than 60 per second
//   turns vertical sync off and the sleep on.
#include "platform/sdl_gl/frame_pacing.h"

#include <SDL2/SDL.h>
#include <time.h>

#include "platform/sdl_gl/gfx_gl.h"

namespace {
constexpr int32_t kTargetRate = 60;
constexpr double kSpinSeconds = 0.0005;  // the end of a wait is spun, not slept
constexpr double kTooFastShare = 0.5;    // a frame shorter than half the period is fast
constexpr int32_t kFastFramesToDistrust = 30;

bool s_pacing = false;
bool s_vsync = false;      // the swap waits for the retrace
int32_t s_fastFrames = 0;  // consecutive too-fast frames under vertical sync
uint64_t s_next = 0;       // counter value of the next boundary; 0 before the first frame
uint64_t s_lastPresent = 0;
GfxDevice s_paced;
bool s_made = false;

uint64_t Period() { return SDL_GetPerformanceFrequency() / kTargetRate; }

bool DisplayIs60Hz() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

void ChooseMethod() {
  s_vsync = false;
  s_fastFrames = 0;
  s_next = 0;
  if (!s_pacing) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  if (DisplayIs60Hz() && SDL_GL_SetSwapInterval(1) == 0) s_vsync = true;
}

void SleepUntil(uint64_t target) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t spin = static_cast<uint64_t>(kSpinSeconds * static_cast<double>(frequency));
  for (;;) {
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= target) return;
    uint64_t left = target - now;
    if (left > spin) {
      // To the microsecond: a whole-millisecond sleep would leave up to a millisecond more
      // to spin.
      const uint64_t ns = (left - spin) * 1000000000ull / frequency;
      timespec pause{static_cast<time_t>(ns / 1000000000ull), static_cast<long>(ns % 1000000000ull)};
      nanosleep(&pause, nullptr);
    }
    // The last stretch is spun: a sleep may end late.
  }
}

// Waits to the next boundary of the 1/60 s grid. A frame that overran keeps the grid
// from building up a debt: the next boundary is counted from now.
void WaitForBoundary() {
  const uint64_t period = Period();
  uint64_t now = SDL_GetPerformanceCounter();
  if (s_next == 0 || now > s_next + period) s_next = now;
  SleepUntil(s_next);
  s_next += period;
}

// Under vertical sync: a long run of frames much shorter than the period means the swap
// does not wait.
void WatchVsync() {
  uint64_t now = SDL_GetPerformanceCounter();
  if (s_lastPresent != 0 &&
      static_cast<double>(now - s_lastPresent) < kTooFastShare * static_cast<double>(Period())) {
    if (++s_fastFrames >= kFastFramesToDistrust) {
      SDL_GL_SetSwapInterval(0);
      s_vsync = false;
      s_next = 0;
    }
  } else {
    s_fastFrames = 0;
  }
  s_lastPresent = now;
}

int32_t PacedCreateDevice(void* window, int32_t hardware, GfxPresentParams* params) {
  int32_t result = GlGfxDevice()->CreateDevice(window, hardware, params);
  if (result == kGfxOk) ChooseMethod();
  return result;
}

int32_t PacedReset(GfxPresentParams* params) {
  int32_t result = GlGfxDevice()->Reset(params);
  if (result == kGfxOk) ChooseMethod();
  return result;
}

int32_t PacedPresent() {
  if (s_pacing && !s_vsync) {
    GlSubmitFrame();
    WaitForBoundary();
  }
  int32_t result = GlGfxDevice()->Present();
  if (s_pacing && s_vsync) WatchVsync();
  return result;
}
}  // namespace

void SetFramePacing(bool on) {
  s_pacing = on;
  s_next = 0;
}

bool FramePacing() { return s_pacing; }

const GfxDevice* PacedGlGfxDevice() {
  if (!s_made) {
    s_paced = *GlGfxDevice();
    s_paced.CreateDevice = PacedCreateDevice;
    s_paced.Reset = PacedReset;
    s_paced.Present = PacedPresent;
    s_made = true;
  }
  return &s_paced;
}
