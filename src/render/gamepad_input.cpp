// Gamepads merged into the keyboard state and the mouse device state.
#include "render/gamepad_input.h"

#include <cmath>

#include "core/engine.h"
#include "render/key_bindings.h"

namespace {
constexpr int32_t kPlayMode = 1;
// Full stick travel moves the pointer by this many screen widths a second; the stick's
// response is squared, so small moves are fine and large ones fast.
constexpr float kStickWidthsPerSecond = 1.2f;
constexpr float kPadWidthsPerSecond = 0.6f;  // the d-pad in the menus
constexpr float kFallbackFrameSeconds = 1.0f / 60.0f;

bool Down(const GamepadState& pad, int32_t button) { return pad.buttons[button] != 0; }

void Hold(Engine& e, int32_t action) {
  const int32_t key = BoundKey(e, action);
  if (key > 0) e.keys[key] |= 0x80;
}

// Whole pixels of a motion, the rest kept for the next frame.
int32_t TakeWhole(float* rest, float motion) {
  *rest += motion;
  const float whole = std::trunc(*rest);
  *rest -= whole;
  return static_cast<int32_t>(whole);
}
}  // namespace

float StickValue(int32_t axis, int32_t deadZonePercent) {
  const float dead = static_cast<float>(deadZonePercent < 0    ? 0
                                        : deadZonePercent > 99 ? 99
                                                               : deadZonePercent) /
                     100.0f;
  float v = static_cast<float>(axis) / 32767.0f;
  if (v < -1.0f) v = -1.0f;
  if (v > 1.0f) v = 1.0f;
  const float size = std::fabs(v);
  if (size <= dead) return 0.0f;
  const float beyond = (size - dead) / (1.0f - dead);
  return v < 0.0f ? -beyond : beyond;
}

void ReadGamepadsWithKeyboard(Engine& e) {
  e.prevPad = e.pad;
  e.pad = GamepadState{};
  if (g_platform->ReadGamepads) g_platform->ReadGamepads(&e.pad);
  e.padBack = Down(e.pad, kPadBack) && !Down(e.prevPad, kPadBack) ? 1 : 0;
  if (e.gamemode != kPlayMode) return;
  if (Down(e.pad, kPadLeft)) Hold(e, kActionLeft);
  if (Down(e.pad, kPadRight)) Hold(e, kActionRight);
  if (Down(e.pad, kPadA)) Hold(e, kActionServe);
  if (Down(e.pad, kPadStart)) Hold(e, kActionPause);
}

void AddGamepadsToMouse(Engine& e, MouseDeviceState* state) {
  if (!e.pad.connected) return;
  const float seconds = e.fpsCurrent > 0.0f ? 1.0f / e.fpsCurrent : kFallbackFrameSeconds;
  const float width = static_cast<float>(e.deviceWidth > 0 ? e.deviceWidth : 800);
  float x = StickValue(e.pad.axes[kPadLeftX], e.padDeadZone);
  float y = StickValue(e.pad.axes[kPadLeftY], e.padDeadZone);
  x = x * std::fabs(x) * kStickWidthsPerSecond;
  y = y * std::fabs(y) * kStickWidthsPerSecond;
  if (e.gamemode != kPlayMode) {
    x += (Down(e.pad, kPadRight) - Down(e.pad, kPadLeft)) * kPadWidthsPerSecond;
    y += (Down(e.pad, kPadDown) - Down(e.pad, kPadUp)) * kPadWidthsPerSecond;
    if (Down(e.pad, kPadA)) state->buttons[0] |= 0x80;
  }
  state->dx += TakeWhole(&e.padRestX, x * width * seconds);
  state->dy += TakeWhole(&e.padRestY, y * width * seconds);
}
