// Device start-up (device_startup.cpp): the graphics interface and device from the
// settings, the pipeline state, buffers, fonts, the Mouse, the frame timer, the text
// list, the camera and the message slots.
#pragma once
#include <cstdint>

struct Engine;

// A negative result: the device could not be made and the program ends.
int32_t StartDevice(Engine& e, void* gameWindow);

// The pixel height of a line of font 0 to 3, as the font is made; 0 for any other index.
int32_t FontLineHeight(int32_t font);
