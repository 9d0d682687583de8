// The looks' pictures kept on the graphics device only while a look needs them.
#include "content/look_pictures.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "content/board_file.h"
#include "core/engine.h"
#include "platform/files.h"
#include "platform/image_decode.h"

namespace {
// Keeps pictures that only board-set looks use off the graphics device until the current look
// needs them. ReadLooksAhead gathers the looks of a folder's board files, and HoldBackPicture
// checks each picture against them and stores its path. Once board sets and templates are loaded,
// SettleHeldPictures uploads for good those that must not wait. BringLookPictures then releases
// and uploads the rest as the look changes. All of them share world.heldPictures, where a slot
// stays held even while its texture is uploaded.
const GfxDevice* Device() { return g_platform ? g_platform->gfx : nullptr; }

// Whether the look names a picture called `name` (ignoring case).
bool LookNames(const BoardsetLook& look, const char* name) {
  if (look.used != 1) return false;
  for (const char* own : {look.floor, look.walls, look.backdrop})
    if (own[0] != '\0' && strcasecmp(own, name) == 0) return true;
  if (look.palette[0] == '\0') return false;
  // The palette field is a prefix: a picture matches when its name is that prefix followed
  // directly by one of kPaletteBlocks.
  const size_t cut = std::strlen(look.palette);
  if (strncasecmp(look.palette, name, cut) != 0) return false;
  for (const char* block : kPaletteBlocks)
    if (strcasecmp(name + cut, block) == 0) return true;
  return false;
}

bool AnyLoadedLookNames(const World& world, const char* name) {
  for (int32_t s = 0; s < kMaxBoardsets; ++s)
    if (world.boardsets[s].used == 1 && LookNames(world.looks[s], name)) return true;
  return false;
}

bool ATemplateWears(const World& world, int32_t slot) {
  for (const ObjectTemplate& t : world.objectstore) {
    if (t.used != 1) continue;
    for (int32_t p = 0; p < t.partEnd && p < kMaxParts; ++p)
      if (t.parts[p].texture == slot) return true;
  }
  return false;
}

// Decodes the held picture again, as the loader did, and uploads it.
void Upload(Engine& e, const GfxDevice* gfx, int32_t slot) {
  char host[kHeldPicturePathChars + 100];
  ReadableHostPath(e.world.heldPictures.path[slot], host, sizeof(host));
  DecodedImage image;
  // After a failed decode the texture stays null, so a slot still held is tried, and logged, again
  // at the next BringLookPictures that needs it.
  if (!DecodeImageFile(host, &image)) {
    char line[kHeldPicturePathChars + 80];
    std::snprintf(line, sizeof(line), "Unable to decode '%s': texture slot '%d' has no picture",
                  e.world.heldPictures.path[slot], slot);
    e.Log(line);
    return;
  }
  ApplyColourKey(&image);
  e.world.textures[slot] = gfx->CreateTexture(&image);
  FreeDecodedImage(&image);
}

void UploadForGood(Engine& e, int32_t slot) {
  HeldPictures& h = e.world.heldPictures;
  // Clearing the mark takes the slot out of BringLookPictures' hands, so a later change of look
  // does not release its texture.
  h.held[slot] = 0;
  const GfxDevice* gfx = Device();
  if (gfx && !e.world.textures[slot]) Upload(e, gfx, slot);
}
}  // namespace

void ReadLooksAhead(Engine& e, const char* folder) {
  HeldPictures& h = e.world.heldPictures;
  // Reset before the early return, so that no look from an earlier call can hold a picture back.
  h.aheadCount = 0;
  if (!e.setLooks) return;
  const int32_t count = ListFolder(folder, e.run.folderEntries, kMaxFolderEntries);
  for (int32_t i = 0; i < count && h.aheadCount < kMaxBoardsets; ++i) {
    const FolderEntry& entry = e.run.folderEntries[i];
    const char* dot = std::strrchr(entry.name, '.');
    if (entry.attributes == kAttributeDirectory || !dot || strcasecmp(dot, ".brd") != 0) continue;
    char path[600];
    const int length = std::snprintf(path, sizeof(path), "%s%s", folder, entry.name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) continue;
    // The look is read straight into the next free entry, and the count moves only for a used
    // look; a rejected one is overwritten by the next file.
    if (ReadBoardFileLook(path, e.magic, &h.ahead[h.aheadCount]) && h.ahead[h.aheadCount].used == 1)
      ++h.aheadCount;
  }
}

int32_t HoldBackPicture(Engine& e, int32_t slot, const char* path) {
  HeldPictures& h = e.world.heldPictures;
  h.held[slot] = 0;
  if (!e.setLooks || std::strlen(path) >= sizeof(h.path[slot])) return 0;
  // The slot's textureInfo name must be filled in before this call, since the match is made on it
  // and not on the path.
  const char* name = e.world.textureInfo[slot].name;
  for (int32_t i = 0; i < h.aheadCount; ++i) {
    if (!LookNames(h.ahead[i], name)) continue;
    CopyField(h.path[slot], path);
    h.held[slot] = 1;
    return 1;
  }
  return 0;
}

void SettleHeldPictures(Engine& e) {
  World& world = e.world;
  for (int32_t slot = 0; slot < kMaxTextures; ++slot) {
    if (!world.heldPictures.held[slot]) continue;
    // A later slot of the same name is never the one a look finds.
    const bool found = FindTexture(world, world.textureInfo[slot].name) == slot;
    // A picture worn by a template is needed whatever look is set, and one that no loaded set's
    // look names would never be asked for, so neither can stay held.
    if (!e.setLooks || !found || !AnyLoadedLookNames(world, world.textureInfo[slot].name) ||
        ATemplateWears(world, slot))
      UploadForGood(e, slot);
  }
}

void BringLookPictures(Engine& e) {
  World& world = e.world;
  if (!e.setLooks) {
    for (int32_t slot = 0; slot < kMaxTextures; ++slot)
      if (world.heldPictures.held[slot]) UploadForGood(e, slot);
    return;
  }
  const GfxDevice* gfx = Device();
  if (!gfx) return;
  bool needed[kMaxTextures] = {};
  // Swap entries are slot numbers plus one: 5 marks slot 4 as needed, and 0 or less names no slot.
  for (int16_t swap : e.setLook.swap)
    if (swap > 0 && swap <= kMaxTextures) needed[swap - 1] = true;
  // The pictures no longer needed go back first, so the two looks are never held together.
  for (int32_t slot = 0; slot < kMaxTextures; ++slot) {
    if (!world.heldPictures.held[slot] || needed[slot] || !world.textures[slot]) continue;
    gfx->ReleaseTexture(world.textures[slot]);
    // Null marks the picture as absent; with the old handle left here, the upload loop would skip
    // the slot when a look needs it again.
    world.textures[slot] = nullptr;
  }
  // A picture that both the old and the new look use kept its texture above, so it is not decoded
  // again here.
  for (int32_t slot = 0; slot < kMaxTextures; ++slot)
    if (world.heldPictures.held[slot] && needed[slot] && !world.textures[slot]) Upload(e, gfx, slot);
}
