// The saturating conversion of floats to integers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/saturating.h"

namespace {
TEST(Saturating, FloatsTruncateTowardZeroAndSaturateAtTheEndsOfTheRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int32_t expected;
  } cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {1.9f, 1},
      {-1.9f, -1},
      {-0.5f, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31 still fits
      {2147483648.0f, INT32_MAX},   // 2^31 does not
      {-2147483648.0f, INT32_MIN},  // -2^31 is the last that fits
      {-3e9f, INT32_MIN},
      {1e30f, INT32_MAX},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {std::nanf(""), 0},
      {-std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
}
}  // namespace
