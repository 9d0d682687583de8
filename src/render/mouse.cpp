// The game's pointer on top of the platform's mouse device.
#include "render/mouse.h"

namespace {
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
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

int32_t Mouse::Poll() {
  if (!input || !device) return 0;
  if (g_platform->MouseRead(&state) != 0) {
    if (g_platform->MouseAcquire() != 0) return 0;
    if (g_platform->MouseRead(&state) != 0) return 0;
  }
  x = Clamp(static_cast<int32_t>(static_cast<float>(x) + static_cast<float>(state.dx) * speed), 0,
            maxX);
  y = Clamp(static_cast<int32_t>(static_cast<float>(y) + static_cast<float>(state.dy) * speed), 0,
            maxY);
  return 1;
}

void Mouse::SetPosition(int32_t px, int32_t py) {
  x = px;
  y = py;
}

void Mouse::GetPosition(int32_t* destination) const {
  if (!destination) return;
  destination[0] = x;
  destination[1] = y;
}

int32_t Mouse::ScaledDeltaX() const {
  return static_cast<int32_t>(static_cast<float>(state.dx) * speed);
}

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
