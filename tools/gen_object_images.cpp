// Textures of the board's objects. The box mesh shows a whole texture on each side with
// the outer band folded over its bevelled edges, so every face texture is opaque and
// carries its own lit rim: the engine draws meshes unlit, and the painted bevel is what
// makes a block look solid. Ball textures are wrapped around a sphere (u once around,
// v from pole to pole); the paddle's follows its rounded cross-section.
#include <cmath>
#include <vector>

#include "gen_assets.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {

constexpr int32_t kFace = 128;

Field SquareField(int32_t size) {
  return MakeField(size, size, [&](float x, float y) {
    return SdRoundBox(x, y, size * 0.5f, size * 0.5f, size * 0.5f, size * 0.5f, 0.01f);
  });
}

// The rim every face gets last: a bevel as wide as the band folded over the mesh's edge.
void ApplyFaceRim(Canvas* c, float depth) {
  Bevel rim;
  rim.width = c->width * 0.09f;
  rim.depth = depth;
  rim.gain = 0.8f;
  rim.specular = 0.4f;
  rim.outline = Hex(0x06080E, 0.8f);
  rim.outlineWidth = c->width / 96.0f;
  ApplyBevel(c, SquareField(c->width), rim);
}

void FillCanvas(Canvas* c, Rgba colour) {
  for (int32_t y = 0; y < c->height; ++y)
    for (int32_t x = 0; x < c->width; ++x) BlendOver(c, x, y, colour, 1);
}

// A dome-headed rivet.
void PaintRivet(Canvas* c, float cx, float cy, float r) {
  Field f = MakeField(c->width, c->height, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); });
  PaintShadow(c, f, 1, 2, 1.5f, Hex(0x02030A, 0.6f));
  SphereLook look;
  look.ambient = 0.35f;
  look.specular = 0.8f;
  PaintSphere(c, cx, cy, r, look, [](float, float, float) { return Hex(0xB8C2D0); });
}

struct CrackSegment {
  float ax, ay, bx, by, width;
};

// Cracks running out from (cx, cy): jagged branches that narrow as they go, dark in the
// gap with a lit lower lip.
void PaintCracks(Canvas* c, uint32_t seed, float cx, float cy, int32_t branches, float reach) {
  Lcg lcg{seed};
  std::vector<CrackSegment> segs;
  struct Tip {
    float x, y, angle, width, left;
  };
  std::vector<Tip> tips;
  for (int32_t b = 0; b < branches; ++b)
    tips.push_back(Tip{cx, cy, 2 * kPi * (b + NextRandom01(&lcg) * 0.6f) / branches, 1.3f, reach});
  while (!tips.empty()) {
    Tip t = tips.back();
    tips.pop_back();
    while (t.left > 0 && t.width > 0.35f) {
      float step = NextRandomRange(&lcg, 4, 9);
      t.angle += NextRandomRange(&lcg, -0.7f, 0.7f);
      float nx = t.x + std::cos(t.angle) * step, ny = t.y + std::sin(t.angle) * step;
      segs.push_back(CrackSegment{t.x, t.y, nx, ny, t.width});
      t.x = nx;
      t.y = ny;
      t.left -= step;
      t.width *= 0.88f;
      if (NextRandom15(&lcg) < 3000)
        tips.push_back(
            Tip{t.x, t.y, t.angle + NextRandomRange(&lcg, -1.2f, 1.2f), t.width * 0.7f, t.left * 0.6f});
    }
  }
  Field crack = MakeField(c->width, c->height, [&](float x, float y) {
    float best = 1e9f;
    for (const CrackSegment& s : segs)
      best = std::fmin(best, DistSegment(x, y, s.ax, s.ay, s.bx, s.by) - s.width);
    return best;
  });
  PaintShadow(c, crack, 1, 1, 0.8f, Hex(0xE8F0FF, 0.3f));
  PaintShadow(c, crack, 0, 0, 0.6f, Hex(0x0C0E14, 0.8f));
}

// Stone blocks in four courses with dark mortar.
Canvas PaintWall() {
  Canvas c = MakeCanvas(kFace, kFace);
  FillCanvas(&c, Hex(0x1A1E2A));
  Lcg lcg{7001};
  const int32_t rows = 4;
  const float rowH = (float)kFace / rows, brickW = kFace / 2.0f;
  for (int32_t r = 0; r < rows; ++r) {
    float offset = (r % 2) ? -brickW / 2 : 0;
    for (int32_t i = 0; i < 3; ++i) {
      float x0 = offset + i * brickW;
      if (x0 >= kFace) continue;
      float cx = x0 + brickW / 2, cy = r * rowH + rowH / 2;
      float shade = NextRandomRange(&lcg, -0.12f, 0.12f);
      uint32_t grain = (uint32_t)NextRandom15(&lcg);
      Rgba stone = shade > 0 ? Lighten(Hex(0x7C8498), shade) : Darken(Hex(0x7C8498), -shade);
      stone = Mix(stone, Hex(0x8A8070), NextRandom01(&lcg) * 0.35f);
      Field brick = MakeField(kFace, kFace, [&](float x, float y) {
        return SdRoundBox(x, y, cx, cy, brickW / 2 - 2.5f, rowH / 2 - 2.5f, 4);
      });
      Bevel b;
      b.width = 5;
      b.depth = 1.2f;
      b.specular = 0.25f;
      PaintShape(&c, brick, b, [&](float x, float y) {
        float n = Fbm(x / 9, y / 9, grain, 4, 0);
        float pit = Smoothstep(0.62f, 0.75f, Fbm(x / 4 + 11, y / 4, grain + 3, 2, 0));
        return Darken(Mix(Lighten(stone, 0.1f), Darken(stone, 0.25f), n), pit * 0.2f);
      });
    }
  }
  ApplyFaceRim(&c, 1.0f);
  return c;
}

// Brushed steel, lighter at the top, with a warm tinge.
Rgba Steel(float x, float y, uint32_t seed) {
  float brushed = Fbm(x / 40, y / 1.5f, seed, 3, 0);
  Rgba base = Mix(Hex(0xA4A8B2), Hex(0x4E525E), y / kFace);
  return Mix(Darken(base, 0.08f), Lighten(base, 0.1f), brushed);
}

// Reinforced wall: a steel plate with a sunken panel, a cross brace and rivets.
Canvas PaintHardWall(bool damaged) {
  Canvas c = MakeCanvas(kFace, kFace);
  PaintShape(&c, SquareField(kFace), Bevel{}, [](float x, float y) { return Steel(x, y, 31); });
  Field panel = MakeField(kFace, kFace, [](float x, float y) { return SdRoundBox(x, y, 64, 64, 46, 46, 6); });
  Bevel sunk;
  sunk.width = 4;
  sunk.depth = -1.1f;
  PaintShape(&c, panel, sunk, [](float x, float y) { return Darken(Steel(x, y, 57), 0.3f); });
  Field brace = MakeField(kFace, kFace, [](float x, float y) {
    float a = DistSegment(x, y, 24, 24, 104, 104), b = DistSegment(x, y, 104, 24, 24, 104);
    return std::fmin(a, b) - 6;
  });
  PaintShadow(&c, brace, 2, 3, 2, Hex(0x02030A, 0.55f));
  Bevel raised;
  raised.width = 4;
  raised.depth = 1.2f;
  raised.specular = 0.5f;
  raised.outline = Hex(0x1A1C22);
  raised.outlineWidth = 1;
  PaintShape(&c, brace, raised, [](float x, float y) { return Lighten(Steel(x, y, 91), 0.05f); });
  for (float rx : {12.0f, 116.0f})
    for (float ry : {12.0f, 116.0f}) PaintRivet(&c, rx, ry, 4.5f);
  PaintRivet(&c, 64, 64, 7);
  if (damaged) {
    for (int32_t y = 0; y < kFace; ++y)
      for (int32_t x = 0; x < kFace; ++x) {
        float scorch = Smoothstep(0.45f, 0.8f, Fbm(x / 22.0f, y / 22.0f, 404, 4, 0));
        BlendOver(&c, x, y, Hex(0x140C08), scorch * 0.6f);
      }
    PaintCracks(&c, 9133, 58, 70, 4, 50);
    PaintCracks(&c, 1717, 100, 30, 3, 22);
  }
  ApplyFaceRim(&c, 1.2f);
  return c;
}

// Hard block: a glossy teal block held in a riveted steel frame.
Canvas PaintHardBlock(bool damaged) {
  Canvas c = MakeCanvas(kFace, kFace);
  PaintShape(&c, SquareField(kFace), Bevel{}, [](float x, float y) { return Steel(x, y, 13); });
  Field inner = MakeField(kFace, kFace, [](float x, float y) { return SdRoundBox(x, y, 64, 64, 44, 44, 8); });
  Field well = inner;
  for (float& d : well.d) d -= 3;
  Bevel sunk;
  sunk.width = 3;
  sunk.depth = -1.2f;
  PaintShapeColour(&c, well, sunk, Hex(0x20242E));
  Rgba teal = Hex(0x1FB5A0);
  Bevel b;
  b.width = 10;
  b.depth = 1.4f;
  b.specular = 0.8f;
  b.outline = Darken(teal, 0.75f);
  b.outlineWidth = 1.2f;
  PaintShapeGradient(&c, inner, b, Lighten(teal, 0.3f), Darken(teal, 0.35f), 20, 108);
  PaintSheen(&c, inner, 9, 22, 62, Hex(0xFFFFFF, 0.22f));
  for (float rx : {10.0f, 118.0f})
    for (float ry : {10.0f, 118.0f}) PaintRivet(&c, rx, ry, 4);
  if (damaged) {
    PaintCracks(&c, 5151, 70, 58, 4, 44);
    PaintCracks(&c, 2222, 20, 100, 2, 18);
  }
  ApplyFaceRim(&c, 1.2f);
  return c;
}

// Yellow and near-black hazard stripes.
Canvas PaintKiller() {
  Canvas c = MakeCanvas(kFace, kFace);
  const float period = 32;
  PaintShape(&c, SquareField(kFace), Bevel{}, [&](float x, float y) {
    float s = (x + y) / period;
    float f = s - std::floor(s);
    // Signed distance in pixels into the yellow half of the stripe period.
    float into = f < 0.5f ? std::fmin(f, 0.5f - f) : -std::fmin(f - 0.5f, 1 - f);
    float yellow = Clamp01f(0.5f + into * period / 1.41421f);
    Rgba base = Mix(Hex(0x18181C), Hex(0xF2C21A), yellow);
    float grime = Fbm(x / 12, y / 12, 66, 4, 0);
    return Darken(base, Smoothstep(0.4f, 0.9f, grime) * 0.35f);
  });
  ApplyFaceRim(&c, 1.2f);
  return c;
}

// Festive: a hot golden centre fading through red to violet, scattered with glitter.
Canvas PaintFirework() {
  Canvas c = MakeCanvas(kFace, kFace);
  PaintShape(&c, SquareField(kFace), Bevel{}, [](float x, float y) {
    float r = Length2(x - 64, y - 64) / 64;
    if (r < 0.35f) return Mix(Hex(0xFFF6B0), Hex(0xFF9A20), r / 0.35f);
    if (r < 0.75f) return Mix(Hex(0xFF9A20), Hex(0xD81E5A), (r - 0.35f) / 0.4f);
    return Mix(Hex(0xD81E5A), Hex(0x5A1E9A), Clamp01f((r - 0.75f) / 0.5f));
  });
  Lcg lcg{4242};
  for (int32_t i = 0; i < 36; ++i) {
    float gx = NextRandomRange(&lcg, 8, 120), gy = NextRandomRange(&lcg, 8, 120);
    float size = NextRandomRange(&lcg, 2, 6);
    for (int32_t y = (int32_t)(gy - size); y <= (int32_t)(gy + size); ++y)
      for (int32_t x = (int32_t)(gx - size); x <= (int32_t)(gx + size); ++x) {
        float dx = std::fabs(x + 0.5f - gx), dy = std::fabs(y + 0.5f - gy);
        float a = std::fmax(std::exp(-dx / 0.7f) * Clamp01f(1 - dy / size),
                            std::exp(-dy / 0.7f) * Clamp01f(1 - dx / size));
        BlendOver(&c, x, y, Hex(0xFFFFF0), a);
      }
  }
  ApplyFaceRim(&c, 1.1f);
  return c;
}

// A mirror: polished chrome reflecting a bright sky and a dark horizon, with two streaks.
Canvas PaintReflector() {
  Canvas c = MakeCanvas(kFace, kFace);
  PaintShape(&c, SquareField(kFace), Bevel{}, [](float x, float y) {
    float t = y / kFace;
    Rgba base;
    if (t < 0.46f)
      base = Mix(Hex(0xF0FAFF), Hex(0x8CC0EA), t / 0.46f);
    else if (t < 0.52f)
      base = Mix(Hex(0x8CC0EA), Hex(0x1A3A66), (t - 0.46f) / 0.06f);
    else
      base = Mix(Hex(0x2A5A94), Hex(0xB8E0FA), (t - 0.52f) / 0.48f);
    float d = (x - y) / kFace;
    float streak = std::exp(-std::pow((d - 0.25f) / 0.05f, 2.0f)) * 0.45f +
                   std::exp(-std::pow((d + 0.15f) / 0.02f, 2.0f)) * 0.3f;
    return Lighten(base, streak);
  });
  ApplyFaceRim(&c, 1.4f);
  return c;
}

// Polished floor tiles, four to a cell: deep blue marble clouded with violet and teal and
// run through by thin bright veins, set in dark grooves. The clouds and veins run on
// across the four tiles, so a cell reads as cut from one stone.
Canvas PaintFloor() {
  Canvas c = MakeCanvas(kFace, kFace);
  FillCanvas(&c, Hex(0x060A1E));
  for (int32_t ty = 0; ty < 2; ++ty)
    for (int32_t tx = 0; tx < 2; ++tx) {
      float cx = 32 + tx * 64.0f, cy = 32 + ty * 64.0f;
      Field tile =
          MakeField(kFace, kFace, [&](float x, float y) { return SdRoundBox(x, y, cx, cy, 30, 30, 4); });
      Bevel b;
      b.width = 4;
      b.depth = 0.9f;
      b.specular = 0.35f;
      PaintShape(&c, tile, b, [&](float x, float y) {
        const float cloud = Fbm(x / 22, y / 22, 808, 4, 0);
        const float tint = Fbm(x / 40 + 7, y / 40, 919, 3, 0);
        Rgba stone = Mix(Hex(0x0E2680), Hex(0x34187C), Smoothstep(0.35f, 0.75f, tint));
        stone = Mix(stone, Hex(0x0A5E7C), Smoothstep(0.55f, 0.85f, cloud) * 0.8f);
        // Veins: where a second noise crosses one half, thin and bright.
        const float vein = std::fabs(Fbm(x / 30, y / 30, 4711, 4, 0) - 0.5f);
        stone = Mix(stone, Hex(0x58B8E8), (1 - Smoothstep(0.0f, 0.03f, vein)) * 0.6f);
        const float grain = Fbm(x / 2.5f, y / 2.5f, 31, 2, 0);
        return Lighten(Darken(stone, (1 - cloud) * 0.3f), grain * 0.08f);
      });
    }
  return c;
}

// The chrome ball's surroundings wrapped around it: sky above, a dark horizon, light
// from the floor below, and a highlight on the side toward the camera.
Canvas PaintBallMap() {
  const int32_t w = 128, h = 64;
  Canvas c = MakeCanvas(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      Rgba base;
      if (v < 0.48f)
        base = Mix(Hex(0xFFFFFF), Hex(0x9CC4EC), v / 0.48f);
      else if (v < 0.54f)
        base = Mix(Hex(0x9CC4EC), Hex(0x22385C), (v - 0.48f) / 0.06f);
      else
        base = Mix(Hex(0x34486A), Hex(0xA8BCD8), (v - 0.54f) / 0.46f);
      float du = (u - 0.42f) * 2, dv = (v - 0.3f) * 3;
      base = Lighten(base, std::exp(-(du * du + dv * dv) * 18));
      BlendOver(&c, x, y, base, 1);
    }
  return c;
}

// The fire ball: turbulent flame wrapped seamlessly around it, spinning as it turns.
Canvas PaintFireMap() {
  const int32_t w = 128, h = 64;
  Canvas c = MakeCanvas(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float n = Fbm(u * 8 + v * 3, v * 6, 321, 5, 8);
      float swirl = 0.5f + 0.5f * std::sin((u * 6 + n * 2.5f) * 2 * kPi);
      float heat = Clamp01f(n * 0.8f + swirl * 0.35f);
      Rgba fire = heat < 0.45f ? Mix(Hex(0x8A1000), Hex(0xFF6A00), heat / 0.45f)
                               : Mix(Hex(0xFF6A00), Hex(0xFFF2A0), (heat - 0.45f) / 0.55f);
      BlendOver(&c, x, y, fire, 1);
    }
  return c;
}

// The paddle around its cross-section: lit from above and in front, a glowing strip
// along the front, dark grooves at the ends of each piece.
Canvas PaintPaddle() {
  Canvas c = MakeCanvas(kFace, kFace);
  const float lx = 0, ly = 0.75f, lz = -0.66f;
  for (int32_t y = 0; y < kFace; ++y) {
    float v = (y + 0.5f) / kFace;
    float py, pz, ny, nz;
    PaddleProfile(v, &py, &pz, &ny, &nz);
    float diffuse = std::fmax(0.0f, ny * ly + nz * lz);
    float hx = lx, hy = ly, hz = lz - 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float spec = std::pow(std::fmax(0.0f, (ny * hy + nz * hz) / hl), 30.0f);
    Rgba metal = Lighten(Mix(Hex(0x16284A), Hex(0x9CB8E0), diffuse), spec * 0.8f);
    float stripe = nz < -0.99f ? std::exp(-std::fabs(py) / 0.025f) : 0;
    for (int32_t x = 0; x < kFace; ++x) {
      float u = (x + 0.5f) / kFace;
      Rgba p = Mix(metal, Hex(0xB8FAFF), stripe);
      float end = std::fmin(u, 1 - u) * kFace;
      p = Darken(p, (1 - Smoothstep(1.0f, 3.5f, end)) * 0.5f);
      float grain = Fbm(u * 30, v * 4, 515, 3, 30);
      p = Mix(p, Lighten(p, 0.12f), grain * (1 - stripe));
      BlendOver(&c, x, y, p, 1);
    }
  }
  return c;
}

}  // namespace

Canvas PaintBrickFace(int32_t size, Rgba colour) {
  Canvas c = MakeCanvas(size, size);
  FillCanvas(&c, Darken(colour, 0.8f));
  Field f = MakeField(size, size, [&](float x, float y) {
    return SdRoundBox(x, y, size * 0.5f, size * 0.5f, size * 0.5f - 0.5f, size * 0.5f - 0.5f, size * 0.08f);
  });
  Bevel b;
  b.width = size * 0.12f;
  b.depth = 1.4f;
  b.specular = 0.8f;
  b.outline = Darken(colour, 0.75f);
  b.outlineWidth = size / 64.0f + 0.5f;
  PaintShape(&c, f, b, [&](float x, float y) {
    Rgba base = Mix(Lighten(colour, 0.25f), Darken(colour, 0.3f), y / size);
    float n = Fbm(x / (size * 0.12f), y / (size * 0.12f), 99, 3, 0);
    return Mix(base, Darken(base, 0.12f), n);
  });
  PaintSheen(&c, f, size * 0.15f, size * 0.12f, size * 0.5f, Hex(0xFFFFFF, 0.22f));
  return c;
}

int32_t WriteObjectImages(const std::string& imagesDir) {
  struct Block {
    const char* name;
    uint32_t colour;
  };
  const Block blocks[] = {{"block", 0xF07A1E},      {"blockred", 0xE0302A},    {"blockblue", 0x2A6AE8},
                          {"blockgreen", 0x34C04A}, {"blockyellow", 0xF2C418}, {"blockpurple", 0x9A48E0}};
  int32_t failures = 0;
  for (const Block& b : blocks)
    failures += SaveImage(PaintBrickFace(kFace, Hex(b.colour)), imagesDir, b.name);
  failures += SaveImage(PaintWall(), imagesDir, "wall");
  failures += SaveImage(PaintHardWall(false), imagesDir, "hwall");
  failures += SaveImage(PaintHardWall(true), imagesDir, "h2wall");
  failures += SaveImage(PaintHardBlock(false), imagesDir, "hblock");
  failures += SaveImage(PaintHardBlock(true), imagesDir, "h2block");
  failures += SaveImage(PaintKiller(), imagesDir, "killer");
  failures += SaveImage(PaintFirework(), imagesDir, "firework");
  failures += SaveImage(PaintReflector(), imagesDir, "reflecter");
  failures += SaveImage(PaintFloor(), imagesDir, "floor");
  failures += SaveImage(PaintPaddle(), imagesDir, "paddle");
  failures += SaveImage(PaintBallMap(), imagesDir, "ball");
  failures += SaveImage(PaintFireMap(), imagesDir, "iball");
  return failures;
}
