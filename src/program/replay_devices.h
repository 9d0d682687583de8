// What the input devices held when a recorded game began: the keys and buttons still down
// and the clock's last reading (the first frame's readings count from it).
#pragma once
#include <cstdint>

struct ReplayDevices {
  uint8_t keys[256];
  uint8_t buttons[4];
  int64_t counter;
};
