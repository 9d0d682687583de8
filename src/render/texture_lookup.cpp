// Texture lookup by name, logged or quiet.
#include "render/texture_lookup.h"

#include <cstdio>
#include <cstring>

#include "core/engine.h"

// Names become slot indices through one shared table search, and a failed search gives a negative
// index.
int32_t LookUpTexture(Engine& e, const char* name) {
  int32_t texture = FindTexture(e.world, name);
  if (texture < 0) {
    char line[160];
    std::snprintf(line, sizeof(line), "Image '%s' Not found.", name);
    e.Log(line);
  }
  return texture;
}

int32_t FindTextureQuietly(const Engine& e, const char* name) { return FindTexture(e.world, name); }

int32_t TextureFrames(const Engine& e, int32_t texture) {
  // Checked before the table is read, so a failed lookup's -1 can be passed in.
  if (texture < 0 || texture >= kMaxTextures) return 1;
  int32_t frames = e.world.textureInfo[texture].frames;
  return frames < 1 ? 1 : frames;
}
