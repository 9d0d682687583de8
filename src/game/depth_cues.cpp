// Shadows and trails as world quads (depth_cues.h).
#include "game/depth_cues.h"

#include <cmath>

#include "core/engine.h"
#include "game/bonuses.h"
#include "game/editor.h"

namespace {
constexpr float kShadowLift = 0.02f;   // above the floor, so the floor never hides it
constexpr float kShadowScale = 0.65f;  // half the shadow's side per unit of the piece's width
constexpr float kBonusShadowHalf = 0.55f;
// The light travels along (0.5, -0.8, 0.33): a shadow falls that much aside per unit of
// height above the floor.
constexpr float kShadowDriftX = 0.5f / 0.8f, kShadowDriftZ = 0.33f / 0.8f;
constexpr float kTrailSpeed = 1.0f;  // velocity length from which a ball leaves a trail

// The cue quads take the first world vertices again every frame, as the editor's floor
// does: the marks left from the previous frame are cleared up to the first free one.
void ClearCueQuads(Engine& e) {
  StripMark* marks = e.queues.marks;
  for (int32_t i = 0; i < kMaxWorldVertices && marks[i].mark != StripFree; ++i) marks[i].mark = StripFree;
}

void QueueShadow(Engine& e, float x, float height, float z, float half, int32_t texture) {
  const float lift = std::fmax(height - kFloorHeight, 0.0f);
  const float cx = x + lift * kShadowDriftX, cz = z + lift * kShadowDriftZ;
  const float y = kFloorHeight + kShadowLift;
  AddWorldQuadOfTexture(e, cx - half, y, cz - half, cx + half, y, cz + half, texture);
}

DepthCues::Trail* TrailOf(DepthCues& cues, int32_t slot, uint64_t frame) {
  DepthCues::Trail* free = nullptr;
  for (DepthCues::Trail& t : cues.trails) {
    if (t.slot == slot) return &t;
    // A trail not moved in the last frame belongs to no ball any more.
    if (free == nullptr && t.frame + 1 < frame) free = &t;
  }
  if (free != nullptr) {
    free->slot = slot;
    free->length = 0;
  }
  return free;
}

// The trail of one ball: its last positions, newest first, each a smaller quad.
void QueueTrail(Engine& e, const ObjectTemplate& ball, int32_t slot, int32_t texture) {
  DepthCues::Trail* t = TrailOf(e.depthCues, slot, e.frameCount64);
  if (t == nullptr) return;
  if (t->frame + 1 != e.frameCount64) t->length = 0;  // it skipped a frame: start afresh
  t->frame = e.frameCount64;
  for (int32_t i = kTrailLength - 1; i > 0; --i) {
    t->x[i] = t->x[i - 1];
    t->z[i] = t->z[i - 1];
  }
  t->x[0] = ball.x;
  t->z[0] = ball.z;
  if (t->length < kTrailLength) ++t->length;
  if (std::sqrt(ball.vx * ball.vx + ball.vz * ball.vz) < kTrailSpeed) return;
  const float width = ball.maxx - ball.minx;
  for (int32_t i = 1; i < t->length; ++i) {
    const float half = width * 0.5f * (1.0f - static_cast<float>(i) / kTrailLength);
    AddWorldQuadOfTexture(e, t->x[i] - half, ball.y, t->z[i] - half, t->x[i] + half, ball.y, t->z[i] + half,
                          texture);
  }
}
}  // namespace

void NoteBallForCues(Engine& e, int32_t slot) {
  DepthCues& cues = e.depthCues;
  if (!e.lighting || cues.ballCount >= kMaxCueBalls || slot < 0 || slot >= kMaxLiveSlots) return;
  cues.ballSlots[cues.ballCount++] = slot;
}

// While paused the pass notes nothing: the balls of the last frame that ran keep their
// shadows, and the trails stand still.
void QueueDepthCues(Engine& e) {
  DepthCues& cues = e.depthCues;
  if (e.lighting || cues.quadsQueued) ClearCueQuads(e);
  cues.quadsQueued = e.lighting;
  if (e.lighting) {
    // Each texture is looked up once for all the quads of the frame.
    const int32_t shadow = FindTexture(e.world, "shadow"), trail = FindTexture(e.world, "trail");
    for (int32_t i = 0; i < cues.ballCount; ++i) {
      const ObjectTemplate& ball = e.world.liveSlots[cues.ballSlots[i]];
      if (ball.used != 1) continue;
      QueueShadow(e, ball.x, ball.y, ball.z, (ball.maxx - ball.minx) * kShadowScale, shadow);
      if (!e.paused) QueueTrail(e, ball, cues.ballSlots[i], trail);
    }
    for (const Bonus& b : e.world.bonuses)
      if (b.type != BonusFree) QueueShadow(e, b.x, b.y, b.z, kBonusShadowHalf, shadow);
  }
  if (!e.paused) cues.ballCount = 0;
}
