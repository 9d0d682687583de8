// The eye that follows a piece, held within the field's side walls when CamBound is on.
#include "game/camera_follow.h"

#include <cmath>

namespace {
// The outer faces of the wall cells in the first and last columns.
constexpr float kFieldLeft = kGridLowEdge;
constexpr float kFieldRight = kGridHighEdge;
constexpr float kPieceHalfDepth = 0.5f;

}  // namespace

float FollowingEyeX(const Engine& e, const ObjectTemplate& slot) {
  if (!e.camBound) return slot.x;
  // The projection's x scale: a point at view depth d lies on the screen's edge when it is
  // d / scale to the side of the view's axis (the identity, before device start-up, has
  // a scale of 1 and gives a view wider than the field).
  const float scale = e.projection.m[0][0];
  if (!(scale > 0.0f)) return slot.x;
  // The view's axis as the renderer builds it; the heading stays a quarter turn, so the
  // screen's sideways direction is the world's x. The nearer face of the piece is the
  // narrowest part of the view that the piece needs.
  const Camera& c = e.camera;
  const float ax = std::cos(c.a), ay = std::sin(c.b), az = std::sin(c.a);
  const float length = std::sqrt(ax * ax + ay * ay + az * az);
  if (!(length > 0.0f)) return slot.x;
  const float depth =
      ((slot.x - c.x) * ax + (slot.y - c.y) * ay + (slot.z - kPieceHalfDepth - c.z) * az) / length;
  const float halfWidth = depth / scale;
  const float lowest = kFieldLeft + halfWidth, highest = kFieldRight - halfWidth;
  if (!(lowest <= highest)) return (kFieldLeft + kFieldRight) / 2.0f;
  return slot.x < lowest ? lowest : (slot.x > highest ? highest : slot.x);
}
