// Effect objects: how a live slot is filled from its template, the explosion that
// replaces a destroyed block (its particles are mesh parts of kind 20 written over the
// slot's first parts), the running "part;" step that flies and ages the particles, and
// the queueing of a slot's mesh parts for the renderer (QueueObjectParts).
#pragma once
#include <cstdint>

#include "core/engine.h"

constexpr int32_t kExplosionLife = 10;  // frames left when an explosion starts; it runs 11
constexpr int32_t kEffectParts = 20;    // parts the "part;" step looks at

// Copies a whole template into a slot and makes it live and shown at a position.
void FillSlotFromTemplate(ObjectTemplate& slot, const ObjectTemplate& tmpl, float x, float y, float z);

// The small explosion (12 particles) of a destroyed block, and the large one (20
// particles) of the bomb's blast, on a live slot. The caller sets the slot's life and the
// Object's action.
void FillExplosion(Engine& e, int32_t slot);
void FillLargeExplosion(Engine& e, int32_t slot);

// One frame of a running explosion on the Object's slot; every part it visits adds one
// to Engine::blockCount, so the board does not end while an explosion runs. When the life
// is spent the slot is freed and the Object loses its link.
void RunPartStep(Engine& e, Object& object, ObjectTemplate& slot);

// Queues the mesh parts of the live slot for the renderer.
int32_t QueueObjectParts(Engine& e, int32_t slot);
