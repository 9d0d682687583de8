// How window pixels map to back-buffer pixels when the back buffer is shown letterboxed
// (scaled with its aspect kept and centred) in a window of any size: relative mouse
// motion in window pixels becomes motion of the game's pointer in back-buffer pixels, so
// the pointer keeps pace with the picture in a resized or full-screen window.
#pragma once
#include <cstdint>

// Back-buffer pixels per window pixel; 1 when either size is empty.
float BackBufferPixelsPerWindowPixel(int32_t backWidth, int32_t backHeight, int32_t windowWidth,
                                     int32_t windowHeight);
