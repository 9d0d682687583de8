// The lit board: the light chosen by Shading, and the reflection of the pieces in the floor
// chosen by Reflections (board_look.h).
#include "render/board_look.h"

#include <strings.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "core/engine.h"
#include "render/matrices.h"

namespace {
// The light of the board when Lighting is on: from above, a little from the left and the
// near side, so the top, the sides and the bevels of a block each read as a face.
constexpr GfxLight kBoardLight = {
    {0.5f, -0.8f, 0.33f}, {0.62f, 0.62f, 0.58f}, {0.42f, 0.42f, 0.46f}, {}, {}, 0.0f, {}, 0.0f, {}};

// With Shading: a warm sun from the upper left, a cool sky in the shadows, a lamp hanging
// over the middle of the view that pools light on the floor and grades every face by its
// distance, and a soft white highlight. The lamp hangs over the floor point the eye looks
// at, at kLampHeight of the eye's distance to it, and reaches kLampReach of that distance,
// so the pool fills a small arena as it fills a large one.
constexpr float kLampHeight = 0.34f;
constexpr float kLampReach = 1.15f;
constexpr float kShininess = 24.0f;

// The reflection: the pieces mirrored in the plane the floor lies in, under a floor that
// lets this much of them through.
constexpr float kMirrorHeight = -0.02f;  // the floor mesh lies a hair below the pieces
constexpr float kMirrorDim = 0.85f;      // the mirrored light is this much of the light
constexpr float kFloorCover = 0.55f;     // the alpha of the floor over what it mirrors

// The Meshstore entry the floor under a board is drawn with: the first named "floor"; -1
// when none is.
int32_t FloorMesh(const Engine& e) {
  for (int32_t i = 0; i < kMaxMeshes; ++i)
    if (e.world.meshstore[i].loaded == 1 && strcasecmp(e.world.meshstore[i].name, "floor") == 0) return i;
  return -1;
}

bool Selected(MeshSelection which, int32_t mesh, int32_t floorMesh) {
  switch (which) {
    case MeshSelection::kAllButFloor: return mesh != floorMesh;
    case MeshSelection::kFloorOnly: return mesh == floorMesh;
    default: return true;
  }
}

// The world matrix of an instance, turned over the mirror plane when asked: y goes to
// 2 h - y after the placement.
GfxMatrix InstanceWorld(const MeshInstance& m, bool mirrored) {
  GfxMatrix world = MatrixRotationThenTranslation(m.yaw, m.pitch, m.roll, m.x, m.y, m.z);
  if (!mirrored) return world;
  for (int r = 0; r < 4; ++r) world.m[r][1] = -world.m[r][1];
  world.m[3][1] += 2.0f * kMirrorHeight * world.m[3][3];
  return world;
}

// The material a subset is drawn with: its own, or, for a cover below 1, its own with
// that alpha. Colours are blended as source + destination x (1 - source alpha), so the
// floor keeps its whole colour and what it mirrors shows through it as a sheen of
// (1 - cover) of its own.
GfxMaterial CoveringMaterial(const MeshstoreEntry& entry, uint32_t subset, float cover) {
  GfxMaterial m = entry.materials ? entry.materials[subset]
                                  : GfxMaterial{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
  m.diffuse[3] *= cover;
  return m;
}
// The instances of queue indexes [begin, end), as DrawMeshInstances draws them.
void DrawInstanceRange(Engine& e, const GfxDevice* gfx, MeshSelection which, int32_t floorMesh, bool mirrored,
                       float cover, int32_t begin, int32_t end) {
  for (int32_t i = begin; i < end; ++i) {
    const MeshInstance& m = e.queues.meshes[i];
    if (m.visible != 1 || !Selected(which, m.mesh, floorMesh)) continue;
    GfxMatrix world = InstanceWorld(m, mirrored);
    gfx->SetTransform(kTransformWorld, &world);
    assert(m.mesh >= 0 && m.mesh < kMaxMeshes && "the queueing stores a Meshstore index");
    const MeshstoreEntry& entry = e.world.meshstore[m.mesh];
    if (entry.materialCount == 0) continue;
    const int32_t texture = m.texture;
    assert(texture < kMaxTextures && "the queueing stores a texture slot or -1");
    for (uint32_t s = 0; s < entry.materialCount; ++s) {
      if (cover < 1.0f) {
        const GfxMaterial covering = CoveringMaterial(entry, s, cover);
        gfx->SetMaterial(&covering);
      } else if (entry.materials) {
        gfx->SetMaterial(&entry.materials[s]);
      }
      // Not found: the texture set before stays.
      if (texture >= 0) gfx->SetTexture(e.world.textures[texture]);
      if (gfx->DrawSubset(entry.mesh, s) != kGfxOk) {
        char line[40];
        std::snprintf(line, sizeof(line), "Failed to draw mesh %d", i);
        e.Log(line);
      }
    }
  }
}

// Whether a piece covers whatever lies behind it wherever it is drawn: an opaque texture
// and every subset's diffuse alpha 1.
bool PieceCovers(const Engine& e, const GfxDevice* gfx, const MeshInstance& m) {
  const MeshstoreEntry& entry = e.world.meshstore[m.mesh];
  if (!gfx->TextureOpaque(e.world.textures[m.texture])) return false;
  for (uint32_t s = 0; s < entry.materialCount; ++s)
    if (entry.materials[s].diffuse[3] < 1.0f) return false;
  return true;
}

// The queue index up to which the pieces may be drawn before their reflection and the
// floor with the same picture: every piece before it covers what lies behind it, so
// what it hides of the reflection and the floor need never be shaded. The floor and
// the reflection lie below every piece, so a piece in front of them at a pixel wins
// there whenever it is drawn; a translucent piece, and everything after it, must still
// be drawn over them. 0 when the order must stay: an eye under the floor, a device that
// cannot tell an opaque texture, or a draw that takes the texture or the material the
// draw before it left (a texture not found, a mesh without materials). `last` is the
// queue index of the last piece drawn in queue order, -1 for none.
int32_t PiecesFirstEnd(const Engine& e, const GfxDevice* gfx, int32_t floorMesh, const float eye[3],
                       int32_t* last) {
  *last = -1;
  const int32_t count = std::clamp(e.queues.meshCount, 0, kMaxMeshInstances);
  if (gfx->TextureOpaque == nullptr || eye[1] <= kMirrorHeight) return 0;
  int32_t end = -1;
  for (int32_t i = 0; i < count; ++i) {
    const MeshInstance& m = e.queues.meshes[i];
    if (m.visible != 1 || e.world.meshstore[m.mesh].materialCount == 0) continue;
    if (m.texture < 0 || e.world.meshstore[m.mesh].materials == nullptr) return 0;
    if (m.mesh == floorMesh) continue;
    *last = i;
    if (end < 0 && !PieceCovers(e, gfx, m)) end = i;
  }
  return end < 0 ? count : end;
}
}  // namespace

GfxLight BoardLight(bool shading, const float eye[3], const float look[3], bool mirrored) {
  GfxLight light = kBoardLight;
  if (shading) {
    const float d[3] = {look[0] - eye[0], look[1] - eye[1], look[2] - eye[2]};
    const float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    light = GfxLight{{0.45f, -0.82f, 0.36f},  {0.52f, 0.4f, 0.27f},
                     {0.13f, 0.18f, 0.38f},   {look[0], look[1] + kLampHeight * distance, look[2]},
                     {1.1f, 1.0f, 1.2f},      kLampReach * distance,
                     {0.3f, 0.3f, 0.32f},     kShininess,
                     {eye[0], eye[1], eye[2]}};
  }
  if (mirrored) {
    light.direction[1] = -light.direction[1];
    light.lampPosition[1] = 2.0f * kMirrorHeight - light.lampPosition[1];
    light.eye[1] = 2.0f * kMirrorHeight - light.eye[1];
    for (int c = 0; c < 3; ++c) {
      light.diffuse[c] *= kMirrorDim;
      light.ambient[c] *= kMirrorDim;
      light.lamp[c] *= kMirrorDim;
      light.specular[c] *= kMirrorDim;
    }
  }
  return light;
}

void EyeOfView(const GfxMatrix& view, float eye[3], float look[3]) {
  // The rows hold the camera's axes as columns and the last row -axis . eye.
  for (int c = 0; c < 3; ++c)
    eye[c] = -(view.m[3][0] * view.m[c][0] + view.m[3][1] * view.m[c][1] + view.m[3][2] * view.m[c][2]);
  // Along the view's own axis (its third column) down to the floor's plane; an eye looking
  // level or up, or from under the floor, looks at a point kLevelReach ahead.
  constexpr float kLevelReach = 30.0f;
  const float ahead[3] = {view.m[0][2], view.m[1][2], view.m[2][2]};
  float t = kLevelReach;
  if (ahead[1] < -0.05f && eye[1] > kMirrorHeight) t = std::min((kMirrorHeight - eye[1]) / ahead[1], 200.0f);
  for (int c = 0; c < 3; ++c) look[c] = eye[c] + ahead[c] * t;
}

void DrawMeshInstances(Engine& e, const GfxDevice* gfx, MeshSelection which, int32_t floorMesh, bool mirrored,
                       float cover) {
  DrawInstanceRange(e, gfx, which, floorMesh, mirrored, cover, 0,
                    std::clamp(e.queues.meshCount, 0, kMaxMeshInstances));
}

void DrawLitMeshes(Engine& e, const GfxDevice* gfx) {
  float eye[3], look[3];
  EyeOfView(e.view, eye, look);
  const int32_t floorMesh = e.reflections ? FloorMesh(e) : -1;
  const int32_t count = std::clamp(e.queues.meshCount, 0, kMaxMeshInstances);
  gfx->SetRenderState(kRsLighting, 1);
  const GfxLight light = BoardLight(e.shading, eye, look, false);
  if (floorMesh < 0) {
    gfx->SetLight(&light);
    DrawInstanceRange(e, gfx, MeshSelection::kAll, floorMesh, false, 1.0f, 0, count);
    gfx->SetRenderState(kRsLighting, 0);
    return;
  }
  int32_t last = -1;
  const int32_t first = PiecesFirstEnd(e, gfx, floorMesh, eye, &last);
  if (first > 0) {
    gfx->SetLight(&light);
    DrawInstanceRange(e, gfx, MeshSelection::kAllButFloor, floorMesh, false, 1.0f, 0, first);
  }
  // Turned over, every face winds the other way on screen.
  const GfxLight mirroredLight = BoardLight(e.shading, eye, look, true);
  gfx->SetLight(&mirroredLight);
  gfx->SetRenderState(kRsCullMode, kCullClockwise);
  DrawInstanceRange(e, gfx, MeshSelection::kAllButFloor, floorMesh, true, 1.0f, 0, count);
  gfx->SetRenderState(kRsCullMode, kCullCounterClockwise);
  gfx->SetLight(&light);
  DrawInstanceRange(e, gfx, MeshSelection::kFloorOnly, floorMesh, false, kFloorCover, 0, count);
  DrawInstanceRange(e, gfx, MeshSelection::kAllButFloor, floorMesh, false, 1.0f, first, count);
  if (first > 0 && last >= 0 && last < first) {
    // What the draws after take as theirs: the last piece's texture and material.
    const MeshInstance& m = e.queues.meshes[last];
    const MeshstoreEntry& entry = e.world.meshstore[m.mesh];
    gfx->SetMaterial(&entry.materials[entry.materialCount - 1]);
    gfx->SetTexture(e.world.textures[m.texture]);
  }
  gfx->SetRenderState(kRsLighting, 0);
}
