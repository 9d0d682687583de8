// The look of the board set in play: a table from the game's own textures to the set's.
#include "game/set_look.h"

#include <cstdio>
#include <cstring>

#include "content/look_pictures.h"
#include "content/name_indexes.h"
#include "core/engine.h"

namespace {
// Lets `replacement` stand for the texture named `own`, when both were loaded.
void Swap(Engine& e, const char* own, const char* replacement) {
  if (replacement[0] == '\0') return;
  const int32_t from = FindTexture(e.world, own);
  const int32_t to = FindTexture(e.world, replacement);
  if (from < 0 || to < 0) return;
  e.setLook.swap[from] = static_cast<int16_t>(to + 1);
}

// The swap table of set setIndex's look.
void ChooseSwaps(Engine& e, int32_t setIndex) {
  std::memset(e.setLook.swap, 0, sizeof(e.setLook.swap));
  if (!e.setLooks || setIndex < 0 || setIndex >= kMaxBoardsets) return;
  const BoardsetLook& look = e.world.looks[setIndex];
  if (look.used != 1 || e.world.boardsets[setIndex].used != 1) return;
  Swap(e, "floor", look.floor);
  Swap(e, "wall", look.walls);
  Swap(e, "backdrop", look.backdrop);
  if (look.palette[0] == '\0') return;
  for (const char* own : kPaletteBlocks) {
    char name[sizeof(TextureInfo::name) + sizeof(look.palette)];
    std::snprintf(name, sizeof(name), "%s%s", look.palette, own);
    // A name too long for a texture names none.
    if (std::strlen(name) < sizeof(TextureInfo::name)) Swap(e, own, name);
  }
}
}  // namespace

void ChooseSetLook(Engine& e, int32_t setIndex) {
  ChooseSwaps(e, setIndex);
  BringLookPictures(e);
}

int32_t LookTexture(const Engine& e, int32_t texture) {
  if (texture < 0 || texture >= kMaxTextures || e.setLook.swap[texture] == 0) return texture;
  return e.setLook.swap[texture] - 1;
}

void DressSlot(Engine& e, ObjectTemplate& slot) {
  for (int32_t p = 0; p < slot.partEnd && p < kMaxParts; ++p) {
    TemplatePart& part = slot.parts[p];
    if (part.kind != kPartMesh) continue;
    const int32_t texture = LookTexture(e, part.texture);
    if (texture == part.texture) continue;
    SetPartTexture(e.world, part, e.world.textureInfo[texture].name);
  }
}
