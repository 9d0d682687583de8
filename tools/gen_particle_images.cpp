// Textures of the explosion particles: rock debris, two kinds of flame and the marble
// of the smooth particles. They cover tiny meshes, so they are opaque and strong in
// colour rather than fine in detail.
#include <cmath>

#include "gen_assets.h"
#include "gen_paint.h"

namespace {

constexpr int32_t kSize = 64;

// Fills a canvas with colour(x, y) everywhere.
template <class Fn>
Canvas PaintOpaque(Fn colour) {
  Canvas c = MakeCanvas(kSize, kSize);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) BlendOver(&c, x, y, colour(x + 0.5f, y + 0.5f), 1);
  return c;
}

// A colour ramp through four stops at 0, 1/3, 2/3 and 1.
Rgba Ramp(const Rgba stops[4], float t) {
  t = Clamp01f(t) * 3;
  int32_t i = t >= 3 ? 2 : (int32_t)t;
  return Mix(stops[i], stops[i + 1], t - i);
}

Canvas PaintDebris() {
  return PaintOpaque([](float x, float y) {
    float n = Fbm(x / 10, y / 10, 1201, 4, 0);
    float grit = ValueNoise(x / 1.5f, y / 1.5f, 1203, 0);
    Rgba rock = Mix(Hex(0x3A3430), Hex(0x9A8C7C), n);
    rock = Mix(rock, Hex(0xC8BCA8), Smoothstep(0.8f, 1.0f, grit) * 0.6f);
    float vein = std::fabs(Fbm(x / 14 + 3, y / 14, 1207, 3, 0) - 0.5f);
    return Darken(rock, (1 - Smoothstep(0.0f, 0.05f, vein)) * 0.6f);
  });
}

Canvas PaintFlame() {
  const Rgba stops[4] = {Hex(0x6A0800), Hex(0xE83A00), Hex(0xFFA820), Hex(0xFFF8C8)};
  return PaintOpaque([&](float x, float y) {
    float n = Fbm(x / 12, y / 12, 2301, 5, 0);
    float turb = std::fabs(Fbm(x / 7 + 5, y / 7, 2303, 4, 0) - 0.5f) * 2;
    return Ramp(stops, n * 1.1f + (1 - turb) * 0.3f - 0.15f);
  });
}

Canvas PaintEmbers() {
  const Rgba stops[4] = {Hex(0x1A0A14), Hex(0x8A1040), Hex(0xFF3A30), Hex(0xFFC060)};
  return PaintOpaque([&](float x, float y) {
    float n = Fbm(x / 9, y / 9, 3301, 5, 0);
    Rgba c = Ramp(stops, n * 1.2f - 0.1f);
    float spark = ValueNoise(x / 2.2f, y / 2.2f, 3307, 0);
    return Mix(c, Hex(0xFFF0B0), Smoothstep(0.86f, 0.97f, spark));
  });
}

Canvas PaintMarble() {
  return PaintOpaque([](float x, float y) {
    float n = Fbm(x / 16, y / 16, 4401, 5, 0);
    float veins = std::fabs(std::sin((x * 0.08f + y * 0.05f + n * 5) * 2.2f));
    Rgba base = Mix(Hex(0xE6F4F8), Hex(0x9CD8E4), n);
    base = Mix(Hex(0x1E6A84), base, Smoothstep(0.0f, 0.35f, veins));
    return Lighten(base, Smoothstep(0.9f, 1.0f, veins) * 0.3f);
  });
}

}  // namespace

int32_t WriteParticleImages(const std::string& imagesDir) {
  int32_t failures = 0;
  failures += SaveImage(PaintDebris(), imagesDir, "debri");
  failures += SaveImage(PaintFlame(), imagesDir, "explosion");
  failures += SaveImage(PaintEmbers(), imagesDir, "explosion2");
  failures += SaveImage(PaintMarble(), imagesDir, "marble");
  return failures;
}
