// Window pixels to back-buffer pixels of the letterboxed picture.
#include "platform/picture_scale.h"

float BackBufferPixelsPerWindowPixel(int32_t backWidth, int32_t backHeight, int32_t windowWidth,
                                     int32_t windowHeight) {
  if (backWidth < 1 || backHeight < 1 || windowWidth < 1 || windowHeight < 1) return 1.0f;
  // The picture fills the window along the side that limits it; bars take the rest of the
  // other side, so that side's ratio is the picture's one too.
  const float sx = static_cast<float>(backWidth) / static_cast<float>(windowWidth);
  const float sy = static_cast<float>(backHeight) / static_cast<float>(windowHeight);
  return sx > sy ? sx : sy;
}
