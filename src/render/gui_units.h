// GUI units and device pixels. The GUI works on an 800 x 600 virtual screen whatever the
// device size; a GUI position x lies on device pixel x / 800 x (width - 1), and back.
#pragma once
#include <cstdint>

struct Engine;

// A rectangle in GUI units (800 x 600): left, top, right, bottom.
struct RectF {
  float left, top, right, bottom;
};

// GUI units to device pixels, as floats (what the quads carry).
float GuiToDeviceX(const Engine& e, float x);
float GuiToDeviceY(const Engine& e, float y);
// GUI units to whole device pixels (integer division), as the pointer is handed back to
// the Mouse.
int32_t GuiToDevicePixelX(const Engine& e, int32_t x);
int32_t GuiToDevicePixelY(const Engine& e, int32_t y);
// Device pixels to whole GUI units, truncated toward zero. A device one pixel wide or
// high divides by 1 instead of 0.
int32_t DeviceToGuiX(const Engine& e, int32_t x);
int32_t DeviceToGuiY(const Engine& e, int32_t y);
