// The SDL2 + OpenGL backends handed to the engine.
#include "platform/sdl_gl/sdl_gl_backends.h"

#include "platform/backend.h"
#include "platform/sdl_gl/frame_pacing.h"
#include "platform/sdl_gl/sdl_backend.h"

void InstallSdlGlBackends() {
  g_backends.windowed = SdlBackend;
  g_backends.setFramePacing = SetFramePacing;
  g_backends.decodePicture = DecodeWithSdlImage;
}
