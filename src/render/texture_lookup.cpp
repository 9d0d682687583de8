// Texture lookup by name, logged or quiet.
#include "render/texture_lookup.h"

#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "render/texture_name_memo.h"

namespace {
TextureNameMemo s_memo;    // valid while a frame scope is open
int32_t s_scopeDepth = 0;  // open frame scopes

int32_t Find(const Engine& e, const char* name) {
  // The memo keeps names of up to 40 characters; a longer one names no texture anyway.
  constexpr size_t kMemoName = sizeof(TextureNameMemo::Entry::name) - 1;
  const size_t length = strnlen(name, kMemoName + 1);
  if (s_scopeDepth <= 0 || length > kMemoName) return FindTexture(e.world, name);
  return MemoFindTexture(&s_memo, e.world, name, length + 1);
}
}  // namespace

void BeginFrameTextureLookups() {
  if (s_scopeDepth++ == 0) ClearTextureNameMemo(&s_memo);
}

void EndFrameTextureLookups() {
  if (s_scopeDepth > 0) --s_scopeDepth;
}

int32_t LookUpTexture(Engine& e, const char* name) {
  int32_t texture = Find(e, name);
  if (texture < 0) {
    char line[160];
    std::snprintf(line, sizeof(line), "Image '%s' Not found.", name);
    e.Log(line);
  }
  return texture;
}

int32_t FindTextureQuietly(const Engine& e, const char* name) { return Find(e, name); }

int32_t TextureFrames(const Engine& e, int32_t texture) {
  if (texture < 0 || texture >= kMaxTextures) return 1;
  int32_t frames = e.world.textureInfo[texture].frames;
  return frames < 1 ? 1 : frames;
}
