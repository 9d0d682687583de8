// The backdrop around the arena: one large quad below the board's floor, reaching past the
// sides and the far wall as far as the camera sees.
#include "game/backdrop.h"

#include "game/editor.h"

namespace {
constexpr float kGroundHeight = -0.6f;  // below the board's floor, so they never fight
constexpr float kLeft = -90.0f, kRight = 140.0f;
constexpr float kNear = -45.0f, kFar = 95.0f;
constexpr int32_t kMarksToFree = 8;     // the backdrop's own vertices and a little more
}  // namespace

void QueueBackdrop(Engine& e, bool freeListFirst) {
  if (!e.backdrop) return;
  if (freeListFirst) {
    StripMark* marks = e.queues.marks;
    for (int32_t i = 0; i < kMarksToFree && marks[i].mark != StripFree; ++i) marks[i].mark = StripFree;
  }
  AddWorldQuad(e, kLeft, kGroundHeight, kNear, kRight, kGroundHeight, kFar, "backdrop");
}
