// The game's pointer on top of the platform's mouse device.
#include "render/mouse.h"

#include <algorithm>
#include <cstdint>

#include "content/text_reader.h"
#include "render/gamepad_input.h"

namespace {
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The whole pixels of rest + motion x speed, truncated toward zero; the part left over
// stays in rest. Beyond the int range the motion is held at its edge.
int32_t TakeWholePixels(float* rest, int32_t motion, float speed) {
  const float total = *rest + static_cast<float>(motion) * speed;
  if (!(total == total)) {
    *rest = 0.0f;
    return 0;
  }
  if (total >= 2147483520.0f || total <= -2147483520.0f) {
    *rest = 0.0f;
    return total > 0.0f ? 2147483520 : -2147483520;
  }
  const int32_t whole = static_cast<int32_t>(total);
  *rest = total - static_cast<float>(whole);
  return whole;
}

int32_t MoveWithin(int32_t position, int32_t by, int32_t maximum) {
  return Clamp(
      static_cast<int32_t>(std::clamp(int64_t{position} + by, int64_t{INT32_MIN}, int64_t{INT32_MAX})), 0,
      maximum);
}
}  // namespace

int32_t Mouse::Create(void* window, int32_t width, int32_t height) {
  if (g_platform->MouseCreate(window) != 0) return 0;
  input = 1;
  device = 1;
  // The limits are set even when the first acquisition fails: a later poll acquires the
  // device again, and the pointer must not stay pinned at 0,0 then.
  maxX = width;
  maxY = height;
  g_platform->MouseAcquire();
  return 0;
}

int32_t Mouse::Poll(Engine* gamepadsOf) {
  if (!input || !device) return 0;
  if (g_platform->MouseRead(&state) != 0) {
    if (g_platform->MouseAcquire() != 0) return 0;
    if (g_platform->MouseRead(&state) != 0) return 0;
  }
  // A gamepad moves the pointer and clicks as the mouse does.
  if (gamepadsOf) AddGamepadsToMouse(*gamepadsOf, &state);
  // Truncating x + motion x speed at every poll lost slow moves (one count of 0.75 to the
  // right moved nothing) and let the pointer drift left (one count to the left moved a
  // pixel): the left-over part is kept instead.
  movedX = TakeWholePixels(&restX, state.dx, speed);
  x = MoveWithin(x, movedX, maxX);
  y = MoveWithin(y, TakeWholePixels(&restY, state.dy, speed), maxY);
  return 1;
}

void Mouse::SetPosition(int32_t px, int32_t py) {
  x = px;
  y = py;
  restX = 0.0f;
  restY = 0.0f;
}

void Mouse::GetPosition(int32_t* destination) const {
  if (!destination) return;
  destination[0] = x;
  destination[1] = y;
}

int32_t Mouse::ScaledDeltaX() const { return TruncateToInt(static_cast<float>(state.dx) * speed); }

int32_t Mouse::CarriedDeltaX() const { return movedX; }

void Mouse::SetSpeed(float factor) { speed = factor; }

int32_t Mouse::ButtonDown(int32_t n) const {
  if (n < 0 || n > 3) return 0;
  return (state.buttons[n] & 0xF0) != 0 ? 1 : 0;
}

void Mouse::Release() {
  if (input || device) g_platform->MouseRelease();
  input = 0;
  device = 0;
}
