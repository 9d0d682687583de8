// Painting of the asset generator: bevelled and lit shapes from signed-distance fields,
// soft shadows and glows, shaded spheres, value noise and the generator's own random
// numbers. Everything here is a pure function of its inputs, so every run paints the
// same pixels.
#pragma once
#include <cmath>
#include <cstdint>

#include "gen_canvas.h"

// The generator's random numbers: the 15-bit linear congruential sequence the game uses,
// here with a fixed seed per image, so nothing depends on time or on the run.
struct Lcg {
  uint32_t state = 1;
};
int32_t NextRandom15(Lcg* lcg);
float NextRandom01(Lcg* lcg);                         // 0..1
float NextRandomRange(Lcg* lcg, float lo, float hi);  // lo..hi

inline float Smoothstep(float e0, float e1, float x) {
  float t = (x - e0) / (e1 - e0);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}
inline float Clamp01f(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Value noise 0..1 on a lattice of one unit; with a period above 0 it repeats every
// `period` units in x (for textures wrapped around a sphere or a box).
float ValueNoise(float x, float y, uint32_t seed, int32_t periodX);
// Sum of `octaves` noise layers, each twice as fine and half as strong; 0..1.
float Fbm(float x, float y, uint32_t seed, int32_t octaves, int32_t periodX);

// How a shape's rim is lit. The light comes from the top left and the front.
struct Bevel {
  float width = 6;           // pixels of the sloped rim inside the outline
  float depth = 1;           // slope strength; negative makes the shape sunken
  float gain = 1;            // how much the slope changes the brightness
  float specular = 0;        // strength of the highlight on the lit rim
  Rgba outline{0, 0, 0, 0};  // drawn just inside the outline when outlineWidth > 0
  float outlineWidth = 0;
};

// The lit colour of a pixel of fill colour `base` at distance d, with the outward
// gradient (gx, gy) of the field.
Rgba ShadeBevel(Rgba base, float d, float gx, float gy, const Bevel& bevel);

// Paints the shape of `field` (placed with its top-left at ox, oy) filled by
// fill(x, y) -> Rgba (canvas coordinates, straight alpha) and lit by `bevel`.
template <class FillFn>
void PaintShape(Canvas* canvas, const Field& field, const Bevel& bevel, FillFn fill, int32_t ox = 0,
                int32_t oy = 0) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) {
      float d = field.d[(size_t)y * field.width + x];
      float cover = Coverage(d);
      if (cover <= 0) continue;
      float gx, gy;
      FieldGradient(field, x, y, &gx, &gy);
      Rgba base = fill(ox + x + 0.5f, oy + y + 0.5f);
      BlendOver(canvas, ox + x, oy + y, ShadeBevel(base, d, gx, gy, bevel), cover);
    }
  }
}

// Paints the shape in one flat colour lit by `bevel`.
void PaintShapeColour(Canvas* canvas, const Field& field, const Bevel& bevel, Rgba colour, int32_t ox = 0,
                      int32_t oy = 0);
// Paints the shape filled with a vertical gradient from `top` at y0 to `bottom` at y1.
void PaintShapeGradient(Canvas* canvas, const Field& field, const Bevel& bevel, Rgba top, Rgba bottom,
                        float y0, float y1, int32_t ox = 0, int32_t oy = 0);

// Lights the pixels already on the canvas as if the shape of `field` were pressed out
// of them (for pictures painted first and given a rim afterwards).
void ApplyBevel(Canvas* canvas, const Field& field, const Bevel& bevel, int32_t ox = 0, int32_t oy = 0);

// A soft shadow of the shape moved by (dx, dy) pixels, blurred over `blur` pixels.
void PaintShadow(Canvas* canvas, const Field& field, int32_t dx, int32_t dy, float blur, Rgba colour,
                 int32_t ox = 0, int32_t oy = 0);
// A glow around the shape fading out over `radius` pixels outside it.
void PaintGlow(Canvas* canvas, const Field& field, float radius, Rgba colour, int32_t ox = 0, int32_t oy = 0);
// Lays `colour` over the inside of the shape where inset pixels or more from its outline
// and above the line y = yLimit (a glassy sheen), fading out towards yLimit.
void PaintSheen(Canvas* canvas, const Field& field, float inset, float yTop, float yLimit, Rgba colour,
                int32_t ox = 0, int32_t oy = 0);

// A lit sphere of radius r centred on (cx, cy). surface(nx, ny, nz) gives the colour at
// the point whose outward normal is (nx, ny, nz) (image axes, z toward the viewer).
struct SphereLook {
  float ambient = 0.25f;  // light in the unlit half
  float specular = 0.9f;  // strength of the highlight
  float shininess = 40;   // sharpness of the highlight
  float rim = 0.0f;       // back light along the silhouette
  Rgba rimColour{1, 1, 1, 1};
};
Rgba ShadeSphere(Rgba base, float nx, float ny, float nz, const SphereLook& look);

template <class SurfaceFn>
void PaintSphere(Canvas* canvas, float cx, float cy, float r, const SphereLook& look, SurfaceFn surface) {
  int32_t x0 = (int32_t)std::floor(cx - r - 1), x1 = (int32_t)std::ceil(cx + r + 1);
  int32_t y0 = (int32_t)std::floor(cy - r - 1), y1 = (int32_t)std::ceil(cy + r + 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      float px = x + 0.5f - cx, py = y + 0.5f - cy;
      float dist = std::sqrt(px * px + py * py);
      float cover = Coverage(dist - r);
      if (cover <= 0) continue;
      float nx = px / r, ny = py / r;
      float n2 = nx * nx + ny * ny;
      if (n2 > 1) {
        float len = std::sqrt(n2);
        nx /= len;
        ny /= len;
        n2 = 1;
      }
      float nz = std::sqrt(1 - n2);
      BlendOver(canvas, x, y, ShadeSphere(surface(nx, ny, nz), nx, ny, nz, look), cover);
    }
  }
}
