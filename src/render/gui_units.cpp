// Conversions between GUI units and device pixels.
#include "render/gui_units.h"

#include "core/engine.h"

namespace {
constexpr int32_t kGuiWidth = 800;
constexpr int32_t kGuiHeight = 600;

// The last pixel index of a device side; never 0, so the way back never divides by it.
int32_t LastPixel(int32_t side) { return side - 1 > 0 ? side - 1 : 1; }
}  // namespace

float GuiToDeviceX(const Engine& e, float x) {
  return x / static_cast<float>(kGuiWidth) * static_cast<float>(e.deviceWidth - 1);
}
float GuiToDeviceY(const Engine& e, float y) {
  return y / static_cast<float>(kGuiHeight) * static_cast<float>(e.deviceHeight - 1);
}

int32_t GuiToDevicePixelX(const Engine& e, int32_t x) {
  return static_cast<int32_t>(static_cast<int64_t>(x) * (e.deviceWidth - 1) / kGuiWidth);
}
int32_t GuiToDevicePixelY(const Engine& e, int32_t y) {
  return static_cast<int32_t>(static_cast<int64_t>(y) * (e.deviceHeight - 1) / kGuiHeight);
}

int32_t DeviceToGuiX(const Engine& e, int32_t x) {
  return static_cast<int32_t>(static_cast<int64_t>(x) * kGuiWidth / LastPixel(e.deviceWidth));
}
int32_t DeviceToGuiY(const Engine& e, int32_t y) {
  return static_cast<int32_t>(static_cast<int64_t>(y) * kGuiHeight / LastPixel(e.deviceHeight));
}
