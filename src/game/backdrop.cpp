// The backdrop around the arena: strips of ground beside and in front of the board's floor,
// reaching as far as the camera sees. Nothing is laid under the floor itself: a software
// renderer pays for every pixel a quad covers, even where the floor hides it.
#include "game/backdrop.h"

#include "game/editor.h"
#include "game/set_look.h"

namespace {
constexpr float kGroundHeight = -0.6f;  // below the board's floor, so they never fight
constexpr float kLeft = -90.0f, kRight = 140.0f;
constexpr float kNear = -45.0f, kFar = 95.0f;
constexpr float kFieldLow = kGridLowEdge, kFieldHigh = kGridHighEdge;  // the floor's edges
constexpr int32_t kMarksToFree = 16;  // the backdrop's own vertices and a little more

struct Strip {
  float x0, z0, x1, z1;
};
// Left and right of the floor over the whole depth, then the strips in front of it and
// behind it.
constexpr Strip kStrips[] = {
    {kLeft, kNear, kFieldLow, kFar},
    {kFieldHigh, kNear, kRight, kFar},
    {kFieldLow, kNear, kFieldHigh, kFieldLow},
    {kFieldLow, kFieldHigh, kFieldHigh, kFar},
};
}  // namespace

void QueueBackdrop(Engine& e, bool freeListFirst) {
  if (!e.backdrop) return;
  if (freeListFirst) {
    StripMark* marks = e.queues.marks;
    for (int32_t i = 0; i < kMarksToFree && marks[i].mark != StripFree; ++i) marks[i].mark = StripFree;
  }
  // The set in play may have a backdrop of its own.
  const int32_t texture = LookTexture(e, FindTexture(e.world, "backdrop"));
  for (const Strip& s : kStrips)
    AddWorldQuadOfTexture(e, s.x0, kGroundHeight, s.z0, s.x1, kGroundHeight, s.z1, texture);
}
