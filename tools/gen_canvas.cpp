// Canvas, colour and field helpers of the asset generator, and the PNG writer.
#include "gen_canvas.h"

#include <cmath>

#include <stb/stb_image_write.h>

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Rounds to the nearest step, so 0.5 becomes 128; clamping first keeps the result within a byte.
uint8_t ToByte(float v) { return (uint8_t)std::lround(Clamp01(v) * 255.0f); }

}  // namespace

// Splits the packed value into channels: 0xFFD040 gives 255, 208 and 64, each divided by 255. The
// alpha is passed on as given.
Rgba Hex(uint32_t rgb, float alpha) {
  return Rgba{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// A t outside 0..1 gives one of the end colours, not an extrapolated one. Alpha is mixed as well,
// unlike in Lighten and Darken, which keep it.
Rgba Mix(Rgba a, Rgba b, float t) {
  t = Clamp01(t);
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighten(Rgba c, float amount) {
  amount = Clamp01(amount);
  return Rgba{c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Rgba Darken(Rgba c, float amount) {
  float k = 1 - Clamp01(amount);
  return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

Rgba WithAlpha(Rgba c, float alpha) { return Rgba{c.r, c.g, c.b, alpha}; }

Canvas MakeCanvas(int32_t width, int32_t height) {
  Canvas c;
  c.width = width;
  c.height = height;
  c.px.assign((size_t)width * (size_t)height, Rgba{0, 0, 0, 0});
  return c;
}

void BlendOver(Canvas* canvas, int32_t x, int32_t y, Rgba colour, float coverage) {
  // Pixels off the canvas are ignored, so callers can draw shapes that cross the edge.
  if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) return;
  float a = Clamp01(colour.a) * Clamp01(coverage);
  if (a <= 0) return;
  Rgba& d = canvas->px[(size_t)y * canvas->width + x];
  float k = 1 - a;
  // The straight colour is multiplied by its alpha here, which keeps the canvas premultiplied.
  // White with alpha 0.5 and coverage 0.5 over an empty pixel stores 0.25 in all four channels.
  d.r = Clamp01(colour.r) * a + d.r * k;
  d.g = Clamp01(colour.g) * a + d.g * k;
  d.b = Clamp01(colour.b) * a + d.b * k;
  d.a = a + d.a * k;
}

void Blit(Canvas* dst, const Canvas& src, int32_t x, int32_t y) {
  for (int32_t sy = 0; sy < src.height; ++sy) {
    for (int32_t sx = 0; sx < src.width; ++sx) {
      int32_t dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= dst->width || dy >= dst->height) continue;
      const Rgba& s = src.px[(size_t)sy * src.width + sx];
      Rgba& d = dst->px[(size_t)dy * dst->width + dx];
      // The source is already premultiplied, so it is added without another multiplication by its
      // alpha; doing that again would darken translucent edges.
      float k = 1 - s.a;
      d.r = s.r + d.r * k;
      d.g = s.g + d.g * k;
      d.b = s.b + d.b * k;
      d.a = s.a + d.a * k;
    }
  }
}

Rgba PixelAt(const Canvas& canvas, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return Rgba{0, 0, 0, 0};
  return canvas.px[(size_t)y * canvas.width + x];
}

// Repeating the border lets FieldGradient ask for neighbours outside the field. The field must
// have at least one pixel.
float FieldAt(const Field& field, int32_t x, int32_t y) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x >= field.width) x = field.width - 1;
  if (y >= field.height) y = field.height - 1;
  return field.d[(size_t)y * field.width + x];
}

void FieldGradient(const Field& field, int32_t x, int32_t y, float* gx, float* gy) {
  // Central differences over the two neighbours; on the border one of them is the pixel itself.
  float dx = (FieldAt(field, x + 1, y) - FieldAt(field, x - 1, y)) * 0.5f;
  float dy = (FieldAt(field, x, y + 1) - FieldAt(field, x, y - 1)) * 0.5f;
  float len = std::sqrt(dx * dx + dy * dy);
  // Too flat to have a direction; returning zero also avoids dividing by a length near 0.
  if (len < 1e-4f) {
    *gx = 0;
    *gy = 0;
    return;
  }
  *gx = dx / len;
  *gy = dy / len;
}

int32_t WritePng(const Canvas& canvas, const std::string& path) {
  std::vector<uint8_t> bytes((size_t)canvas.width * (size_t)canvas.height * 4);
  for (size_t i = 0; i < canvas.px.size(); ++i) {
    const Rgba& p = canvas.px[i];
    uint8_t a = ToByte(p.a);
    // Fully transparent pixels get zero colour, so no leftover tint is added when the engine
    // blends them.
    uint8_t r = a ? ToByte(p.r) : 0, g = a ? ToByte(p.g) : 0, b = a ? ToByte(p.b) : 0;
    // Premultiplied colour can never exceed its alpha.
    if (r > a) r = a;
    if (g > a) g = a;
    if (b > a) b = a;
    // Opaque pure black would be keyed out by the engine: keep it visible as near-black.
    if (a == 255 && r == 0 && g == 0 && b == 0) r = g = b = 2;
    bytes[i * 4 + 0] = r;
    bytes[i * 4 + 1] = g;
    bytes[i * 4 + 2] = b;
    bytes[i * 4 + 3] = a;
  }
  // Rows are packed without padding, so the stride is width * 4.
  return stbi_write_png(path.c_str(), canvas.width, canvas.height, 4, bytes.data(), canvas.width * 4) != 0;
}
