// Textures of the depth cues: the soft shadow under balls and bonuses (black, its
// strength falling off from the middle) and the pale glow of a ball's trail.
#include <cmath>

#include "gen_assets.h"
#include "gen_paint.h"

namespace {
constexpr int32_t kSize = 64;

// A disc whose coverage falls from `peak` in the middle to nothing at the rim.
Canvas PaintSoftDisc(Rgba colour, float peak, float softness) {
  Canvas c = MakeCanvas(kSize, kSize);
  const float r = kSize * 0.5f;
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const float d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r)) / r;
      const float coverage = peak * (1.0f - Smoothstep(1.0f - softness, 1.0f, d));
      if (coverage > 0.0f) BlendOver(&c, x, y, colour, coverage);
    }
  return c;
}
}  // namespace

int32_t WriteCueImages(const std::string& imagesDir) {
  int32_t failures = 0;
  failures += SaveImage(PaintSoftDisc(Hex(0x000000), 0.55f, 0.7f), imagesDir, "shadow");
  failures += SaveImage(PaintSoftDisc(Hex(0xA8DCFF), 0.45f, 0.9f), imagesDir, "trail");
  return failures;
}
