// How window pixels map to back-buffer pixels when the back buffer is shown letterboxed
// (scaled with its aspect kept and centred) in a window of any size: relative mouse
// motion in window pixels becomes motion of the game's pointer in back-buffer pixels, so
// the pointer keeps pace with the picture in a resized or full-screen window; and where
// the picture stands in the window's drawable, which the device draws at its own size.
#pragma once
#include <cstdint>

// Back-buffer pixels per window pixel; 1 when either size is empty.
float BackBufferPixelsPerWindowPixel(int32_t backWidth, int32_t backHeight, int32_t windowWidth,
                                     int32_t windowHeight);

// Where the picture stands in a drawable of the given size: as large as fits with the
// back buffer's aspect kept, centred, bars on the other side. An empty size gives an
// empty rectangle.
struct PictureRect {
  int32_t x, y, width, height;
};
PictureRect FitPicture(int32_t backWidth, int32_t backHeight, int32_t drawableWidth, int32_t drawableHeight);
