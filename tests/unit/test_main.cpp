// The test program's entry: like the game, it is built with the SDL2 + OpenGL backends,
// so that tests may open windows and read every picture format.
#include <gtest/gtest.h>

#include "platform/sdl_gl/sdl_gl_backends.h"

int main(int argc, char** argv) {
  InstallSdlGlBackends();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
