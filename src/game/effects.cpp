// Slot filling, explosions, the "part;" step and the queueing of mesh parts.
#include "game/effects.h"

#include <strings.h>

#include <cassert>
#include <cmath>
#include <cstring>

#include "content/name_indexes.h"
#include "game/game_world.h"

namespace {
// The particles of an explosion, group by group in the order they are written. k, drawn
// once per explosion, sets how far the particles start from the centre; the "explosion"
// group starts leaning toward +x and +z.
// With ColourParts on, the groups marked `pieces` are pieces of the block itself: they
// take its texture instead of their own and keep it while they shrink, so a red block
// bursts into red debris; the glowing groups stay as they are.
struct ParticleGroup {
  int32_t first, last;
  const char* mesh;
  const char* texture;
  bool leaning;
  bool pieces;
};
constexpr ParticleGroup kSmallExplosion[] = {
    {0, 4, "part", "debri", false, true},
    {5, 7, "part", "explosion", true, false},
    {8, 9, "part", "explosion2", false, false},
    {10, 11, "hqpart", "marble", false, true},
};
constexpr ParticleGroup kLargeExplosion[] = {
    {0, 4, "part", "debri", false, true},
    {5, 9, "part", "explosion", true, false},
    {10, 14, "part", "explosion2", false, false},
    {15, 19, "hqpart", "marble", false, true},
};

// The texture of the slot's first mesh part (the block's own look) when ColourParts is on
// and there is one; empty otherwise.
void BlockTexture(const Engine& e, const ObjectTemplate& slot,
                  char (&texname)[sizeof(TemplatePart::texname)]) {
  texname[0] = '\0';
  if (!e.colourParts) return;
  for (int32_t p = 0; p < slot.partEnd; ++p) {
    const TemplatePart& part = slot.parts[p];
    if (part.kind != kPartMesh) continue;
    if (part.texture >= 0) std::memcpy(texname, part.texname, sizeof(texname));
    return;
  }
}

float ParticleOffset(Engine& e, float k, bool leaning) {
  float r = e.Random01();
  if (leaning) return ((10.0f * r - 0.5f) / 2.0f * k) / 100.0f;
  return ((r - 0.5f) / 2.0f * k) / 10.0f;
}

template <size_t N>
void Fill(Engine& e, int32_t slotIndex, const ParticleGroup (&groups)[N]) {
  assert(slotIndex >= 0 && slotIndex < kMaxLiveSlots &&
         "an explosion goes to a slot its caller found live or free");
  ObjectTemplate& slot = e.world.liveSlots[slotIndex];
  PlaySound(e, kSoundExplosion, slot.x);
  char blockTexture[sizeof(TemplatePart::texname)];
  BlockTexture(e, slot, blockTexture);
  float k = 10.0f * e.Random01();
  for (const ParticleGroup& group : groups) {
    const char* texture = group.pieces && blockTexture[0] ? blockTexture : group.texture;
    for (int32_t p = group.first; p <= group.last; ++p) {
      TemplatePart& part = slot.parts[p];
      SetPartKind(e.world, slot, p, kPartMesh);
      SetPartMesh(e.world, part, group.mesh);
      SetPartTexture(e.world, part, texture);
      part.x0 = ParticleOffset(e, k, group.leaning);
      part.y0 = e.Random01();
      part.z0 = ParticleOffset(e, k, group.leaning);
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

// A particle takes the debris texture and a smaller mesh; names it holds already are
// left as they are, so a part is looked up once for each change of its look. With
// ColourParts on a piece of the block keeps its colour: only the effect's own textures
// (the glows and the marble) turn to debris.
bool IsEffectTexture(const char* texname) {
  return strcasecmp(texname, "explosion") == 0 || strcasecmp(texname, "explosion2") == 0 ||
         strcasecmp(texname, "marble") == 0;
}

void Shrink(const Engine& e, TemplatePart& part, const char* mesh) {
  const bool keepsColour = e.colourParts && !IsEffectTexture(part.texname);
  if (!keepsColour && std::strcmp(part.texname, "debri") != 0) SetPartTexture(e.world, part, "debri");
  if (std::strcmp(part.meshname, mesh) != 0) SetPartMesh(e.world, part, mesh);
}

// The turn of a slot about the vertical axis, worked out once per slot.
struct SlotTurn {
  bool turned;  // yaw is not 0
  float cosA, sinA;
};

SlotTurn TurnOf(const ObjectTemplate& slot) {
  if (slot.yaw == 0.0f) return {false, 1.0f, 0.0f};
  return {true, std::cos(slot.yaw), std::sin(slot.yaw)};
}

// The mesh instance of one mesh part (the list has room): the part's mesh (entry 0 when
// its name finds none) at the centre of the part's box, turned with the slot about the
// vertical axis in the sense the renderer turns the mesh.
void AppendMeshInstance(RenderQueues& queues, const ObjectTemplate& slot, const SlotTurn& turn,
                        const TemplatePart& part) {
  MeshInstance& instance = queues.meshes[queues.meshCount++];
  instance.mesh = part.mesh < 0 ? 0 : part.mesh;
  instance.texture = part.texture;
  instance.yaw = slot.yaw;
  instance.pitch = slot.pitch;
  instance.roll = slot.roll;
  static_assert(sizeof(instance.texname) > sizeof(part.texname));
  std::memcpy(instance.texname, part.texname, sizeof(part.texname));
  instance.texname[sizeof(part.texname)] = '\0';
  instance.visible = 1;
  const float cx = (part.x0 + part.x1) / 2.0f;
  const float cy = (part.y0 + part.y1) / 2.0f;
  const float cz = (part.z0 + part.z1) / 2.0f;
  if (!turn.turned) {
    instance.x = slot.x + cx;
    instance.z = slot.z + cz;
  } else {
    instance.x = slot.x + turn.cosA * cx + turn.sinA * cz;
    instance.z = slot.z - turn.sinA * cx + turn.cosA * cz;
  }
  instance.y = slot.y + cy;
}
}  // namespace

void FillSlotFromTemplate(ObjectTemplate& slot, const ObjectTemplate& tmpl, float x, float y, float z) {
  slot = tmpl;
  slot.x = x;
  slot.y = y;
  slot.z = z;
  slot.used = 1;
  slot.shown = 1;
}

void FillExplosion(Engine& e, int32_t slot) { Fill(e, slot, kSmallExplosion); }
void FillLargeExplosion(Engine& e, int32_t slot) { Fill(e, slot, kLargeExplosion); }

void RunPartStep(Engine& e, Object& object, ObjectTemplate& slot) {
  for (int32_t p = 0; p < kEffectParts; ++p) {
    TemplatePart& part = slot.parts[p];
    if (IsFlyingParticle(part.meshname)) {
      // Particles shrink to debris and then to specks that no longer move.
      if (slot.life <= 5) Shrink(e, part, "spart");
      if (slot.life <= 2) Shrink(e, part, "espart");
      FlyOutward(e, slot, part);
    }
    e.blockCount += 1;
    if (part.kind == 0) break;
  }
  if (slot.life <= 0) {
    slot.used = 0;
    slot.shown = 0;
    for (int32_t p = 0; p < kEffectParts && slot.parts[p].kind != 0; ++p) SetPartKind(e.world, slot, p, 0);
    object.link = kNone;
    return;
  }
  slot.life -= 1;
}

int32_t QueueObjectParts(Engine& e, int32_t slotIndex) {
  assert(slotIndex >= 0 && slotIndex < kMaxLiveSlots && "the passes queue live slots");
  const ObjectTemplate& slot = e.world.liveSlots[slotIndex];
  const SlotTurn turn = TurnOf(slot);
  for (int32_t p = 0; p < slot.partEnd; ++p) {
    const TemplatePart& part = slot.parts[p];
    if (part.kind != kPartMesh) continue;
    if (e.queues.meshCount >= kMaxMeshInstances) return 1;  // the list is full
    AppendMeshInstance(e.queues, slot, turn, part);
  }
  return 1;
}
