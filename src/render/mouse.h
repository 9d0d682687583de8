// The game's own pointer: a position in device pixels moved by the mouse device's
// relative motion times a speed factor and held inside the device rectangle, and the
// button bytes of the last device read. The part of a pixel that the scaled motion
// leaves over is kept for the next poll, so slow moves add up and motion to the left and
// to the right is alike.
#pragma once
#include <cstdint>

#include "platform/backend.h"

struct Engine;

struct Mouse {
  int32_t x, y;
  float speed;
  int32_t input;   // 1 once the device interface exists
  int32_t device;  // 1 once the mouse device exists
  int32_t maxX, maxY;
  MouseDeviceState state;
  float restX, restY;  // the part of a pixel left over from the scaled motion
  int32_t movedX;      // whole pixels of scaled x motion taken by the last poll

  int32_t Create(void* window, int32_t width, int32_t height);
  // Reads the device; the gamepads of `gamepadsOf`, when given, move and click too.
  int32_t Poll(Engine* gamepadsOf = nullptr);
  void SetPosition(int32_t px, int32_t py);
  void GetPosition(int32_t* destination) const;
  int32_t ScaledDeltaX() const;
  // The last poll's x motion in whole pixels with the left-over part carried between
  // polls (what the pointer moved before it was held inside the screen).
  int32_t CarriedDeltaX() const;
  void SetSpeed(float factor);
  int32_t ButtonDown(int32_t n) const;
  void Release();
};
