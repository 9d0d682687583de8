// The names board sets go by.
#include "content/boardset_names.h"

#include <cstdio>
#include <cstring>

namespace {
// Builds variants of a board-set name that still fit the name field, by adding a number or the
// edited mark, and finds a free one when another used slot already has a set's name. Both public
// name builders go through NameWithSuffix for the cutting, and GiveBoardsetOwnName tries numbered
// candidates against the world's used slots.
constexpr const char* kEditedSuffix = " (edited)";

// base + suffix in the field: the base is cut where the suffix still fits, never inside
// a UTF-8 character.
void NameWithSuffix(const char* base, const char* suffix, BoardsetName out) {
  const size_t room = sizeof(BoardsetName) - 1;
  const size_t suffixLength = std::strlen(suffix) < room ? std::strlen(suffix) : room;
  size_t baseLength = strnlen(base, room);
  if (baseLength > room - suffixLength) {
    // base[baseLength] is the first byte left out. While it is a UTF-8 continuation byte
    // (10xxxxxx) the cut would split a character, so it moves back.
    baseLength = room - suffixLength;
    while (baseLength > 0 && (static_cast<unsigned char>(base[baseLength]) & 0xC0) == 0x80) --baseLength;
  }
  std::memcpy(out, base, baseLength);
  std::memcpy(out + baseLength, suffix, suffixLength);
  out[baseLength + suffixLength] = '\0';
}

bool NameTaken(const World& world, const char* name, int32_t except) {
  for (int32_t i = 0; i < kMaxBoardsets; ++i)
    if (i != except && world.boardsets[i].used && std::strcmp(world.boardsets[i].name, name) == 0)
      return true;
  return false;
}
}  // namespace

void NumberedBoardsetName(const char* name, int32_t n, BoardsetName out) {
  if (n <= 1) {
    NameWithSuffix(name, "", out);
    return;
  }
  char suffix[16];
  std::snprintf(suffix, sizeof(suffix), " (%d)", n);
  NameWithSuffix(name, suffix, out);
}

void EditedCopyName(const char* name, BoardsetName out) {
  const size_t length = strnlen(name, sizeof(BoardsetName) - 1);
  const size_t suffixLength = std::strlen(kEditedSuffix);
  // The length test must come first: with a name shorter than the suffix, the compared address
  // would lie before the name.
  if (length >= suffixLength &&
      std::strncmp(name + length - suffixLength, kEditedSuffix, suffixLength) == 0) {
    NameWithSuffix(name, "", out);
    return;
  }
  NameWithSuffix(name, kEditedSuffix, out);
}

int32_t GiveBoardsetOwnName(World& world, int32_t setIndex) {
  if (setIndex < 0 || setIndex >= kMaxBoardsets) return 0;
  Boardset& set = world.boardsets[setIndex];
  if (!NameTaken(world, set.name, setIndex)) return 0;
  // The nine other slots cannot hold all ten numbers.
  BoardsetName base;
  CopyField(base, set.name);
  // With "Sea" and "Sea (2)" in other slots, a third "Sea" fails at n = 2 and becomes "Sea (3)".
  for (int32_t n = 2; n <= kMaxBoardsets + 1; ++n) {
    BoardsetName candidate;
    NumberedBoardsetName(base, n, candidate);
    if (NameTaken(world, candidate, setIndex)) continue;
    CopyField(set.name, candidate);
    return 1;
  }
  return 0;
}
