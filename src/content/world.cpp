// Slot and name helpers over the world stores, and bounded text copies.
#include "content/world.h"

#include <strings.h>

#include <cstring>

void CopyField(char* field, size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  // The limit leaves a byte for the terminator: a 20-byte name keeps at most 19 characters.
  size_t length = strnlen(text, fieldSize - 1);
  // memmove, as the text may overlap the field, for example when a field is shifted onto its own
  // tail.
  std::memmove(field, text, length);
  field[length] = '\0';
}

void AppendField(char* field, size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  // 17 characters in a 20-byte field leave 3 bytes: two more characters and the terminator. A
  // field without a terminator counts as fieldSize - 1 used, so only its last byte is overwritten,
  // with the terminator.
  size_t used = strnlen(field, fieldSize - 1);
  CopyField(field + used, fieldSize - used, text);
}

namespace {
template <typename T, typename IsFree>
int32_t FirstFree(const T* slots, int32_t count, IsFree isFree) {
  // The lowest free slot wins, so a gap is refilled before later slots. Nothing is reserved: until
  // the caller sets the slot's mark, a second call gives the same index.
  for (int32_t i = 0; i < count; ++i)
    if (isFree(slots[i])) return i;
  return -1;
}
}  // namespace

int32_t FirstFreeBoardset(const World& world) {
  return FirstFree(world.boardsets, kMaxBoardsets, [](const Boardset& s) { return s.used == 0; });
}
int32_t FirstFreeBoard(const Boardset& set) {
  return FirstFree(set.boards, kMaxBoards, [](const Board& b) { return b.used == 0; });
}
int32_t FirstFreeObject(const Board& board) {
  return FirstFree(board.objects, kMaxObjects, [](const Object& o) { return o.used == 0; });
}
int32_t FirstFreeTemplate(const World& world) {
  return FirstFree(world.objectstore, kMaxTemplates, [](const ObjectTemplate& t) { return t.used == 0; });
}
int32_t FirstFreePart(const ObjectTemplate& tmpl) {
  return FirstFree(tmpl.parts, kMaxParts, [](const TemplatePart& p) { return p.kind == 0; });
}
int32_t FirstFreeLiveSlot(const World& world) {
  return FirstFree(world.liveSlots, kMaxLiveSlots, [](const ObjectTemplate& t) { return t.used == 0; });
}
int32_t FirstFreeMesh(const World& world) {
  return FirstFree(world.meshstore, kMaxMeshes, [](const MeshstoreEntry& m) { return m.loaded == 0; });
}
int32_t FirstFreeTexture(const World& world) {
  // The name alone marks a slot as taken, whatever textures[] holds for it.
  return FirstFree(world.textureInfo, kMaxTextures, [](const TextureInfo& t) { return t.name[0] == '\0'; });
}

namespace {
bool SameIgnoringCase(const char* a, const char* b) {
  // The first-byte test spares most mismatches the call to strcasecmp; it also works on empty
  // names, whose first byte is the terminator.
  return FirstLettersMayMatch(a[0], b[0]) && strcasecmp(a, b) == 0;
}
}  // namespace

int32_t FindTexture(const World& world, const char* name) {
  for (int32_t i = 0; i < kMaxTextures; ++i)
    if (SameIgnoringCase(world.textureInfo[i].name, name)) return i;
  return -1;
}

int32_t FindMesh(const World& world, const char* name) {
  for (int32_t i = 0; i < kMaxMeshes; ++i)
    if (SameIgnoringCase(world.meshstore[i].name, name)) return i;
  return -1;
}

int32_t FindTemplate(const World& world, const char* name) {
  // The used mark is not consulted, so an empty name matches the first slot with an empty name.
  for (int32_t i = 0; i < kMaxTemplates; ++i)
    if (std::strcmp(world.objectstore[i].name, name) == 0) return i;
  return -1;
}

int32_t FindTemplateIgnoringCase(const World& world, const char* name) {
  for (int32_t i = 0; i < kMaxTemplates; ++i)
    if (SameIgnoringCase(world.objectstore[i].name, name)) return i;
  return -1;
}

GridCell* CellAt(World& world, int32_t column, int32_t row) {
  // Valid indexes are 0 to 49; the pointer leads into the world's own grid, so writing through it
  // changes the cell.
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return nullptr;
  return &world.grid[column][row];
}
