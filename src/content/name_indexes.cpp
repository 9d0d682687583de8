// Part kinds and names, texture and mesh names, and the indexes derived from them.
#include "content/name_indexes.h"

#include <cassert>

namespace {
// The names are the source and the two indexes are derived from them, against the tables as they
// stand at this call. A later rename in either table leaves them stale until RefreshSlot comes
// past this part.
void Resolve(const World& world, TemplatePart& part) {
  part.mesh = static_cast<int16_t>(FindMesh(world, part.meshname));
  part.texture = static_cast<int16_t>(FindTexture(world, part.texname));
}

void RefreshSlot(const World& world, ObjectTemplate& slot) {
  for (int32_t p = 0; p < slot.partEnd; ++p) Resolve(world, slot.parts[p]);
}
}  // namespace

void SetPartKind(const World& world, ObjectTemplate& slot, int32_t p, int32_t kind) {
  assert(p >= 0 && p < kMaxParts && "a part index the caller computed lies inside the template");
  slot.parts[p].kind = kind;
  if (kind == 0 || p < slot.partEnd) return;
  // RefreshSlot stops at the part end, so the parts beyond it may hold stale indexes and are
  // resolved before they come into use. With an end of 3 and p = 5, parts 3, 4 and 5 are resolved
  // and the end becomes 6.
  for (int32_t q = slot.partEnd; q <= p; ++q) Resolve(world, slot.parts[q]);
  slot.partEnd = p + 1;
}

void ClearParts(ObjectTemplate& slot) {
  for (int32_t p = 0; p < slot.partEnd; ++p) slot.parts[p].kind = 0;
  // Reset last, because the loop above still needs the old end.
  slot.partEnd = 0;
}

void SetPartMesh(const World& world, TemplatePart& part, const char* meshname) {
  CopyField(part.meshname, meshname);
  // Looks up the stored name, which may have been cut, so that a later refresh finds the same
  // entry.
  part.mesh = static_cast<int16_t>(FindMesh(world, part.meshname));
}

void SetPartTexture(const World& world, TemplatePart& part, const char* texname) {
  CopyField(part.texname, texname);
  part.texture = static_cast<int16_t>(FindTexture(world, part.texname));
}

void SetTextureName(World& world, int32_t slot, const char* name) {
  assert(slot >= 0 && slot < kMaxTextures && "the loader names a texture slot it found");
  CopyField(world.textureInfo[slot].name, name);
  RefreshPartIndexes(world);
}

void SetMeshName(World& world, int32_t slot, const char* name) {
  assert(slot >= 0 && slot < kMaxMeshes && "the loader names a Meshstore slot it found");
  CopyField(world.meshstore[slot].name, name);
  RefreshPartIndexes(world);
}

void RefreshPartIndexes(World& world) {
  for (ObjectTemplate& t : world.objectstore) RefreshSlot(world, t);
  for (ObjectTemplate& slot : world.liveSlots) RefreshSlot(world, slot);
}
