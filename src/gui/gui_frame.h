// The start of every GUI frame (gui_frame.cpp): the pointer in GUI units, the left
// button's state as the widgets see it, the selection box, the world point under the
// pointer.
#pragma once
#include <cstdint>

#include "core/engine.h"

int32_t BeginGuiFrame(Engine& e);
// The world point under the device pixel (x, y), on the near plane of the view of the
// last rendered frame.
Vec3f ScreenToWorld(Engine& e, int32_t x, int32_t y);
