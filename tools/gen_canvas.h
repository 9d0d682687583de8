// Pixel buffers of the asset generator: a floating-point RGBA canvas kept premultiplied,
// scalar fields (signed distances, masks) of the same size, and PNG output.
//
// The engine blends a texture as source + destination x (1 - source alpha), so a
// translucent pixel has to carry its colour already multiplied by its alpha; the canvas
// keeps that form from the first stroke to the file. Opaque pure black is the engine's
// colour key for "transparent", so the writer lifts any such pixel to (2, 2, 2).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);  // 0xRRGGBB
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighten(Rgba c, float amount);  // towards white by amount (0..1)
Rgba Darken(Rgba c, float amount);   // towards black by amount (0..1)
Rgba WithAlpha(Rgba c, float alpha);

// Premultiplied pixels, rows from the top. Pixel (x, y) covers x..x+1, y..y+1; its centre
// is (x + 0.5, y + 0.5), the point every per-pixel function is evaluated at.
struct Canvas {
  int32_t width = 0, height = 0;
  std::vector<Rgba> px;  // r, g, b premultiplied by a
};

Canvas MakeCanvas(int32_t width, int32_t height);
// Lays colour (straight alpha) over pixel (x, y) with the given coverage 0..1.
void BlendOver(Canvas* canvas, int32_t x, int32_t y, Rgba colour, float coverage);
// Lays the premultiplied pixels of src over dst with src's top-left at (x, y).
void Blit(Canvas* dst, const Canvas& src, int32_t x, int32_t y);
// The premultiplied pixel, or transparent outside the canvas.
Rgba PixelAt(const Canvas& canvas, int32_t x, int32_t y);

// One float per pixel; for a shape, the signed distance in pixels from the pixel centre
// to its outline, negative inside.
struct Field {
  int32_t width = 0, height = 0;
  std::vector<float> d;
};

// Fills a field by calling sdf(x, y) at every pixel centre.
template <class Fn>
Field MakeField(int32_t width, int32_t height, Fn sdf) {
  Field f;
  f.width = width;
  f.height = height;
  f.d.resize((size_t)width * (size_t)height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) f.d[(size_t)y * width + x] = sdf(x + 0.5f, y + 0.5f);
  return f;
}

// The field's value at a pixel, clamped to the border.
float FieldAt(const Field& field, int32_t x, int32_t y);
// Outward unit gradient of the field at a pixel (zero where the field is flat).
void FieldGradient(const Field& field, int32_t x, int32_t y, float* gx, float* gy);

// Fraction of a pixel inside the outline, from its signed distance.
inline float Coverage(float d) {
  float c = 0.5f - d;
  return c < 0 ? 0 : (c > 1 ? 1 : c);
}

// Writes the canvas as an 8-bit RGBA PNG; 1 on success.
int32_t WritePng(const Canvas& canvas, const std::string& path);
