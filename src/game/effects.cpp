// Slot filling, explosions, the "part;" step and the queueing of mesh parts.
#include "game/effects.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "game/game_world.h"
#include "game/part_queue_cache.h"

namespace {
// The particles of an explosion, group by group in the order they are written. k, drawn
// once per explosion, sets how far the particles start from the centre; the "explosion"
// group starts leaning toward +x and +z.
struct ParticleGroup {
  int32_t first, last;
  const char* mesh;
  const char* texture;
  bool leaning;
};
constexpr ParticleGroup kSmallExplosion[] = {
    {0, 4, "part", "debri", false},
    {5, 7, "part", "explosion", true},
    {8, 9, "part", "explosion2", false},
    {10, 11, "hqpart", "marble", false},
};
constexpr ParticleGroup kLargeExplosion[] = {
    {0, 4, "part", "debri", false},
    {5, 9, "part", "explosion", true},
    {10, 14, "part", "explosion2", false},
    {15, 19, "hqpart", "marble", false},
};

float ParticleOffset(Engine& e, float k, bool leaning) {
  float r = e.Random01();
  if (leaning) return ((10.0f * r - 0.5f) / 2.0f * k) / 100.0f;
  return ((r - 0.5f) / 2.0f * k) / 10.0f;
}

template <size_t N>
void Fill(Engine& e, int32_t slotIndex, const ParticleGroup (&groups)[N]) {
  if (slotIndex < 0 || slotIndex >= kMaxEObj) return;
  ObjectTemplate& slot = e.world.eobj[slotIndex];
  NoteSlotPartsChanged(&slot);
  PlaySound(e, kSoundExplosion, slot.x);
  float k = 10.0f * e.Random01();
  for (const ParticleGroup& group : groups) {
    for (int32_t p = group.first; p <= group.last; ++p) {
      TemplatePart& part = slot.parts[p];
      CopyField(part.meshname, group.mesh);
      CopyField(part.texname, group.texture);
      part.x0 = ParticleOffset(e, k, group.leaning);
      part.y0 = e.Random01();
      part.z0 = ParticleOffset(e, k, group.leaning);
      part.kind = kPartMesh;
    }
  }
}

bool IsFlyingParticle(const char* meshname) {
  return strcasecmp(meshname, "part") == 0 || strcasecmp(meshname, "spart") == 0 ||
         strcasecmp(meshname, "hqpart") == 0;
}

// A particle flies about one grid unit outward per frame while its cell is empty; a cell
// outside the grid counts as marked and stops it. A particle at the very centre has no
// outward direction and stays.
void FlyOutward(Engine& e, const ObjectTemplate& slot, TemplatePart& part) {
  GridCell* cell = CellAtCoordinates(e.world, slot.x + part.x0, slot.z + part.z0);
  if (!cell || cell->type != CellEmpty) return;
  float length = std::sqrt(part.x0 * part.x0 + part.z0 * part.z0);
  if (!(length > 0.0f)) return;
  part.x0 += part.x0 / length;
  part.z0 += part.z0 / std::sqrt(part.x0 * part.x0 + part.z0 * part.z0);
}
}  // namespace

void FillSlotFromTemplate(ObjectTemplate& slot, const ObjectTemplate& tmpl, float x, float y,
                          float z) {
  slot = tmpl;
  NoteSlotPartsChanged(&slot);
  slot.x = x;
  slot.y = y;
  slot.z = z;
  slot.used = 1;
  slot.shown = 1;
}

void FillExplosion(Engine& e, int32_t slot) { Fill(e, slot, kSmallExplosion); }
void FillLargeExplosion(Engine& e, int32_t slot) { Fill(e, slot, kLargeExplosion); }

void RunPartStep(Engine& e, Object& object, ObjectTemplate& slot) {
  NoteSlotPartsChanged(&slot);  // particles change their meshes as they age
  for (int32_t p = 0; p < kEffectParts; ++p) {
    TemplatePart& part = slot.parts[p];
    if (IsFlyingParticle(part.meshname)) {
      // Particles shrink to debris and then to specks that no longer move.
      if (slot.life <= 5) {
        CopyField(part.texname, "debri");
        CopyField(part.meshname, "spart");
      }
      if (slot.life <= 2) {
        CopyField(part.texname, "debri");
        CopyField(part.meshname, "espart");
      }
      FlyOutward(e, slot, part);
    }
    e.blockCount += 1;
    if (part.kind == 0) break;
  }
  if (slot.life <= 0) {
    slot.used = 0;
    slot.shown = 0;
    for (int32_t p = 0; p < kEffectParts && slot.parts[p].kind != 0; ++p) slot.parts[p].kind = 0;
    object.link = kNone;
    return;
  }
  slot.life -= 1;
}

int32_t QueueObjectParts(Engine& e, int32_t slotIndex) {
  if (slotIndex < 0 || slotIndex >= kMaxEObj) return 1;
  if (SlotQueueingOpen()) {
    QueueSlotFromSummary(e, slotIndex);
    return 1;
  }
  const ObjectTemplate& slot = e.world.eobj[slotIndex];
  SlotTurn turn = TurnOf(slot);
  for (int32_t p = 0; p < kMaxParts; ++p) {
    const TemplatePart& part = slot.parts[p];
    if (part.kind != kPartMesh) continue;
    if (e.queues.meshCount >= kMaxMeshInstances) return 1;  // the list is full
    int32_t mesh = FindMesh(e.world, part.meshname);
    QueueMeshPart(e, slot, turn, part, mesh < 0 ? 0 : mesh);
  }
  return 1;
}
