// The test program's entry: like the game, it is built with the SDL2 + OpenGL backends,
// so that tests may open windows and read every picture format.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl_gl/sdl_gl_backends.h"

int main(int argc, char** argv) {
  // No test, and no game a test starts, sees the machine's language: a test of a language
  // names it (--lang, or PELLIX_LANG for its own child).
  unsetenv("PELLIX_LANG");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  setenv("LC_ALL", "C.UTF-8", 1);
  InstallSdlGlBackends();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
