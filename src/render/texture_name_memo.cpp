// Texture slots by name for the drawing of one frame.
#include "render/texture_name_memo.h"

#include <cstring>

#include "core/lookup_caches.h"

namespace {
constexpr size_t kNameLength = sizeof(TextureNameMemo::Entry::name) - 1;

int32_t LookUp(const World& world, const char* field, size_t length) {
  char name[kNameLength + 1];
  std::memcpy(name, field, length);
  name[length] = '\0';
  return FindTexture(world, name);
}
}  // namespace

void ClearTextureNameMemo(TextureNameMemo* memo) {
  memo->lastValid = 0;
  if (memo->count == 0) return;
  for (TextureNameMemo::Entry& entry : memo->entries) entry.used = 0;
  memo->count = 0;
}

namespace {
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

bool HasZeroByte(uint64_t v) { return ((v - kLowBits) & ~v & kHighBits) != 0; }

// The field's first 24 bytes, when the field has them and its name ends within its first
// 21 (two such heads that are equal hold the same name).
bool ShortNameHead(const char* field, size_t fieldSize, uint64_t (&head)[3]) {
  if (fieldSize < sizeof(head)) return false;
  std::memcpy(head, field, sizeof(head));
  return HasZeroByte(head[0]) || HasZeroByte(head[1]) || HasZeroByte(head[2] | ~0x000000FFFFFFFFFFull);
}

int32_t LookUpInMemo(TextureNameMemo* memo, const World& world, const char* field, size_t fieldSize);
}  // namespace

int32_t MemoFindTexture(TextureNameMemo* memo, const World& world, const char* field, size_t fieldSize) {
  if (!LookupCachesEnabled()) return LookUpInMemo(memo, world, field, fieldSize);
  uint64_t head[3];
  const bool shortName = ShortNameHead(field, fieldSize, head);
  if (shortName && memo->lastValid && std::memcmp(head, memo->lastHead, sizeof(head)) == 0)
    return memo->lastTexture;
  const int32_t texture = LookUpInMemo(memo, world, field, fieldSize);
  memo->lastValid = shortName ? 1 : 0;
  if (shortName) {
    std::memcpy(memo->lastHead, head, sizeof(head));
    memo->lastTexture = texture;
  }
  return texture;
}

namespace {
int32_t LookUpInMemo(TextureNameMemo* memo, const World& world, const char* field, size_t fieldSize) {
  const size_t limit = fieldSize < kNameLength ? fieldSize : kNameLength;
  // The length and the hash (FNV-1a) in one pass over the name.
  uint32_t hash = 2166136261u;
  size_t length = 0;
  while (length < limit && field[length] != '\0') {
    hash = (hash ^ static_cast<uint8_t>(field[length])) * 16777619u;
    ++length;
  }
  if (!LookupCachesEnabled()) return LookUp(world, field, length);
  // Open addressing over a table kept at most three quarters full.
  uint32_t at = hash % kTextureMemoEntries;
  for (int32_t probe = 0; probe < kTextureMemoEntries; ++probe) {
    TextureNameMemo::Entry& entry = memo->entries[at];
    if (!entry.used) {
      const int32_t texture = LookUp(world, field, length);
      if (memo->count >= kTextureMemoEntries * 3 / 4) return texture;
      std::memcpy(entry.name, field, length);
      entry.name[length] = '\0';
      entry.texture = texture;
      entry.used = 1;
      memo->count += 1;
      return texture;
    }
    if (std::memcmp(entry.name, field, length) == 0 && entry.name[length] == '\0') return entry.texture;
    at = (at + 1) % kTextureMemoEntries;
  }
  return LookUp(world, field, length);
}
}  // namespace
