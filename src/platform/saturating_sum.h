// Sums of values from outside (scripts, files, input devices) that stop at the limits of
// a 32-bit integer instead of overflowing: a script may set Score or Lives to any value,
// and "lives++." or a block's points must not wrap it around (or be undefined).
#pragma once
#include <cstdint>

inline int32_t ClampToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} + b); }
inline int32_t SaturatingSubtract(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} - b); }

// A counter that only ever counts up (frames presented, blocks destroyed) and that a replay's
// state may set to any value: past the largest value it counts on from 0, so it stays
// non-negative and its parity keeps alternating.
inline int32_t CountOn(int32_t counter) { return counter < INT32_MAX ? counter + 1 : 0; }
