// Lighting, shadows, glows, spheres, noise and random numbers of the asset generator.
#include "gen_paint.h"

namespace {

// The light: from the top left, in front of the image (image axes, y down, z toward the
// viewer).
constexpr float kLightX = -0.48f, kLightY = -0.62f, kLightZ = 0.62f;

void Normalize3(float* x, float* y, float* z) {
  float len = std::sqrt(*x * *x + *y * *y + *z * *z);
  // A zero vector stays as it is, which avoids dividing by zero.
  if (len <= 0) return;
  *x /= len;
  *y /= len;
  *z /= len;
}

// Each xor-shift and each odd multiplication can be undone in 32 bits, so different inputs give
// different hashes; 0 maps to 0.
uint32_t Hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The row is hashed with the seed before the column is mixed in. The unsigned casts let negative
// coordinates wrap instead of overflowing, and 24 bits fit a float exactly, so the result stays
// within 0..1 with both ends possible.
float LatticeValue(int32_t ix, int32_t iy, uint32_t seed) {
  uint32_t h = Hash32((uint32_t)ix * 0x9E3779B1U ^ Hash32((uint32_t)iy + seed * 0x85EBCA77U));
  return (h & 0xFFFFFF) / (float)0xFFFFFF;
}

// C++ gives the remainder the sign of v, so a negative one is moved up: -1 with period 8 becomes
// 7. A period of 0 or less means no wrapping.
int32_t Wrap(int32_t v, int32_t period) {
  if (period <= 0) return v;
  int32_t m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

int32_t NextRandom15(Lcg* lcg) {
  lcg->state = lcg->state * 214013U + 2531011U;
  // Takes bits 16 to 30, because the low bits of such a generator repeat after short cycles.
  return (int32_t)((lcg->state >> 16) & 0x7FFF);
}

float NextRandom01(Lcg* lcg) { return NextRandom15(lcg) / 32767.0f; }

float NextRandomRange(Lcg* lcg, float lo, float hi) { return lo + (hi - lo) * NextRandom01(lcg); }

// Blends the values at the four corners of the cell around (x, y). Only lattice columns wrap, so
// at x = 7.5 with period 8 columns 7 and 0 are blended and the seam closes.
float ValueNoise(float x, float y, uint32_t seed, int32_t periodX) {
  float fx = std::floor(x), fy = std::floor(y);
  int32_t ix = (int32_t)fx, iy = (int32_t)fy;
  float tx = x - fx, ty = y - fy;
  // The easing has zero slope at both ends, so no creases show along cell borders.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  int32_t x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
  float a = LatticeValue(x0, iy, seed), b = LatticeValue(x1, iy, seed);
  float c = LatticeValue(x0, iy + 1, seed), d = LatticeValue(x1, iy + 1, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, uint32_t seed, int32_t octaves, int32_t periodX) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int32_t i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + (uint32_t)i * 101U, periodX) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // The period must double along with x, or the finer octaves would not meet at the seam; 0
    // stays 0, unwrapped.
    periodX *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

Rgba ShadeBevel(Rgba base, float d, float gx, float gy, const Bevel& bevel) {
  Rgba c = base;
  if (bevel.width > 0 && bevel.depth != 0) {
    float t = Clamp01f(-d / bevel.width);
    // Steepest at the edge and flat from bevel.width inward: width 4, depth 1.2 and d = -1 give t
    // = 0.25 and slope 1.8. A negative depth tilts the normal the other way, so the shape looks
    // sunken.
    float slope = 2.0f * (1.0f - t) * bevel.depth;
    float nx = gx * slope, ny = gy * slope, nz = 1;
    Normalize3(&nx, &ny, &nz);
    float lambert = nx * kLightX + ny * kLightY + nz * kLightZ;
    // Measured against a flat surface, so the interior beyond the bevel keeps its base colour.
    float diff = (lambert - kLightZ) * bevel.gain;
    c = diff > 0 ? Lighten(c, diff * 1.4f) : Darken(c, -diff);
    if (bevel.specular > 0) {
      float hx = kLightX, hy = kLightY, hz = kLightZ + 1;
      Normalize3(&hx, &hy, &hz);
      float s = std::fmax(0.0f, nx * hx + ny * hy + nz * hz);
      // A flat surface's own highlight is subtracted, leaving only normals closer to the half
      // vector to shine.
      float spec = std::pow(s, 24.0f) - std::pow(hz, 24.0f);
      if (spec > 0) c = Lighten(c, spec * bevel.specular);
    }
  }
  if (bevel.outlineWidth > 0) {
    // The inner border fades over one pixel: with outlineWidth 1 the weight is 0 at d = -1.5 and
    // full from d = -0.5 outward.
    float w = Clamp01f(d + bevel.outlineWidth + 0.5f) * bevel.outline.a;
    c = Rgba{c.r + (bevel.outline.r - c.r) * w, c.g + (bevel.outline.g - c.g) * w,
             c.b + (bevel.outline.b - c.b) * w, c.a};
  }
  return c;
}

void PaintShapeColour(Canvas* canvas, const Field& field, const Bevel& bevel, Rgba colour, int32_t ox,
                      int32_t oy) {
  PaintShape(
      canvas, field, bevel, [&](float, float) { return colour; }, ox, oy);
}

// y0 and y1 must differ, as their difference is the divisor; with 20 and 108, y = 64 mixes
// halfway.
void PaintShapeGradient(Canvas* canvas, const Field& field, const Bevel& bevel, Rgba top, Rgba bottom,
                        float y0, float y1, int32_t ox, int32_t oy) {
  PaintShape(
      canvas, field, bevel, [&](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); }, ox, oy);
}

void ApplyBevel(Canvas* canvas, const Field& field, const Bevel& bevel, int32_t ox, int32_t oy) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) {
      int32_t cx = ox + x, cy = oy + y;
      if (cx < 0 || cy < 0 || cx >= canvas->width || cy >= canvas->height) continue;
      Rgba& p = canvas->px[(size_t)cy * canvas->width + cx];
      // Also keeps the division by alpha below from hitting zero.
      if (p.a <= 0) continue;
      float d = field.d[(size_t)y * field.width + x];
      if (Coverage(d) <= 0) continue;
      float gx, gy;
      FieldGradient(field, x, y, &gx, &gy);
      // Canvas pixels hold colour multiplied by alpha; shading works on the plain colour, which is
      // then multiplied back with alpha unchanged.
      Rgba straight{p.r / p.a, p.g / p.a, p.b / p.a, 1};
      Rgba lit = ShadeBevel(straight, d, gx, gy, bevel);
      p = Rgba{lit.r * p.a, lit.g * p.a, lit.b * p.a, p.a};
    }
  }
}

void PaintShadow(Canvas* canvas, const Field& field, int32_t dx, int32_t dy, float blur, Rgba colour,
                 int32_t ox, int32_t oy) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) {
      int32_t sx = x - dx, sy = y - dy;
      // Samples beyond the field count as far outside, so a shadow can't extend past the field's
      // rectangle; leave margin for offset and blur.
      float d = (sx < 0 || sy < 0 || sx >= field.width || sy >= field.height)
                    ? 1e9f
                    : field.d[(size_t)sy * field.width + sx];
      float a = 1 - Smoothstep(-blur, blur, d);
      if (a > 0) BlendOver(canvas, ox + x, oy + y, colour, a);
    }
  }
}

void PaintGlow(Canvas* canvas, const Field& field, float radius, Rgba colour, int32_t ox, int32_t oy) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) {
      float d = field.d[(size_t)y * field.width + x];
      // Full strength inside the shape, falling to zero at radius, which must not be 0: radius 8
      // at d = 4 gives t = 0.5 and alpha 0.25.
      float t = Clamp01f(1 - std::fmax(d, 0.0f) / radius);
      float a = t * t;
      if (a > 0) BlendOver(canvas, ox + x, oy + y, colour, a);
    }
  }
}

void PaintSheen(Canvas* canvas, const Field& field, float inset, float yTop, float yLimit, Rgba colour,
                int32_t ox, int32_t oy) {
  for (int32_t y = 0; y < field.height; ++y) {
    for (int32_t x = 0; x < field.width; ++x) {
      // Adding inset shrinks the shape by that many pixels on every side.
      float d = field.d[(size_t)y * field.width + x] + inset;
      float cover = Coverage(d);
      // yTop and yLimit are therefore canvas rows, not field rows.
      float py = oy + y + 0.5f;
      float fade = 1 - Smoothstep(yTop, yLimit, py);
      if (py > yLimit) fade = 0;
      if (cover * fade > 0) BlendOver(canvas, ox + x, oy + y, colour, cover * fade);
    }
  }
}

// Expects a unit normal with nz toward the viewer. Light never drops below the ambient share, so
// with ambient 0.35 the side turned away keeps 35% of its colour.
Rgba ShadeSphere(Rgba base, float nx, float ny, float nz, const SphereLook& look) {
  float lambert = std::fmax(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
  float light = look.ambient + (1 - look.ambient) * lambert;
  Rgba c{base.r * light, base.g * light, base.b * light, base.a};
  float hx = kLightX, hy = kLightY, hz = kLightZ + 1;
  Normalize3(&hx, &hy, &hz);
  float s = std::fmax(0.0f, nx * hx + ny * hy + nz * hz);
  float spec = std::pow(s, look.shininess) * look.specular;
  c = Lighten(c, spec);
  if (look.rim > 0) {
    // Grows from nothing at the centre (nz = 1) to the silhouette (nz = 0), and is stronger toward
    // the bottom because y points down.
    float rim = std::pow(1 - nz, 3.0f) * look.rim * Clamp01f(0.5f + 0.5f * ny);
    c = Mix(c, WithAlpha(look.rimColour, c.a), rim);
  }
  return c;
}
