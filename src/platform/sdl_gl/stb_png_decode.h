// PNG decoding of bytes in memory with stb_image, with a memory budget set by the sides
// the file's header claims (stb_png_decode.cpp says why this decoder). Part of the
// program's picture decoder (sdl_gl_backends.h); image_decode.cpp has already checked
// the header, the sides and that every chunk lies within the file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

// 1 and RGBA pixels (of malloc) in out when the bytes decode to an image of the sides its
// IHDR chunk gives; 0 and out empty otherwise (a short read, a bad chunk, a decode that
// needs more memory than such an image may).
int32_t DecodePngWithStbImage(const uint8_t* data, size_t size, DecodedImage* out);
