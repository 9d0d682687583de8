// Pictures of the GUI: the mouse arrow, buttons, check boxes, the selection marker, the
// editor floor / selection box and the panel background. All are stretched over
// rectangles of any size by the engine, so their rims are kept thin.
#include <cmath>

#include "gen_assets.h"
#include "gen_font.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {

// The arrow pointer, tip at the top-left corner of a 64 x 64 image (the engine draws it
// over 50 x 50 units from the pointer). `pressed` gives the look while the button is held.
Canvas PaintArrow(bool pressed) {
  const int32_t size = 64;
  const float s = 2.1f, tip = 2.0f;
  const Vec2 unit[7] = {{0, 0},        {0, 17},       {4.1f, 13.3f}, {6.9f, 19.6f},
                        {9.7f, 18.4f}, {6.9f, 12.2f}, {12.3f, 12.2f}};
  Vec2 pts[7];
  for (int32_t i = 0; i < 7; ++i) pts[i] = Vec2{tip + unit[i].x * s, tip + unit[i].y * s};
  Field arrow = MakeField(size, size, [&](float x, float y) { return SdPolygon(x, y, pts, 7) + 0.4f; });
  Canvas c = MakeCanvas(size, size);
  Bevel b;
  b.width = 4;
  b.depth = 1.2f;
  b.specular = 0.6f;
  b.outline = Hex(0x071020);
  b.outlineWidth = 2.2f;
  if (pressed) {
    PaintGlow(&c, arrow, 7, Hex(0x38C8FF, 0.55f));
    PaintShadow(&c, arrow, 1, 1, 1.5f, Hex(0x02030A, 0.5f));
    PaintShapeGradient(&c, arrow, b, Hex(0xC8F6FF), Hex(0x1E8CD0), tip, tip + 19 * s);
  } else {
    PaintShadow(&c, arrow, 3, 4, 3, Hex(0x02030A, 0.5f));
    PaintShapeGradient(&c, arrow, b, Hex(0xFFFFFF), Hex(0xA9BCD6), tip, tip + 19 * s);
  }
  return c;
}

// A rounded button filling a w x h image. Raised buttons are deep blue with a glass
// sheen; the hovered form is brighter and pressed into the panel.
Canvas PaintButton(int32_t w, int32_t h, bool hovered) {
  const float r = h * 0.3f, rim = h / 9.0f;
  Field f = MakeField(w, h, [&](float x, float y) {
    return SdRoundBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1, h * 0.5f - 1, r);
  });
  Canvas c = MakeCanvas(w, h);
  Bevel b;
  b.width = rim;
  b.gain = 1.1f;
  b.specular = 0.5f;
  b.outline = Hex(0x050C1A);
  b.outlineWidth = std::fmax(1.2f, h / 40.0f);
  if (hovered) {
    b.depth = -1.1f;
    PaintShapeGradient(&c, f, b, Hex(0x124E80), Hex(0x2690C4), 0, (float)h);
    Field inner = f;
    for (float& d : inner.d) d += rim;
    // A light ring just inside the rim, as if lit from within.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        float d = inner.d[(size_t)y * w + x];
        float a = std::exp(-std::fabs(d) / (rim * 0.5f)) * 0.55f;
        BlendOver(&c, x, y, Hex(0xA8F0FF), a * Coverage(f.d[(size_t)y * w + x] + 1));
      }
  } else {
    b.depth = 1.2f;
    PaintShapeGradient(&c, f, b, Hex(0x3F78B4), Hex(0x122E58), 0, (float)h);
    PaintSheen(&c, f, rim * 0.8f, h * 0.1f, h * 0.5f, Hex(0xFFFFFF, 0.2f));
  }
  return c;
}

// The translucent marker over a hovered check box or option list: a glowing frame with a
// faint tint inside.
Canvas PaintSelection(int32_t w, int32_t h) {
  const float r = h * 0.3f;
  Field f = MakeField(w, h, [&](float x, float y) {
    return SdRoundBox(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1, h * 0.5f - 1, r);
  });
  Canvas c = MakeCanvas(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float d = f.d[(size_t)y * w + x];
      float cover = Coverage(d);
      if (cover <= 0) continue;
      float edge = std::exp(-std::fabs(d + 2.5f) / 2.0f);
      float inner = std::exp(-(-d) / (h * 0.22f));
      float a = 0.14f + 0.35f * inner + 0.6f * edge;
      BlendOver(&c, x, y, Mix(Hex(0x38C8FF), Hex(0xE0FAFF), edge), Clamp01f(a) * cover);
    }
  return c;
}

// The small check box: lit with a tick when set, a dark well when clear.
Canvas PaintSmallBox(bool checked) {
  const int32_t size = 32;
  Field f = MakeField(size, size, [&](float x, float y) { return SdRoundBox(x, y, 16, 16, 15, 15, 5); });
  Canvas c = MakeCanvas(size, size);
  Bevel b;
  b.width = 4;
  b.outline = Hex(0x050C1A);
  b.outlineWidth = 1.2f;
  if (!checked) {
    b.depth = -1.2f;
    PaintShapeGradient(&c, f, b, Hex(0x0C1A30), Hex(0x2A4466), 0, size);
    return c;
  }
  b.depth = 1.2f;
  b.specular = 0.5f;
  PaintShapeGradient(&c, f, b, Hex(0x3F78B4), Hex(0x122E58), 0, size);
  Field tick = MakeField(size, size, [](float x, float y) {
    float a = DistSegment(x, y, 8, 16.5f, 13.5f, 22);
    float b2 = DistSegment(x, y, 13.5f, 22, 24, 9.5f);
    return std::fmin(a, b2) - 2.6f;
  });
  PaintGlow(&c, tick, 6, Hex(0x7FFFA0, 0.6f));
  Bevel t;
  t.width = 2;
  t.depth = 1;
  PaintShapeColour(&c, tick, t, Hex(0xD8FFE0));
  return c;
}

// The editor's floor (51 x 51 grid units from -1 to 50) and the rubber-band selection
// box: faint cell lines on the board's grid, stronger every ten cells, and a bright band
// in the outer ring of cells.
Canvas PaintGridBox() {
  const int32_t size = 1024, cells = 51;
  const float cell = (float)size / cells;
  Canvas c = MakeCanvas(size, size);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      BlendOver(&c, x, y, Hex(0x0C3050), 0.12f);
      // Distance to the nearest cell line, and whether it is a tenth line of the board
      // (the board's column 0 starts one cell in).
      float gx = px / cell, gy = py / cell;
      int32_t lx = (int32_t)std::lround(gx), ly = (int32_t)std::lround(gy);
      float dx = std::fabs(gx - lx) * cell, dy = std::fabs(gy - ly) * cell;
      bool majorX = (lx - 1) % 10 == 0, majorY = (ly - 1) % 10 == 0;
      float ax = Clamp01f((majorX ? 1.4f : 0.8f) - dx) * (majorX ? 0.55f : 0.28f);
      float ay = Clamp01f((majorY ? 1.4f : 0.8f) - dy) * (majorY ? 0.55f : 0.28f);
      float line = std::fmax(ax, ay);
      if (line > 0) BlendOver(&c, x, y, Hex(0x5CD8FF), line);
      // The outer ring of cells carries the box's frame.
      float edge = std::fmin(std::fmin(px, size - px), std::fmin(py, size - py));
      float frame = edge < 6 ? 0.9f : Clamp01f(1 - (edge - 6) / (cell - 6)) * 0.35f;
      if (frame > 0) BlendOver(&c, x, y, Mix(Hex(0x38C8FF), Hex(0xD8F8FF), edge < 3 ? 1 : 0), frame);
    }
  }
  return c;
}

// The panel background: dark translucent glass in a thin bevelled steel frame.
Canvas PaintPanel() {
  const int32_t size = 256;
  // Panels are stretched to any shape (a full-width bar 36 units high, a dialog 400 x
  // 200), so the frame and its corners are kept small.
  const float frame = 4;
  Field outer =
      MakeField(size, size, [&](float x, float y) { return SdRoundBox(x, y, 128, 128, 127, 127, 7); });
  Field glass = outer;
  for (float& d : glass.d) d += frame;
  Canvas c = MakeCanvas(size, size);
  Bevel steel;
  steel.width = frame;
  steel.depth = 1.3f;
  steel.specular = 0.6f;
  steel.outline = Hex(0x050A14);
  steel.outlineWidth = 1.2f;
  PaintShapeGradient(&c, outer, steel, Hex(0x9DB4D4), Hex(0x3A4A66), 0, size);
  // Clear the glass area, then lay the tinted glass in it.
  for (int32_t i = 0; i < size * size; ++i) {
    float k = 1 - Coverage(glass.d[i]);
    Rgba& p = c.px[i];
    p = Rgba{p.r * k, p.g * k, p.b * k, p.a * k};
  }
  Bevel inset;
  inset.width = 4;
  inset.depth = -0.8f;
  PaintShape(&c, glass, inset, [&](float x, float y) {
    float t = y / size;
    Rgba g = Mix(Hex(0x1C2E52), Hex(0x070D1E), t);
    float n = Fbm(x / 40, y / 40, 77, 3, 0);
    return Mix(g, Hex(0x24407A), (n - 0.5f) * 0.5f);
  });
  // A faint diagonal sheen over the upper left of the glass.
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      float diag = (x + y) / (float)size;
      float a = (1 - Smoothstep(0.2f, 0.9f, diag)) * 0.10f * Coverage(glass.d[(size_t)y * size + x] + 2);
      BlendOver(&c, x, y, Hex(0xBFE8FF), a);
    }
  // A thin light line just inside the frame.
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      float d = glass.d[(size_t)y * size + x];
      float a = Clamp01f(1 - std::fabs(d + 1.5f)) * 0.5f;
      if (a > 0) BlendOver(&c, x, y, Hex(0x5CD8FF), a);
    }
  return c;
}

}  // namespace

int32_t WriteGuiImages(const std::string& imagesDir) {
  int32_t failures = 0;
  // The engine shows "arrowdwn" while the left button is up and "arrow" while it is held.
  failures += SaveImage(PaintArrow(false), imagesDir, "arrowdwn");
  failures += SaveImage(PaintArrow(true), imagesDir, "arrow");
  // "buttup"/"buttdwn" serve the buttons, the check boxes, the message boxes and, since
  // texture names are found without regard to case, the text boxes' "Buttup"/"Buttdwn".
  failures += SaveImage(PaintButton(128, 64, false), imagesDir, "buttup");
  failures += SaveImage(PaintButton(128, 64, true), imagesDir, "buttdwn");
  failures += SaveImage(PaintSelection(128, 64), imagesDir, "buttsel");
  // The "s" forms are what check boxes under 50 pixels use: set and clear.
  failures += SaveImage(PaintSmallBox(true), imagesDir, "sbuttup");
  failures += SaveImage(PaintSmallBox(false), imagesDir, "sbuttdwn");
  failures += SaveImage(PaintGridBox(), imagesDir, "box");
  failures += SaveImage(PaintPanel(), imagesDir, "pann");
  return failures;
}
