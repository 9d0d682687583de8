// Frame timer on the platform's high-resolution counter: the frames-per-second value of
// each rendered frame, and a deadline in hundredths of a second that paces the loading
// screen.
#pragma once
#include <cstdint>

// The highest reading of the high-resolution clock a replay may give or reach: 2^62
// ticks, 146 years of nanoseconds. The clock counts from 0 (the machine's start, or the
// virtual clock's), so a recorded game stays far below it.
constexpr int64_t kMaxClockReading = INT64_MAX / 2;

struct FrameTimer {
  int64_t frequency;  // counter ticks per second
  int64_t now;        // the counter value read last
  int64_t last;       // the counter value at the previous Tick
  int64_t deadline;
  float fps;
  int32_t started;

  void Clear();
  int32_t Start();
  float Tick();
  float Fps() const { return fps; }
  int32_t SetDeadline(int32_t hundredths);
  int64_t PastDeadline();
};
