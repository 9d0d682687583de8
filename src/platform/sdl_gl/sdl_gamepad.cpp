// SDL game controllers.
#include "platform/sdl_gl/sdl_gamepad.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Keeps the open controllers in a small table of slots and reads them as one. StartGamepads comes
// first; TakeGamepadEvent then fills and frees slots as connection events arrive, and the slot
// number it puts in the message is the one SdlGamepadName takes. ReadSdlGamepads merges every open
// slot into one state.
constexpr int32_t kMaxPads = 4;

struct Pad {
  SDL_GameController* controller;  // null: the slot is free
  SDL_JoystickID id;
  // Stays after the pad goes, until another pad takes the slot; longer names are cut to 63
  // characters.
  char name[64];
};
Pad s_pads[kMaxPads];
bool s_started = false;

// Our buttons in SDL's numbering; both follow the common controller layout.
constexpr SDL_GameControllerButton kButtons[kPadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// The position here is the index into GamepadState's axes, so the order matters.
constexpr SDL_GameControllerAxis kAxes[kPadAxisCount] = {
    SDL_CONTROLLER_AXIS_LEFTX,
    SDL_CONTROLLER_AXIS_LEFTY,
    SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY,
};

int32_t SlotOf(SDL_JoystickID id) {
  // A freed slot keeps its old id, so the controller must be checked as well.
  for (int32_t i = 0; i < kMaxPads; ++i)
    if (s_pads[i].controller && s_pads[i].id == id) return i;
  return -1;
}

// Opens the pad of a device index in a free slot; the slot, or -1.
int32_t Open(int deviceIndex) {
  if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return -1;  // told twice
  for (int32_t i = 0; i < kMaxPads; ++i) {
    // The lowest free slot is taken: with pads in 0 and 1, if 0 goes, the next pad becomes 0.
    if (s_pads[i].controller) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return -1;
    s_pads[i].controller = controller;
    s_pads[i].id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const char* name = SDL_GameControllerName(controller);
    std::snprintf(s_pads[i].name, sizeof(s_pads[i].name), "%s", name ? name : "gamepad");
    return i;
  }
  return -1;
}
}  // namespace

void StartGamepads() {
  // The game decides itself whether input counts while its window is in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  s_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Cleared even when the start failed, so reads then find no pads.
  for (Pad& pad : s_pads) pad = Pad{};
}

void StopGamepads() {
  for (Pad& pad : s_pads) {
    // Controllers are closed while their subsystem still runs.
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad.controller = nullptr;
  }
  if (s_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s_started = false;
}

bool TakeGamepadEvent(const SDL_Event& event, PlatformMessage* message) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // SDL gives a device index here, but an instance id on removal.
    const int32_t slot = Open(event.cdevice.which);
    if (slot < 0) return false;
    *message = PlatformMessage{kMsgGamepadAdded, slot, 0};
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    const int32_t slot = SlotOf(event.cdevice.which);
    if (slot < 0) return false;
    SDL_GameControllerClose(s_pads[slot].controller);
    s_pads[slot].controller = nullptr;
    *message = PlatformMessage{kMsgGamepadRemoved, slot, 0};
    return true;
  }
  return false;
}

void ReadSdlGamepads(GamepadState* state) {
  *state = GamepadState{};
  for (const Pad& pad : s_pads) {
    if (!pad.controller) continue;
    state->connected += 1;
    for (int32_t b = 0; b < kPadButtonCount; ++b)
      if (SDL_GameControllerGetButton(pad.controller, kButtons[b])) state->buttons[b] = 1;
    for (int32_t a = 0; a < kPadAxisCount; ++a) {
      const Sint16 v = SDL_GameControllerGetAxis(pad.controller, kAxes[a]);
      // The larger deflection wins with its sign: -20000 and 15000 give -20000. Sizes are compared
      // as int because that of -32768 does not fit 16 bits.
      if (std::abs(static_cast<int>(v)) > std::abs(static_cast<int>(state->axes[a]))) state->axes[a] = v;
    }
  }
}

const char* SdlGamepadName(int32_t slot) { return slot >= 0 && slot < kMaxPads ? s_pads[slot].name : ""; }
