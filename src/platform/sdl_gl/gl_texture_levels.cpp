// A texture's picture and its smaller levels. Where the sides halve evenly the levels are
// made on the CPU (mip_chain.h), as the software rasteriser would make them, and uploaded
// with the picture: the driver's glGenerateMipmap draws each level and waits for it, the
// largest part of loading the textures there. Other sides leave it to the driver.
#include <cstdlib>

#include "platform/mip_chain.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {

namespace {
// Storage of every level at once where the driver has it: the driver otherwise guesses
// the levels from the first picture and makes the storage again, with a copy, once the
// texture is drawn with fewer, which leaves the first storage as garbage on its heap.
bool HasTextureStorage() {
  static const bool has = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  return has;
}

void PutLevel(int32_t level, int32_t width, int32_t height, const uint8_t* rgba, bool stored) {
  if (stored)
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  else
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}
}  // namespace

void UploadTextureLevels(const DecodedImage* image) {
  const int32_t width = image->width, height = image->height;
  const bool stored = HasTextureStorage();
  if (stored) {
    // A small picture has fewer levels: they end at 1 x 1.
    int32_t levels = 1;
    while (levels < kTextureLevels && (width >> levels > 0 || height >> levels > 0)) ++levels;
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
  }
  PutLevel(0, width, height, image->rgba, stored);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kTextureLevels - 1);
  constexpr int32_t kSmallerLevels = kTextureLevels - 1;
  // Room for the first smaller level and the one after it, which are made in turn.
  // Bytes of level 1: a quarter of the texels x 4.
  const size_t quarter = static_cast<size_t>(width) * height;
  uint8_t* levels = MipChainHalvesEvenly(width, height, kSmallerLevels)
                        ? static_cast<uint8_t*>(malloc(quarter + quarter / 4))
                        : nullptr;
  if (levels == nullptr) {
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  const uint8_t* above = image->rgba;
  uint8_t* slots[2] = {levels, levels + quarter};
  for (int32_t level = 1; level <= kSmallerLevels; ++level) {
    const int32_t aboveWidth = width >> (level - 1), aboveHeight = height >> (level - 1);
    uint8_t* half = slots[(level - 1) & 1];
    HalveImage(above, aboveWidth, aboveHeight, half);
    PutLevel(level, aboveWidth / 2, aboveHeight / 2, half, stored);
    above = half;
  }
  free(levels);
}

}  // namespace gl
