// How the board's meshes are lit and mirrored while Lighting is on: the plain light of the
// board, or with Shading a warm key light, a cool fill, a lamp over the board and
// highlights toward the eye; with Reflections the pieces are first drawn mirrored under
// the floor, which is then laid over them translucent, so the board stands on a polished
// surface.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

struct Engine;

// The light the meshes take: the plain board light, or the shaded one for an eye at `eye`
// looking at the floor point `look`. Mirrored: the same light as seen in the floor (its
// height turned over), dimmer.
GfxLight BoardLight(bool shading, const float eye[3], const float look[3], bool mirrored);

// The eye a view matrix (a left-handed look-at) looks from, and the point of the floor's
// plane it looks at.
void EyeOfView(const GfxMatrix& view, float eye[3], float look[3]);

// The mesh instances of the queue, lit as above, in queue order (with Reflections: the
// mirrored pieces, the floor, then the rest in queue order). The lighting state is on
// while they draw and off after.
void DrawLitMeshes(Engine& e, const GfxDevice* gfx);

// The mesh instances in order, each subset with its material and, when the instance's
// texture is found, that texture. Which ones: all, all but the floor, or only the floor
// (the Meshstore entry of index `floorMesh`); mirrored: each turned over the floor's
// plane; a cover below 1 lets that share of what lies under them through (lit draws only,
// since only the light takes the material).
enum class MeshSelection { kAll, kAllButFloor, kFloorOnly };
void DrawMeshInstances(Engine& e, const GfxDevice* gfx, MeshSelection which, int32_t floorMesh, bool mirrored,
                       float cover = 1.0f);
