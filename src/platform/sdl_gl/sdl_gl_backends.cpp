// The SDL2 + OpenGL backends handed to the engine.
#include "platform/sdl_gl/sdl_gl_backends.h"

#include "platform/backend.h"
#include "platform/sdl_gl/frame_pacing.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "platform/sdl_gl/stb_png_decode.h"

#include <cstring>

namespace {
// PNG goes to stb_image: SDL2_image's PNG reader ignores short reads, and libpng then
// never ends on a chunk whose length runs past the end of the file.
int32_t DecodePicture(const uint8_t* data, size_t size, const char* type, DecodedImage* out) {
  if (std::strcmp(type, "PNG") == 0) return DecodePngWithStbImage(data, size, out);
  return DecodeWithSdlImage(data, size, type, out);
}
}  // namespace

void InstallSdlGlBackends() {
  g_backends.windowed = SdlBackend;
  g_backends.setFramePacing = SetFramePacing;
  g_backends.decodePicture = DecodePicture;
}
