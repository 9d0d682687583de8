// Frame timer on the platform's high-resolution counter.
#include "core/frame_timer.h"

#include "platform/backend.h"

void FrameTimer::Clear() {
  frequency = 0;
  last = 0;
  deadline = 0;
  started = 0;
}

int32_t FrameTimer::Start() {
  frequency = g_platform->CounterFrequency();
  if (frequency == 0) return static_cast<int32_t>(0x80004005);
  started = 1;
  return 0;
}

float FrameTimer::Tick() {
  now = g_platform->CounterRead();
  // Only the low 32 bits of the gap count, read as a signed number.
  int32_t gap = static_cast<int32_t>(static_cast<uint32_t>(now - last));
  if (gap != 0) fps = static_cast<float>(static_cast<double>(frequency) / gap);
  last = now;
  return fps;
}

int32_t FrameTimer::SetDeadline(int32_t hundredths) {
  if (!started) return 0;
  now = g_platform->CounterRead();
  deadline = now + (static_cast<int64_t>(hundredths) * frequency) / 100;
  return static_cast<int32_t>(static_cast<uint32_t>(now));
}

int64_t FrameTimer::PastDeadline() {
  if (!started) return 0;
  now = g_platform->CounterRead();
  // In whole seconds and the rest, so a counter that reads far from its deadline (a
  // nanosecond counter of a long-running machine against the deadline 0 of a fresh
  // timer) does not overflow on the way.
  const int64_t gap = now - deadline;
  return gap / frequency * 100 + (gap % frequency) * 100 / frequency;
}
