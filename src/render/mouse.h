// The game's own pointer: a position in device pixels moved by the mouse device's
// relative motion times a speed factor and held inside the device rectangle, and the
// button bytes of the last device read.
#pragma once
#include <cstdint>

#include "platform/backend.h"

struct Mouse {
  int32_t x, y;
  float speed;
  int32_t input;   // 1 once the device interface exists
  int32_t device;  // 1 once the mouse device exists
  int32_t maxX, maxY;
  MouseDeviceState state;

  int32_t Create(void* window, int32_t width, int32_t height);
  int32_t Poll();
  void SetPosition(int32_t px, int32_t py);
  void GetPosition(int32_t* destination) const;
  int32_t ScaledDeltaX() const;
  void SetSpeed(float factor);
  int32_t ButtonDown(int32_t n) const;
  void Release();
};
