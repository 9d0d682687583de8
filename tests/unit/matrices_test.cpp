// The left-handed matrix helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "render/matrices.h"

namespace {
TEST(Matrices, LookAtAndPerspectiveProjectAPointAheadToTheCentre) {
  GfxMatrix view = MatrixLookAtLH(0, 0, 0, 0, 0, 1, 0, 1, 0);
  GfxMatrix proj = MatrixPerspectiveFovLH(3.14159265f / 4, 800.0f / 600.0f, 1, 100);
  GfxViewport vp{0, 0, 800, 600, 0, 1};
  float ahead[3] = {0, 0, 10}, out[3];
  Vec3Project(ahead, vp, proj, view, MatrixIdentity(), out);
  EXPECT_NEAR(out[0], 400, 1e-3);
  EXPECT_NEAR(out[1], 300, 1e-3);
  EXPECT_GT(out[2], 0);
  EXPECT_LT(out[2], 1);
  // Left-handed: +x is to the right of the screen, +y up.
  float right[3] = {1, 1, 10};
  Vec3Project(right, vp, proj, view, MatrixIdentity(), out);
  EXPECT_GT(out[0], 400);
  EXPECT_LT(out[1], 300);
  // The near plane maps to depth 0, the far plane to 1.
  float nearPoint[3] = {0, 0, 1}, farPoint[3] = {0, 0, 100};
  Vec3Project(nearPoint, vp, proj, view, MatrixIdentity(), out);
  EXPECT_NEAR(out[2], 0, 1e-5);
  Vec3Project(farPoint, vp, proj, view, MatrixIdentity(), out);
  EXPECT_NEAR(out[2], 1, 1e-5);
}

TEST(Matrices, TranslationYawAndInverse) {
  float p[3] = {1, 0, 0}, out[3];
  Vec3TransformCoord(p, MatrixTranslation(2, 3, 4), out);
  EXPECT_FLOAT_EQ(out[0], 3);
  EXPECT_FLOAT_EQ(out[1], 3);
  EXPECT_FLOAT_EQ(out[2], 4);
  // A yaw of pi/2 turns +x onto -z (clockwise seen from above in a left-handed frame).
  Vec3TransformCoord(p, MatrixRotationYawPitchRoll(3.14159265f / 2, 0, 0), out);
  EXPECT_NEAR(out[0], 0, 1e-6);
  EXPECT_NEAR(out[2], -1, 1e-6);
  GfxMatrix m = MatrixMultiply(MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f), MatrixTranslation(5, 6, 7));
  GfxMatrix inv;
  ASSERT_TRUE(MatrixInverse(m, &inv));
  GfxMatrix id = MatrixMultiply(m, inv);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.m[r][c], r == c ? 1 : 0, 1e-5);
  GfxMatrix zero{};
  EXPECT_FALSE(MatrixInverse(zero, &inv));
}
// The placement of a mesh that is not turned skips the rotation; it must give the
// product's bits, negative zeroes, tiny and huge values and non-numbers included.
TEST(Matrices, AnUnturnedMeshIsPlacedBitForBitAsByTheProduct) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0.0f, -0.0f, 1.0f, -24.5f, 49.75f, 1e-42f, -3e38f, 0.1f, inf, std::nanf("")};
  const float angles[] = {0.0f, -0.0f, 0.3f};
  for (float yaw : angles)
    for (float x : values)
      for (float y : {0.0f, -0.0f, 0.5f})
        for (float z : values) {
          const GfxMatrix fast = MatrixRotationThenTranslation(yaw, -0.0f * yaw, 0.0f, x, y, z);
          const GfxMatrix slow =
              MatrixMultiply(MatrixRotationYawPitchRoll(yaw, -0.0f * yaw, 0.0f), MatrixTranslation(x, y, z));
          EXPECT_EQ(std::memcmp(&fast, &slow, sizeof(fast)), 0) << yaw << " " << x << " " << y << " " << z;
        }
}
}  // namespace
