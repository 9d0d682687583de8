// The arena's box and the eye that frames it.
#include "game/arena_view.h"

#include <cmath>

#include "content/action_text.h"
#include "core/engine.h"

namespace {
// The view looks down at 65 degrees: steep enough that the arena's far side is not much
// narrower on the screen than its near side, low enough that the sides of the blocks show.
constexpr float kPitch = 65.0f * 3.14159265f / 180.0f;
constexpr float kPieceHeight = 1.0f;  // walls and blocks stand a cell high
constexpr float kNearPlane = 1.0f;    // the projection's near and far planes
constexpr float kFarPlane = 100.0f;
constexpr int32_t kAimSteps = 64;  // places along the arena the view's axis is tried at
constexpr int32_t kDistanceSteps = 40;
constexpr float kFarthest = 1000.0f;
constexpr float kNearRows = 1.0f;   // the arena's first row may lie in the band
constexpr float kBandTop = -0.86f;  // the band: the bottom 7 % of the picture

// The rows whose pieces make the arena: what a ball bounces off or is lost on, and the paddle.
constexpr ActionRow kArenaRows[] = {kRowKiller, kRowStandalone, kRowHWall, kRowH2Wall,
                                    kRowHBlock, kRowDest,       kRowPaddle};

bool InArena(const Object& o) {
  for (ActionRow row : kArenaRows)
    if (HasFragment(o, row)) return true;
  return false;
}

struct Lens {
  float sinP, cosP;
  float scaleX, scaleY;  // the projection's scales: a point is on the screen's edge at 1
};

// Whether every corner of the box (floor and tops) lies in the picture of an eye at `eye`.
bool Fits(const float (&box)[4], const float (&eye)[3], const Lens& lens) {
  for (int32_t k = 0; k < 8; ++k) {
    const float x = box[k & 1] - eye[0];
    const float y = ((k >> 1) & 1 ? kPieceHeight : 0.0f) - eye[1];
    const float z = box[2 + ((k >> 2) & 1)] - eye[2];
    const float depth = -y * lens.sinP + z * lens.cosP;
    if (!(depth >= kNearPlane)) return false;
    const float u = x * lens.scaleX / depth;
    const float v = (y * lens.cosP + z * lens.sinP) * lens.scaleY / depth;
    if (!(std::fabs(u) <= 1.0f && std::fabs(v) <= 1.0f)) return false;
  }
  // The arena's nearest row (the killers) may lie under an in-game bar at the bottom of the
  // picture; from its second row on (the paddle) it lies above that band.
  const float y = -eye[1], z = box[2] + kNearRows - eye[2];
  const float depth = -y * lens.sinP + z * lens.cosP;
  return depth >= kNearPlane && (y * lens.cosP + z * lens.sinP) * lens.scaleY / depth >= kBandTop;
}

// Whether every corner of the box lies nearer than the far plane.
bool WithinFarPlane(const float (&box)[4], const float (&eye)[3], const Lens& lens) {
  for (int32_t k = 0; k < 8; ++k) {
    const float y = ((k >> 1) & 1 ? kPieceHeight : 0.0f) - eye[1];
    const float z = box[2 + ((k >> 2) & 1)] - eye[2];
    if (!(-y * lens.sinP + z * lens.cosP <= kFarPlane)) return false;
  }
  return true;
}

// The eye at distance d from the point (x, 0, z) on the view's axis.
void EyeAt(float x, float z, float d, const Lens& lens, float (&eye)[3]) {
  eye[0] = x;
  eye[1] = d * lens.sinP;
  eye[2] = z - d * lens.cosP;
}
}  // namespace

void FrameBoardArena(Engine& e, const Board& board) {
  ArenaView& view = e.arenaView;
  float box[4] = {1e9f, -1e9f, 1e9f, -1e9f};
  for (const Object& o : board.objects) {
    if (o.used != 1) break;
    if (!InArena(o)) continue;
    box[0] = std::fmin(box[0], o.x - 0.5f);
    box[1] = std::fmax(box[1], o.x + 0.5f);
    box[2] = std::fmin(box[2], o.z - 0.5f);
    box[3] = std::fmax(box[3], o.z + 0.5f);
  }
  // A board with no such piece is framed as the whole grid; so is one whose pieces lie
  // beyond it.
  if (!(box[0] < box[1] && box[2] < box[3]) || box[0] < kGridLowEdge || box[1] > kGridHighEdge ||
      box[2] < kGridLowEdge || box[3] > kGridHighEdge) {
    box[0] = box[2] = kGridLowEdge;
    box[1] = box[3] = kGridHighEdge;
  }
  const float sx = e.projection.m[0][0], sy = e.projection.m[1][1];
  const Lens lens{std::sin(kPitch), std::cos(kPitch), sx > 0.0f ? sx : 1.0f, sy > 0.0f ? sy : 1.0f};
  const float centre = (box[0] + box[1]) / 2.0f;
  // For each place of the axis on the arena's middle line, the nearest eye that sees it
  // all (the picture only shrinks as the eye goes back); the nearest of those wins.
  float best = kFarthest, bestZ = (box[2] + box[3]) / 2.0f;
  for (int32_t k = 0; k <= kAimSteps; ++k) {
    const float z = box[2] + (box[3] - box[2]) * static_cast<float>(k) / kAimSteps;
    float eye[3];
    EyeAt(centre, z, best, lens, eye);
    if (!Fits(box, eye, lens)) continue;
    float lo = 0.0f, hi = best;
    for (int32_t s = 0; s < kDistanceSteps; ++s) {
      const float mid = (lo + hi) / 2.0f;
      EyeAt(centre, z, mid, lens, eye);
      (Fits(box, eye, lens) ? hi : lo) = mid;
    }
    best = hi;
    bestZ = z;
  }
  EyeAt(centre, bestZ, best, lens, view.eye);
  // An arena that does not fit before the far plane keeps the board's camera.
  view.used = best < kFarthest && WithinFarPlane(box, view.eye, lens);
  view.look[0] = centre;
  view.look[1] = view.eye[1] - lens.sinP;
  view.look[2] = view.eye[2] + lens.cosP;
  for (int32_t k = 0; k < 4; ++k) view.box[k] = box[k];
}

bool ArenaViewShown(const Engine& e) { return e.frameArena && e.gamemode == 1 && e.arenaView.used; }
