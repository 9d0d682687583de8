// Per-slot summaries of mesh parts for the play frame's queueing.
#include "game/part_queue_cache.h"

#include <cmath>
#include <cstring>

#include "core/lookup_caches.h"

namespace {
// The mesh parts a summary lists: a block has one, an explosion 12 or 20. A slot with
// more is queued by walking its parts.
constexpr int32_t kSummaryParts = 20;

struct SlotSummary {
  uint8_t valid;
  uint8_t count;
  uint8_t walk;  // more mesh parts than a summary lists
  uint8_t part[kSummaryParts];
  int8_t mesh[kSummaryParts];  // Meshstore index (0..99)
};

struct PartQueueCache {
  SlotSummary slots[kMaxEObj];
  char meshNames[kMaxMeshes][20];  // the Meshstore names the summaries were made for
  uint64_t lastFrame;              // frameCount64 of the last queueing
  uint8_t started;
  uint8_t open;
};
PartQueueCache s_cache;

void DropAll() {
  for (SlotSummary& s : s_cache.slots) s.valid = 0;
}

bool MeshNamesChanged(const Engine& e) {
  bool changed = false;
  for (int32_t m = 0; m < kMaxMeshes; ++m) {
    const char* name = e.world.meshstore[m].name;
    if (std::memcmp(s_cache.meshNames[m], name, sizeof(s_cache.meshNames[m])) != 0) {
      std::memcpy(s_cache.meshNames[m], name, sizeof(s_cache.meshNames[m]));
      changed = true;
    }
  }
  return changed;
}

void MakeSummary(Engine& e, int32_t index) {
  SlotSummary& summary = s_cache.slots[index];
  const ObjectTemplate& slot = e.world.eobj[index];
  summary.count = 0;
  summary.walk = 0;
  for (int32_t p = 0; p < kMaxParts; ++p) {
    if (slot.parts[p].kind != kPartMesh) continue;
    if (summary.count == kSummaryParts) {
      summary.walk = 1;
      break;
    }
    int32_t mesh = FindMesh(e.world, slot.parts[p].meshname);
    summary.part[summary.count] = static_cast<uint8_t>(p);
    summary.mesh[summary.count] = static_cast<int8_t>(mesh < 0 ? 0 : mesh);
    ++summary.count;
  }
  summary.valid = 1;
}

// Every mesh part in order, each drawn with the first Meshstore entry of its name.
void QueueByWalking(Engine& e, const ObjectTemplate& slot) {
  SlotTurn turn = TurnOf(slot);
  for (int32_t p = 0; p < kMaxParts; ++p) {
    const TemplatePart& part = slot.parts[p];
    if (part.kind != kPartMesh) continue;
    if (e.queues.meshCount >= kMaxMeshInstances) return;  // the list is full
    int32_t mesh = FindMesh(e.world, part.meshname);
    QueueMeshPart(e, slot, turn, part, mesh < 0 ? 0 : mesh);
  }
}

inline __attribute__((always_inline)) void AppendMeshInstance(Engine& e, const ObjectTemplate& slot,
                                                               const SlotTurn& turn, const TemplatePart& part,
                                                               int32_t mesh) {
  MeshInstance& instance = e.queues.meshes[e.queues.meshCount++];
  instance.mesh = mesh;
  instance.yaw = slot.yaw;
  instance.pitch = slot.pitch;
  instance.roll = slot.roll;
  static_assert(sizeof(instance.texname) > sizeof(part.texname));
  std::memcpy(instance.texname, part.texname, sizeof(part.texname));
  instance.texname[sizeof(part.texname)] = '\0';
  instance.visible = 1;
  // A mesh part stands at the centre of its box, turned with the slot about the vertical
  // axis in the sense the renderer turns the mesh.
  float cx = (part.x0 + part.x1) / 2.0f;
  float cy = (part.y0 + part.y1) / 2.0f;
  float cz = (part.z0 + part.z1) / 2.0f;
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

void NoteSlotPartsChanged(const ObjectTemplate* slot) {
  const ObjectTemplate* first = TheEngine().world.eobj;
  if (slot < first || slot >= first + kMaxEObj) return;
  s_cache.slots[slot - first].valid = 0;
}

void NoteAllSlotPartsChanged() { DropAll(); }

void BeginSlotQueueing(const Engine& e) {
  bool consecutive = s_cache.started && e.frameCount64 == s_cache.lastFrame + 1;
  if (MeshNamesChanged(e) || !consecutive) DropAll();
  s_cache.started = 1;
  s_cache.lastFrame = e.frameCount64;
  // With the caches off every slot is queued by walking its 200 parts.
  s_cache.open = LookupCachesEnabled() ? 1 : 0;
}

void EndSlotQueueing() { s_cache.open = 0; }

bool SlotQueueingOpen() { return s_cache.open != 0; }

void QueueSlotFromSummary(Engine& e, int32_t index) {
  SlotSummary& summary = s_cache.slots[index];
  const ObjectTemplate& slot = e.world.eobj[index];
  if (!summary.valid) MakeSummary(e, index);
  // A listed part that is no mesh part any more means the slot changed behind the
  // summary's back: make it again.
  for (int32_t k = 0; k < summary.count; ++k)
    if (slot.parts[summary.part[k]].kind != kPartMesh) {
      MakeSummary(e, index);
      break;
    }
  if (summary.walk) {
    QueueByWalking(e, slot);
    return;
  }
  SlotTurn turn = TurnOf(slot);
  for (int32_t k = 0; k < summary.count; ++k) {
    if (e.queues.meshCount >= kMaxMeshInstances) return;
    AppendMeshInstance(e, slot, turn, slot.parts[summary.part[k]], summary.mesh[k]);
  }
}

SlotTurn TurnOf(const ObjectTemplate& slot) {
  if (slot.yaw == 0.0f) return {false, 1.0f, 0.0f};
  return {true, std::cos(slot.yaw), std::sin(slot.yaw)};
}

void QueueMeshPart(Engine& e, const ObjectTemplate& slot, const SlotTurn& turn,
                   const TemplatePart& part, int32_t mesh) {
  AppendMeshInstance(e, slot, turn, part, mesh);
}
