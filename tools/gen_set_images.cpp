// The looks of the shipped board sets: for each set a floor, a wall, a backdrop and a
// palette of six block colours, named after the look ("ice" writes icefloor, icewall,
// iceback and iceblock, iceblockred, ... iceblockpurple). A set's file names them in its
// "setting" record; the game's own floor, wall, backdrop and blocks stay for every other set.
//
// floor (128 x 128): one grid cell, repeated over the whole board, so every pattern either
// ends in a groove at the cell's edge or repeats across it.
// wall (128 x 128): a face of the box mesh; the rim every face texture gets gives the bevel.
// back (512 x 512): the ground around the arena, stretched over some 230 x 140 cells, so it
// carries broad shapes only, lit by a pool of light under the board.
#include <cmath>

#include "gen_assets.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {
constexpr int32_t kFace = 128;
constexpr int32_t kBack = 512;

enum FloorKind { kTurf, kMarble, kSandstone, kIce, kBasalt, kGrid };
enum WallKind { kCourses, kPanel, kGlowSeams };
enum BackKind { kMeadowField, kCarpet, kDunes, kSnowfield, kLavaField, kStarfield };

struct Look {
  const char* name;
  FloorKind floor;
  uint32_t floorA, floorB, floorLine;  // the floor's two colours and its grooves or veins
  WallKind wall;
  uint32_t wallA, wallB, wallTrim;  // stone or panel colours and the trim, mortar or glow
  BackKind back;
  uint32_t backA, backB, backC;  // the backdrop's ground, its second colour and its highlights
  uint32_t palette[6];           // block, red, blue, green, yellow, purple
};

constexpr Look kLooks[] = {
    {"meadow",
     kTurf,
     0x3E9A2E,
     0x86CC3A,
     0x1F4A14,
     kCourses,
     0xD8C08A,
     0x9AA070,
     0x5A4A30,
     kMeadowField,
     0x2E7A24,
     0x6AB030,
     0xF4E05A,
     {0xFF8A1E, 0xF0343C, 0x2E86F0, 0x20B8A0, 0xFFD21E, 0xC04AE8}},
    {"palace",
     kMarble,
     0xF2E6D0,
     0x8A1C2C,
     0xB8902E,
     kPanel,
     0x5A2A14,
     0x8A4A24,
     0xE6B840,
     kCarpet,
     0x8A1424,
     0x3A0A2A,
     0xE8C050,
     {0xE8A020, 0xD0102E, 0x1848D8, 0x10A050, 0xF8D030, 0x8A20C8}},
    {"sand",
     kSandstone,
     0xE8A850,
     0xC87432,
     0x7A3E1A,
     kCourses,
     0xE0A060,
     0xB86A3A,
     0x6A3418,
     kDunes,
     0xE8902E,
     0xB4501E,
     0xFFD890,
     {0xE86A1A, 0xC8302A, 0x1890B8, 0x5AA030, 0xF0B828, 0xB04888}},
    {"ice",
     kIce,
     0x9EE4FA,
     0x3AA0E0,
     0xF0FCFF,
     kCourses,
     0xC8F0FF,
     0x70C0E8,
     0x2A6A9A,
     kSnowfield,
     0xDCEEFF,
     0x6EA8E8,
     0xFFFFFF,
     {0x40C8F0, 0xE85A9A, 0x3A60F0, 0x30D8B0, 0xF0E070, 0x9A70F0}},
    {"lava",
     kBasalt,
     0x3A2A30,
     0x5A3A34,
     0xFF6A10,
     kGlowSeams,
     0x2A2028,
     0x4A3034,
     0xFF5A0A,
     kLavaField,
     0x2A1A1E,
     0xE0400A,
     0xFFD040,
     {0xFF7A10, 0xF02A1A, 0x8A3AE0, 0xB8D020, 0xFFC818, 0xE0306A}},
    {"neon",
     kGrid,
     0x2A1850,
     0x1A2A6A,
     0x30F0FF,
     kPanel,
     0x30344A,
     0x5A6080,
     0xFF3AD0,
     kStarfield,
     0x140A38,
     0x5A1A8A,
     0x40C8FF,
     {0xFF40C0, 0xFF3050, 0x2A80FF, 0x30F090, 0xF0F040, 0xA040FF}},
};

// Fractal noise that repeats every `period` pixels in both directions: four copies of the
// noise shifted by a period, blended by where the pixel lies, so a cell's edges meet.
float SeamlessFbm(float x, float y, float period, float scale, uint32_t seed, int32_t octaves) {
  const float u = x / period, v = y / period;
  const float a = Fbm(x / scale, y / scale, seed, octaves, 0);
  const float b = Fbm((x - period) / scale, y / scale, seed, octaves, 0);
  const float c = Fbm(x / scale, (y - period) / scale, seed, octaves, 0);
  const float d = Fbm((x - period) / scale, (y - period) / scale, seed, octaves, 0);
  return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// The distance to the nearest edge of a grid of `cells` x `cells` squares over the canvas.
float EdgeDistance(float x, float y, int32_t size, int32_t cells) {
  const float step = static_cast<float>(size) / cells;
  const float fx = std::fmod(x, step), fy = std::fmod(y, step);
  return std::fmin(std::fmin(fx, step - fx), std::fmin(fy, step - fy));
}

// Dark grooves at the edges of the floor cell's tiles, with a lit lower lip.
Rgba Grooved(Rgba c, float edge, Rgba line, float width) {
  const float groove = 1 - Smoothstep(width * 0.4f, width, edge);
  return Mix(c, line, groove * 0.85f);
}

Rgba FloorPixel(const Look& l, float x, float y) {
  const Rgba a = Hex(l.floorA), b = Hex(l.floorB), line = Hex(l.floorLine);
  const float n = SeamlessFbm(x, y, kFace, 14, 300 + l.floor, 4);
  switch (l.floor) {
    case kTurf: {
      // Short grass: fine streaks of two greens, drier patches, a scatter of flowers, and
      // grooves between four turfs.
      const float blades = SeamlessFbm(x, y * 0.25f, kFace, 2.2f, 71, 2);
      Rgba c = Mix(a, b, Clamp01f(n * 0.8f + blades * 0.5f - 0.15f));
      const float dry = Smoothstep(0.55f, 0.8f, SeamlessFbm(x, y, kFace, 40, 616, 2));
      c = Mix(c, Hex(0xB8C040), dry * 0.45f);
      const float flower = Smoothstep(0.72f, 0.8f, SeamlessFbm(x, y, kFace, 3.0f, 515, 2));
      const Rgba petal = SeamlessFbm(x, y, kFace, 9.0f, 27, 1) > 0.5f ? Hex(0xFFF4A0) : Hex(0xF070B0);
      c = Mix(c, petal, flower * 0.85f);
      return Grooved(c, EdgeDistance(x, y, kFace, 2), line, 4);
    }
    case kMarble: {
      // Checkered marble: cream and red squares with wavy veins of the other stone.
      const bool cream = (x < kFace / 2) == (y < kFace / 2);
      const float vein = std::fabs(std::sin((x + y) * 0.07f + n * 9.0f));
      Rgba c = cream ? a : b;
      c = Mix(c, cream ? Darken(b, 0.2f) : Lighten(a, 0.1f), (1 - Smoothstep(0.0f, 0.12f, vein)) * 0.55f);
      c = Mix(Darken(c, 0.08f), Lighten(c, 0.08f), n);
      return Grooved(c, EdgeDistance(x, y, kFace, 2), line, 3);
    }
    case kSandstone: {
      // Big sandstone flags with wind-worn grain.
      const float ripple = 0.5f + 0.5f * std::sin(y * 0.35f + n * 6.0f);
      Rgba c = Mix(a, b, Clamp01f(n * 0.9f + ripple * 0.25f - 0.1f));
      // Iron stains and pale veins of the stone.
      const float stain = Smoothstep(0.5f, 0.85f, SeamlessFbm(x, y, kFace, 24, 919, 3));
      c = Mix(c, Hex(0xA8402A), stain * 0.5f);
      const float vein = std::fabs(SeamlessFbm(x, y, kFace, 16, 313, 3) - 0.5f);
      c = Mix(c, Hex(0xFFE8B0), (1 - Smoothstep(0.0f, 0.03f, vein)) * 0.5f);
      return Grooved(c, EdgeDistance(x, y, kFace, 1), line, 6);
    }
    case kIce: {
      // Deep clear ice: light at the top, bluer in the depth, with white fracture lines.
      const float depth = SeamlessFbm(x, y, kFace, 30, 901, 3);
      Rgba c = Mix(a, b, Clamp01f(depth * 1.2f - 0.2f));
      const float crack = std::fabs(SeamlessFbm(x, y, kFace, 20, 77, 3) - 0.5f);
      c = Mix(c, Hex(l.floorLine), (1 - Smoothstep(0.0f, 0.025f, crack)) * 0.8f);
      return Grooved(c, EdgeDistance(x, y, kFace, 1), Darken(b, 0.3f), 3);
    }
    case kBasalt: {
      // Dark basalt plates with glowing lava in the seams between them.
      const float warp = SeamlessFbm(x, y, kFace, 18, 44, 3) * 14.0f;
      const float edge = EdgeDistance(x + warp, y + warp * 0.7f, kFace, 2);
      Rgba c = Mix(a, b, n);
      const float glow = 1 - Smoothstep(0.0f, 7.0f, edge);
      const Rgba hot = Mix(Hex(l.floorLine), Hex(0xFFE070), 1 - Smoothstep(0.0f, 2.0f, edge));
      return Mix(c, hot, glow);
    }
    case kGrid: {
      // A dark deck with a glowing grid, brighter where its lines cross.
      Rgba c = Mix(a, b, Clamp01f(y / kFace * 0.6f + n * 0.5f));
      const float edge = EdgeDistance(x, y, kFace, 2);
      const float glow = std::exp(-edge / 2.2f) + 0.6f * std::exp(-edge / 0.8f);
      return Mix(c, Hex(l.floorLine), Clamp01f(glow));
    }
  }
  return a;
}

Canvas PaintLookFloor(const Look& l) {
  Canvas c = MakeCanvas(kFace, kFace);
  for (int32_t y = 0; y < kFace; ++y)
    for (int32_t x = 0; x < kFace; ++x) BlendOver(&c, x, y, FloorPixel(l, x + 0.5f, y + 0.5f), 1);
  return c;
}

void ApplyRim(Canvas* c, float depth) {
  Bevel rim;
  rim.width = c->width * 0.09f;
  rim.depth = depth;
  rim.gain = 0.8f;
  rim.specular = 0.4f;
  rim.outline = Hex(0x06080E, 0.8f);
  rim.outlineWidth = c->width / 96.0f;
  ApplyBevel(c,
             MakeField(c->width, c->height,
                       [&](float x, float y) {
                         return SdRoundBox(x, y, c->width * 0.5f, c->height * 0.5f, c->width * 0.5f,
                                           c->height * 0.5f, 0.01f);
                       }),
             rim);
}

// Courses of stones in the look's two colours on a mortar of its trim colour.
Canvas PaintCourses(const Look& l, bool glowingSeams) {
  Canvas c = MakeCanvas(kFace, kFace);
  for (int32_t y = 0; y < kFace; ++y)
    for (int32_t x = 0; x < kFace; ++x) BlendOver(&c, x, y, Hex(l.wallTrim), 1);
  Lcg lcg{9100 + static_cast<uint32_t>(l.floor)};
  const int32_t rows = 4;
  const float rowH = static_cast<float>(kFace) / rows, stoneW = kFace / 2.0f;
  for (int32_t r = 0; r < rows; ++r) {
    const float offset = (r % 2) ? -stoneW / 2 : 0;
    for (int32_t i = 0; i < 3; ++i) {
      const float x0 = offset + i * stoneW;
      if (x0 >= kFace) continue;
      const float cx = x0 + stoneW / 2, cy = r * rowH + rowH / 2;
      const Rgba stone = Mix(Hex(l.wallA), Hex(l.wallB), NextRandom01(&lcg));
      const uint32_t grain = static_cast<uint32_t>(NextRandom15(&lcg));
      Field f = MakeField(kFace, kFace, [&](float x, float y) {
        return SdRoundBox(x, y, cx, cy, stoneW / 2 - 2.5f, rowH / 2 - 2.5f, 4);
      });
      Bevel b;
      b.width = 5;
      b.depth = 1.2f;
      b.specular = glowingSeams ? 0.5f : 0.3f;
      PaintShape(&c, f, b, [&](float x, float y) {
        const float n = Fbm(x / 9, y / 9, grain, 4, 0);
        return Mix(Lighten(stone, 0.12f), Darken(stone, 0.25f), n);
      });
    }
  }
  if (glowingSeams) {
    // The mortar glows: light spilling over the stones' edges.
    for (int32_t y = 0; y < kFace; ++y)
      for (int32_t x = 0; x < kFace; ++x) {
        const int32_t r = static_cast<int32_t>(y / rowH);
        const float offset = (r % 2) ? stoneW / 2 : 0;
        const float fx = std::fmod(x + 0.5f + offset, stoneW), fy = std::fmod(y + 0.5f, rowH);
        const float edge = std::fmin(std::fmin(fx, stoneW - fx), std::fmin(fy, rowH - fy));
        BlendOver(&c, x, y, Hex(l.wallTrim), std::exp(-edge / 2.5f) * 0.7f);
      }
  }
  ApplyRim(&c, 1.0f);
  return c;
}

// A panel of the look's material in a frame of its trim colour (polished wood in gold, or
// a dark metal plate with a glowing strip).
Canvas PaintPanel(const Look& l) {
  Canvas c = MakeCanvas(kFace, kFace);
  for (int32_t y = 0; y < kFace; ++y)
    for (int32_t x = 0; x < kFace; ++x) {
      const float grain = Fbm(x / 40.0f, y / 2.5f, 610 + l.back, 3, 0);
      BlendOver(&c, x, y, Mix(Hex(l.wallA), Hex(l.wallB), grain), 1);
    }
  Field inset = MakeField(kFace, kFace, [](float x, float y) { return SdRoundBox(x, y, 64, 64, 42, 42, 6); });
  Bevel sunk;
  sunk.width = 5;
  sunk.depth = -1.2f;
  sunk.specular = 0.4f;
  PaintShape(&c, inset, sunk, [&](float x, float y) {
    const float grain = Fbm(x / 3.0f, y / 30.0f, 733 + l.back, 3, 0);
    return Mix(Darken(Hex(l.wallB), 0.1f), Lighten(Hex(l.wallA), 0.1f), grain);
  });
  Field strip = MakeField(
      kFace, kFace, [](float x, float y) { return std::fabs(SdRoundBox(x, y, 64, 64, 50, 50, 8)) - 2.5f; });
  PaintGlow(&c, strip, 5.0f, WithAlpha(Hex(l.wallTrim), 0.6f));
  Bevel trim;
  trim.width = 2;
  trim.depth = 1.5f;
  trim.specular = 0.9f;
  PaintShapeColour(&c, strip, trim, Hex(l.wallTrim));
  ApplyRim(&c, 1.2f);
  return c;
}

Canvas PaintLookWall(const Look& l) {
  switch (l.wall) {
    case kCourses: return PaintCourses(l, false);
    case kGlowSeams: return PaintCourses(l, true);
    case kPanel: return PaintPanel(l);
  }
  return PaintCourses(l, false);
}

Rgba BackPixel(const Look& l, float x, float y) {
  const Rgba a = Hex(l.backA), b = Hex(l.backB), hi = Hex(l.backC);
  const float n = Fbm(x / 40.0f, y / 40.0f, 1200 + l.back, 5, 0);
  switch (l.back) {
    case kMeadowField: {
      Rgba c = Mix(a, b, Clamp01f(n * 1.3f - 0.2f));
      const float flowers = Smoothstep(0.80f, 0.86f, Fbm(x / 3.0f, y / 3.0f, 88, 2, 0));
      const Rgba petal = Fbm(x / 9.0f, y / 9.0f, 19, 1, 0) > 0.5f ? hi : Hex(0xF060A0);
      return Mix(c, petal, flowers);
    }
    case kCarpet: {
      // A carpet of diamonds with golden borders.
      const float u = std::fmod(x + y, 64.0f) - 32.0f, v = std::fmod(x - y + 1024.0f, 64.0f) - 32.0f;
      const float diamond = std::fabs(u) + std::fabs(v);
      Rgba c = Mix(a, b, Smoothstep(20.0f, 26.0f, diamond));
      c = Mix(c, hi, (1 - Smoothstep(0.0f, 2.5f, std::fabs(diamond - 14.0f))) * 0.8f);
      return Mix(Darken(c, 0.12f), c, n);
    }
    case kDunes: {
      const float dune = 0.5f + 0.5f * std::sin(y / 22.0f + n * 8.0f + x / 90.0f);
      Rgba c = Mix(b, a, Smoothstep(0.2f, 0.9f, dune));
      return Mix(c, hi, Smoothstep(0.92f, 1.0f, dune) * 0.6f);
    }
    case kSnowfield: {
      Rgba c = Mix(a, b, Clamp01f((n - 0.35f) * 1.6f));
      const float sparkle = Smoothstep(0.9f, 0.95f, Fbm(x / 1.5f, y / 1.5f, 61, 1, 0));
      return Mix(c, hi, sparkle);
    }
    case kLavaField: {
      // Rivers of lava through dark rock.
      const float river = std::fabs(Fbm(x / 60.0f, y / 60.0f, 404, 4, 0) - 0.5f);
      const float hot = 1 - Smoothstep(0.0f, 0.06f, river);
      Rgba c = Mix(a, Lighten(a, 0.15f), n);
      c = Mix(c, b, hot);
      return Mix(c, hi, (1 - Smoothstep(0.0f, 0.015f, river)) * 0.9f);
    }
    case kStarfield: {
      Rgba c = Mix(a, b, Smoothstep(0.45f, 0.8f, n));
      c = Mix(c, hi, Smoothstep(0.7f, 0.9f, Fbm(x / 70.0f, y / 70.0f, 917, 4, 0)) * 0.5f);
      const float star = Smoothstep(0.93f, 0.97f, Fbm(x / 1.2f, y / 1.2f, 37, 1, 0));
      return Mix(c, Hex(0xFFFFFF), star);
    }
  }
  return a;
}

Canvas PaintLookBack(const Look& l) {
  Canvas c = MakeCanvas(kBack, kBack);
  for (int32_t y = 0; y < kBack; ++y)
    for (int32_t x = 0; x < kBack; ++x) {
      const float u = (x + 0.5f) / kBack, v = (y + 0.5f) / kBack;
      Rgba p = BackPixel(l, x + 0.5f, y + 0.5f);
      // The pool of light under the arena, fading into the dark toward the edges.
      const float dx = (u - 0.38f) * 1.6f, dy = (v - 0.45f) * 1.3f;
      const float light = std::exp(-(dx * dx + dy * dy) * 2.5f);
      p = Mix(Darken(p, 0.45f), Lighten(p, 0.06f), light);
      BlendOver(&c, x, y, p, 1);
    }
  return c;
}
}  // namespace

int32_t WriteSetImages(const std::string& imagesDir) {
  const char* blocks[] = {"block", "blockred", "blockblue", "blockgreen", "blockyellow", "blockpurple"};
  int32_t failures = 0;
  for (const Look& l : kLooks) {
    const std::string name = l.name;
    failures += SaveImage(PaintLookFloor(l), imagesDir, name + "floor");
    failures += SaveImage(PaintLookWall(l), imagesDir, name + "wall");
    failures += SaveImage(PaintLookBack(l), imagesDir, name + "back");
    for (int32_t i = 0; i < 6; ++i)
      failures += SaveImage(PaintBrickFace(kFace, Hex(l.palette[i])), imagesDir, name + blocks[i]);
  }
  return failures;
}
