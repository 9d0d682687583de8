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

PictureRect FitPicture(int32_t backWidth, int32_t backHeight, int32_t drawableWidth, int32_t drawableHeight) {
  if (backWidth < 1 || backHeight < 1 || drawableWidth < 1 || drawableHeight < 1) return {0, 0, 0, 0};
  PictureRect r{0, 0, drawableWidth, drawableHeight};
  if (static_cast<int64_t>(drawableWidth) * backHeight > static_cast<int64_t>(drawableHeight) * backWidth) {
    r.width = static_cast<int32_t>(static_cast<int64_t>(backWidth) * drawableHeight / backHeight);
    r.x = (drawableWidth - r.width) / 2;
  } else {
    r.height = static_cast<int32_t>(static_cast<int64_t>(backHeight) * drawableWidth / backWidth);
    r.y = (drawableHeight - r.height) / 2;
  }
  return r;
}
