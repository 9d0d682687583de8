// Texture slots by name while one frame is drawn. The texture table does not change while
// a frame's meshes are drawn, so a name needs looking up (200 names compared ignoring
// case) only once per frame: the memo keeps each name's slot for the rest of the drawing.
// A memo is emptied before every use; what it answers is what FindTexture answers.
#pragma once
#include <cstdint>

#include "content/world.h"

constexpr int32_t kTextureMemoEntries = 64;  // distinct names one frame may look up

struct TextureNameMemo {
  struct Entry {
    char name[41];    // as asked for, case kept (the mesh queue's texture field)
    uint8_t used;
    int32_t texture;  // FindTexture's answer, -1 for none
  };
  Entry entries[kTextureMemoEntries];
  int32_t count;
  // The first 24 bytes of the field asked for last, when its name ended within them, and
  // the answer: the mesh queue asks for runs of one name.
  uint64_t lastHead[3];
  int32_t lastTexture;
  uint8_t lastValid;
};

void ClearTextureNameMemo(TextureNameMemo* memo);
// FindTexture(world, name) for the text of a name field (up to its first NUL or its end,
// at most 40 characters), from the memo when the name was asked for before. A full memo
// looks further names up every time.
int32_t MemoFindTexture(TextureNameMemo* memo, const World& world, const char* field, size_t fieldSize);
