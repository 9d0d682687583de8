// A gamepad in the real program: SDL's virtual joystick, plugged in while the game runs,
// is a game controller to the SDL backend; its left stick moves the paddle, its Start
// pauses, and its coming and going are logged (SDL_VIDEODRIVER=offscreen, in-process).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"
#include "platform/mesh_import.h"
#include "program/shell.h"

namespace {
struct Pilot {
  int device = -1;
  SDL_Joystick* stick = nullptr;
  float paddleBefore = 0.0f, paddleAfter = 0.0f;
  int32_t pausedBeforeStart = -1;
  bool attachFailed = false;

  static float PaddleX() {
    const Engine& e = TheEngine();
    for (const ObjectTemplate& slot : e.world.liveSlots)
      if (slot.used && std::string(slot.name) == "Paddle") return slot.x;
    return -1.0f;
  }
  static void Step(int64_t frame, void* user) {
    Pilot& p = *static_cast<Pilot*>(user);
    if (frame == 10) {
      // The GL driver stays mapped after the run, so the leak checker can name (and the
      // suppressions pass over) what it leaves.
      PinLoadedLibraries();
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
      desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
      desc.name = "Test Pad";
      p.device = SDL_JoystickAttachVirtualEx(&desc);
      p.stick = p.device >= 0 ? SDL_JoystickOpen(p.device) : nullptr;
      p.attachFailed = p.stick == nullptr;
    }
    if (!p.stick) return;
    if (frame == 30) {
      p.paddleBefore = PaddleX();
      SDL_JoystickSetVirtualAxis(p.stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    }
    if (frame == 90) {
      SDL_JoystickSetVirtualAxis(p.stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
      p.paddleAfter = PaddleX();
      p.pausedBeforeStart = TheEngine().paused;
      SDL_JoystickSetVirtualButton(p.stick, SDL_CONTROLLER_BUTTON_START, 1);
    }
    if (frame == 95) SDL_JoystickSetVirtualButton(p.stick, SDL_CONTROLLER_BUTTON_START, 0);
    if (frame == 110) {
      SDL_JoystickClose(p.stick);
      p.stick = nullptr;
      SDL_JoystickDetachVirtual(p.device);
    }
  }
};

TEST(GamepadScenario, AVirtualPadMovesThePaddleAndPauses) {
  const std::string dir = MakeTempFolder("gamepad");
  ASSERT_EQ(std::system(("cp -r '" PELLIX_SOURCE_DIR "/tests/data/game/.' '" + dir + "'").c_str()), 0);
  ScopedFolder in(dir);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SetMeshImportHelperBinary(PELLIX_BINARY);
  StartCleanEngineWithoutDevice();
  RunnerOptions options{};
  options.frames = 130;
  options.fps = 60;
  options.seed = 3;
  Pilot pilot;
  ASSERT_EQ(RunPellix(options, Pilot::Step, &pilot), 0);
  if (pilot.attachFailed) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  EXPECT_GT(pilot.paddleAfter, pilot.paddleBefore + 1.0f) << "the stick pushed it to the right";
  EXPECT_EQ(pilot.pausedBeforeStart, 0);
  EXPECT_EQ(TheEngine().paused, 1) << "Start paused the game";
  const std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("\nGamepad 'Test Pad' connected"), std::string::npos) << log.substr(log.size() - 600);
  EXPECT_NE(log.find("\nGamepad 'Test Pad' disconnected"), std::string::npos);
}
}  // namespace
