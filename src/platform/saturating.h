// The one conversion of a float to a 32-bit integer: truncation toward zero, saturating at
// the ends of the range, 0 for a value that is not a number. Floats come from files,
// scripts and projections and can be anything (a point behind the eye projects to
// infinity); a plain cast of such a value is undefined.
#pragma once
#include <cstdint>

inline int32_t TruncateToInt(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}
