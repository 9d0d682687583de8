// PNG, JPEG and BMP pictures through SDL2_image, for image_decode.cpp, which has already
// read the header and refused sizes above kMaxImageSide. Nothing here needs SDL_Init.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "platform/image_decode.h"
#include "platform/sdl_gl/sdl_gl_backends.h"

namespace {

// Zero is refused too, so the row size and the buffer size below are never zero.
bool SideFits(int64_t side) { return side >= 1 && side <= kMaxImageSide; }

}  // namespace

int32_t DecodeWithSdlImage(const uint8_t* data, size_t size, const char* type, DecodedImage* out) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) return 0;
  // The 1 hands the stream over: SDL2_image closes it whether the load succeeds or fails, so no
  // path here does.
  SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, type);
  if (loaded == nullptr) return 0;
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, so rows can be copied as
  // they are.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return 0;
  int32_t ok = 0;
  if (SideFits(rgba->w) && SideFits(rgba->h)) {
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    uint8_t* pixels = static_cast<uint8_t*>(malloc(rowBytes * rgba->h));
    if (pixels != nullptr && SDL_LockSurface(rgba) == 0) {
      // Rows go one by one because a surface's pitch may exceed width * 4, while the output has no
      // padding.
      for (int y = 0; y < rgba->h; ++y)
        memcpy(pixels + y * rowBytes,
               static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, rowBytes);
      SDL_UnlockSurface(rgba);
      out->width = rgba->w;
      out->height = rgba->h;
      // The caller now owns this malloc block; on every failure out stays untouched.
      out->rgba = pixels;
      ok = 1;
    } else {
      free(pixels);
    }
  }
  SDL_FreeSurface(rgba);
  return ok;
}
