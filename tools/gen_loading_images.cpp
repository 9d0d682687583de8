// Pictures of the loading screen: the background with the title (loadpan), the engine's
// logo (dxlogo), the game's logo (tblogo) and the spinning gear (gear+08), which also
// serves as slider knob and busy cursor.
#include <cmath>
#include <cstdio>

#include "gen_assets.h"
#include "gen_font.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {

// Polished chrome across the height of a title: bright sky, a dark horizon line, a
// lighter reflection of the ground below it. t runs 0 (top) to 1 (bottom).
Rgba Chrome(float t) {
  if (t < 0.48f) return Mix(Hex(0xF4FBFF), Hex(0x8CC4EE), t / 0.48f);
  if (t < 0.53f) return Mix(Hex(0x8CC4EE), Hex(0x10325E), (t - 0.48f) / 0.05f);
  return Mix(Hex(0x1A4C8A), Hex(0x7FE0FF), (t - 0.53f) / 0.47f);
}

// Warm metal for the engine's letters and accents.
Rgba Gold(float t) {
  if (t < 0.5f) return Mix(Hex(0xFFF1B8), Hex(0xF0A830), t / 0.5f);
  return Mix(Hex(0xB8620E), Hex(0xFFC653), (t - 0.5f) / 0.5f);
}

// Big bevelled letters with a dark bezel, a drop shadow and a coloured glow.
void PaintTitleText(Canvas* canvas, const char* text, float cx, float cy, float scale, float weight,
                    float skew, Rgba (*metal)(float), Rgba glow, float bezel) {
  TextStrokes strokes = LayOutText(text, CentredLayout(text, cx, cy, scale, weight, skew));
  Field letters =
      MakeField(canvas->width, canvas->height, [&](float x, float y) { return SdText(strokes, x, y); });
  Field rim = letters;
  for (float& d : rim.d) d -= bezel;
  float shadow = std::fmax(2.0f, scale * 0.25f);
  PaintGlow(canvas, rim, scale * 1.2f, glow);
  PaintShadow(canvas, rim, (int32_t)shadow, (int32_t)(shadow * 1.3f), shadow, Hex(0x02030A, 0.75f));
  Bevel bezelLight;
  bezelLight.width = bezel;
  bezelLight.depth = 0.8f;
  PaintShapeColour(canvas, rim, bezelLight, Hex(0x0B1224));
  Bevel face;
  face.width = weight * 0.9f;
  face.depth = 1.3f;
  face.specular = 0.9f;
  float top = cy - 3 * scale - weight, height = 6 * scale + 2 * weight;
  PaintShape(canvas, letters, face, [&](float, float y) { return metal((y - top) / height); });
}

// A small glossy brick, the game's basic block, for the pictures.
void PaintBrick(Canvas* canvas, float cx, float cy, float hw, float hh, Rgba colour) {
  Field f = MakeField(canvas->width, canvas->height,
                      [&](float x, float y) { return SdRoundBox(x, y, cx, cy, hw, hh, hh * 0.3f); });
  PaintShadow(canvas, f, 2, 3, 2.5f, Hex(0x02030A, 0.6f));
  Bevel b;
  b.width = hh * 0.5f;
  b.depth = 1.2f;
  b.specular = 0.6f;
  b.outline = Darken(colour, 0.7f);
  b.outlineWidth = 1;
  PaintShapeGradient(canvas, f, b, Lighten(colour, 0.25f), Darken(colour, 0.25f), cy - hh, cy + hh);
  PaintSheen(canvas, f, hh * 0.3f, cy - hh, cy, Hex(0xFFFFFF, 0.28f));
}

// The chrome ball of the game with a glow.
void PaintGlowBall(Canvas* canvas, float cx, float cy, float r) {
  Field f =
      MakeField(canvas->width, canvas->height, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); });
  PaintGlow(canvas, f, r * 2.2f, Hex(0x7FE6FF, 0.45f));
  SphereLook look;
  look.ambient = 0.3f;
  look.rim = 0.8f;
  look.rimColour = Hex(0x7FE6FF);
  PaintSphere(canvas, cx, cy, r, look, [](float, float ny, float) {
    return Mix(Hex(0xFFFFFF), Hex(0x6F86A8), Clamp01f(0.5f + ny * 0.8f));
  });
}

// Stars, a few with a cross of light.
void PaintStars(Canvas* c, float horizon) {
  const int32_t w = c->width;
  Lcg lcg{20240611};
  for (int32_t i = 0; i < 420; ++i) {
    float sx = NextRandomRange(&lcg, 0, (float)w), sy = NextRandomRange(&lcg, 0, horizon - 6);
    float size = 0.4f + 1.3f * std::pow(NextRandom01(&lcg), 3.0f);
    float bright = 0.35f + 0.65f * NextRandom01(&lcg);
    Rgba tint = Mix(Hex(0xBFD8FF), Hex(0xFFE6C8), NextRandom01(&lcg));
    bool flare = NextRandom15(&lcg) < 1200;
    for (int32_t y = (int32_t)(sy - 12); y <= (int32_t)(sy + 12); ++y) {
      for (int32_t x = (int32_t)(sx - 12); x <= (int32_t)(sx + 12); ++x) {
        float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
        float a = Clamp01f(size + 0.5f - Length2(dx, dy));
        if (flare) {
          float cross = std::fmax(std::exp(-std::fabs(dx) * 1.6f) * std::exp(-std::fabs(dy) * 0.28f),
                                  std::exp(-std::fabs(dy) * 1.6f) * std::exp(-std::fabs(dx) * 0.28f));
          a = std::fmax(a, cross * 0.8f);
        }
        if (a > 0.003f) BlendOver(c, x, y, WithAlpha(tint, bright), a);
      }
    }
  }
}

// The grid floor: lines one unit apart on a plane seen from above its horizon.
void PaintGridFloor(Canvas* c, float horizon) {
  const int32_t w = c->width, h = c->height;
  const float focal = 260, eye = 1.0f, cellsPerUnit = 1.0f;
  for (int32_t y = (int32_t)horizon + 1; y < h; ++y) {
    float py = y + 0.5f - horizon;
    float z = focal * eye / py;           // distance of the floor row
    float footZ = z * z / (focal * eye);  // floor distance covered by one pixel row
    for (int32_t x = 0; x < w; ++x) {
      float wx = (x + 0.5f - w * 0.5f) * z / focal;
      float footX = z / focal;
      float gxw = std::fabs(wx * cellsPerUnit - std::round(wx * cellsPerUnit));
      float gzw = std::fabs(z * 2 - std::round(z * 2)) * 0.5f;
      float lx = Clamp01f(1 - gxw / (footX * 1.4f + 0.02f));
      float lz = Clamp01f(1 - gzw / (footZ * 0.7f + 0.01f));
      float fade = Smoothstep(0, 90, py);
      float line = std::fmax(lx * Clamp01f(0.05f / footX), lz * Clamp01f(0.05f / footZ)) * fade;
      if (line > 0) BlendOver(c, x, y, Hex(0x36D6FF, 0.9f), line);
    }
  }
}

// The loading-screen background: deep space over a glowing grid floor, a wall of bricks
// on the horizon, a ball flying at it, and the title.
Canvas PaintLoadingPanel() {
  const int32_t w = 1024, h = 768;
  const float horizon = 0.58f * h;
  Canvas c = MakeCanvas(w, h);
  // Sky: navy at the top, a purple haze at the horizon; nebula clouds.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      float fy = (y + 0.5f) / horizon;
      Rgba sky = Mix(Hex(0x050826), Hex(0x2A1250), Smoothstep(0.2f, 1.0f, fy));
      float neb = Fbm(x / 180.0f, y / 140.0f, 11, 5, 0);
      float neb2 = Fbm(x / 90.0f + 7, y / 90.0f, 23, 4, 0);
      sky = Mix(sky, Hex(0x3B2C8C), Smoothstep(0.5f, 0.85f, neb) * 0.55f);
      sky = Mix(sky, Hex(0x0E5C8A), Smoothstep(0.55f, 0.9f, neb2) * 0.35f);
      if (y >= horizon) sky = Mix(Hex(0x1E0C3A), Hex(0x04040E), Smoothstep(horizon, h, y + 0.5f));
      BlendOver(&c, x, y, sky, 1);
    }
  }
  PaintStars(&c, horizon);
  PaintGridFloor(&c, horizon);
  // A soft band of light along the horizon.
  for (int32_t y = 0; y < h; ++y) {
    float a = std::exp(-std::fabs(y + 0.5f - horizon) / 14.0f) * 0.55f;
    for (int32_t x = 0; x < w; ++x) {
      float edge = 1 - std::fabs((x + 0.5f) / w - 0.5f) * 1.2f;
      BlendOver(&c, x, y, Hex(0xC060FF), a * Clamp01f(edge));
    }
  }
  // The wall of bricks waiting on the horizon.
  const Rgba rows[3] = {Hex(0xE8442E), Hex(0xF0B020), Hex(0x2EB8E8)};
  for (int32_t row = 0; row < 3; ++row) {
    float by = horizon - 16 - row * 22;
    int32_t count = 12 - row;
    float bw = 56;
    float start = w * 0.5f - count * bw * 0.5f + bw * 0.5f;
    for (int32_t i = 0; i < count; ++i) {
      if ((row == 0 && i == 4) || (row == 1 && (i == 7 || i == 8)) || (row == 2 && i == 2)) continue;
      PaintBrick(&c, start + i * bw, by, bw * 0.5f - 3, 9, rows[row]);
    }
  }
  // The ball and its trail, on its way to the gap in the wall.
  for (int32_t i = 0; i < 14; ++i) {
    float t = i / 14.0f;
    float bx = 330 - 120 * t, by = 600 + 120 * t;
    Field f = MakeField(w, h, [&](float x, float y) { return SdCircle(x, y, bx, by, 13 - 7 * t); });
    PaintGlow(&c, f, 10, Hex(0x7FE6FF, 0.10f * (1 - t)));
  }
  PaintGlowBall(&c, 340, 590, 16);
  // The menu panel lays its first label at 200..240 of 600 units over this picture, so
  // the title and its line stay above it.
  PaintTitleText(&c, "PELLIX", w * 0.5f, 138, 22, 12, 0.12f, Chrome, Hex(0x38C8FF, 0.45f), 5);
  // The line under the title.
  TextStrokes sub = LayOutText("BRICK AND BALL ARENA",
                               CentredLayout("BRICK AND BALL ARENA", w * 0.5f, 238, 3.0f, 1.4f, 0, 2.4f));
  Field subField = MakeField(w, h, [&](float x, float y) { return SdText(sub, x, y); });
  PaintGlow(&c, subField, 10, Hex(0xFF9A3C, 0.35f));
  Bevel flat;
  flat.width = 1.5f;
  PaintShapeColour(&c, subField, flat, Hex(0xFFE2B0));
  return c;
}

// The engine's logo: a steel hexagon with a glowing T, and the name below it.
Canvas PaintEngineLogo() {
  const int32_t w = 256, h = 192;
  Canvas c = MakeCanvas(w, h);
  Vec2 hex[6];
  for (int32_t i = 0; i < 6; ++i) {
    float a = kPi / 6 + i * kPi / 3;
    hex[i] = Vec2{128 + std::cos(a) * 50, 66 + std::sin(a) * 50};
  }
  Field outer = MakeField(w, h, [&](float x, float y) { return SdPolygon(x, y, hex, 6); });
  Field inner = outer;
  for (float& d : inner.d) d += 8;
  PaintGlow(&c, outer, 18, Hex(0xFF8A1E, 0.35f));
  PaintShadow(&c, outer, 3, 4, 3, Hex(0x02030A, 0.7f));
  Bevel steel;
  steel.width = 7;
  steel.depth = 1.4f;
  steel.specular = 0.7f;
  steel.outline = Hex(0x0A0E18);
  steel.outlineWidth = 1.5f;
  PaintShapeGradient(&c, outer, steel, Hex(0xD9E2EE), Hex(0x4A5466), 16, 116);
  Bevel sunk;
  sunk.width = 4;
  sunk.depth = -1.2f;
  PaintShape(&c, inner, sunk, [](float x, float y) {
    float n = Fbm(x / 6, y / 6, 5, 3, 0);
    return Mix(Hex(0x141A28), Hex(0x24304A), n);
  });
  // The T: a glowing bar and stem.
  TextStrokes t = LayOutText("T", CentredLayout("T", 128, 66, 9.5f, 5.5f));
  Field tField = MakeField(w, h, [&](float x, float y) { return SdText(t, x, y); });
  PaintGlow(&c, tField, 14, Hex(0xFF8A1E, 0.6f));
  Bevel tLight;
  tLight.width = 4;
  tLight.depth = 1.2f;
  tLight.specular = 0.6f;
  PaintShapeGradient(&c, tField, tLight, Hex(0xFFF0B0), Hex(0xFF7A10), 38, 94);
  PaintTitleText(&c, "TOBRASK", 128, 144, 4.4f, 2.4f, 0, Chrome, Hex(0x38C8FF, 0.25f), 1.5f);
  TextStrokes e = LayOutText("ENGINE", CentredLayout("ENGINE", 128, 176, 2.4f, 1.1f, 0, 3.2f));
  Field eField = MakeField(w, h, [&](float x, float y) { return SdText(e, x, y); });
  PaintShadow(&c, eField, 1, 2, 1.5f, Hex(0x02030A, 0.7f));
  Bevel flat;
  flat.width = 1;
  PaintShapeColour(&c, eField, flat, Hex(0xFFB04A));
  return c;
}

// The game's logo: a row of bricks, the name, and a ball rising from a paddle.
Canvas PaintGameLogo() {
  const int32_t w = 384, h = 256;
  Canvas c = MakeCanvas(w, h);
  const Rgba colours[6] = {Hex(0xE8442E), Hex(0xF0B020), Hex(0x4CD060),
                           Hex(0x2EB8E8), Hex(0xA060E8), Hex(0xE8442E)};
  for (int32_t i = 0; i < 6; ++i) {
    if (i == 2) continue;
    PaintBrick(&c, 72 + i * 48, 38, 21, 11, colours[i]);
  }
  PaintTitleText(&c, "PELLIX", w * 0.5f, 122, 9.5f, 5.5f, 0.12f, Gold, Hex(0xFF8A1E, 0.4f), 2.5f);
  // Paddle.
  Field paddle = MakeField(w, h, [&](float x, float y) { return SdRoundBox(x, y, 168, 222, 48, 9, 9); });
  PaintGlow(&c, paddle, 12, Hex(0x38C8FF, 0.35f));
  PaintShadow(&c, paddle, 2, 3, 2, Hex(0x02030A, 0.7f));
  Bevel metal;
  metal.width = 6;
  metal.depth = 1.3f;
  metal.specular = 0.8f;
  metal.outline = Hex(0x0A1424);
  metal.outlineWidth = 1;
  PaintShapeGradient(&c, paddle, metal, Hex(0xE6F4FF), Hex(0x2A5C8C), 213, 231);
  Field stripe = MakeField(w, h, [&](float x, float y) { return SdRoundBox(x, y, 168, 223, 30, 2, 2); });
  PaintGlow(&c, stripe, 6, Hex(0x7FE6FF, 0.8f));
  PaintShapeColour(&c, stripe, Bevel{}, Hex(0xD8FBFF));
  // The ball's path from the paddle up to the gap in the bricks.
  for (int32_t i = 0; i < 10; ++i) {
    float t = i / 10.0f;
    float bx = 196 + (168 - 196) * t, by = 190 + (62 - 190) * t * 0.5f;
    Field f = MakeField(w, h, [&](float x, float y) { return SdCircle(x, y, bx, by, 7 - 4 * t); });
    PaintGlow(&c, f, 6, Hex(0x7FE6FF, 0.12f * (1 - t)));
  }
  PaintGlowBall(&c, 200, 192, 10);
  return c;
}

}  // namespace

Canvas PaintGear(int32_t size, float turn) {
  const float cx = size * 0.5f, cy = size * 0.5f;
  const float outer = size * 0.48f, root = size * 0.36f;
  const float holeRing = size * 0.235f, holeRadius = size * 0.055f, hub = size * 0.15f;
  const int32_t teeth = 10, holes = 5;
  // One tooth in its own frame (x outward from the centre): a trapezoid narrowing outward.
  const Vec2 tooth[4] = {{root - size * 0.04f, -size * 0.095f},
                         {outer, -size * 0.06f},
                         {outer, size * 0.06f},
                         {root - size * 0.04f, size * 0.095f}};
  Field body = MakeField(size, size, [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    float r = Length2(dx, dy);
    float a = std::atan2(dy, dx) - turn;
    float step = 2 * kPi / teeth;
    float k = std::round(a / step);
    float la = a - k * step;
    float toothDist = SdPolygon(r * std::cos(la), r * std::sin(la), tooth, 4) - size * 0.012f;
    float d = SmoothUnion(r - root, toothDist, size * 0.03f);
    float ha = std::atan2(dy, dx) - turn - kPi / holes;
    float hstep = 2 * kPi / holes;
    float hk = std::round(ha / hstep);
    float hla = ha - hk * hstep;
    float hole = SdCircle(r * std::cos(hla), r * std::sin(hla), holeRing, 0, holeRadius);
    return std::fmax(d, -hole);
  });
  Field hubField = MakeField(size, size, [&](float x, float y) { return SdCircle(x, y, cx, cy, hub); });
  Canvas c = MakeCanvas(size, size);
  PaintShadow(&c, body, size / 40 + 1, size / 30 + 1, size * 0.02f, Hex(0x02030A, 0.6f));
  Bevel steel;
  steel.width = size * 0.05f;
  steel.depth = 1.3f;
  steel.specular = 0.8f;
  steel.outline = Hex(0x121826);
  steel.outlineWidth = size / 64.0f + 0.5f;
  PaintShape(&c, body, steel, [&](float x, float y) {
    float ang = std::atan2(y - cy, x - cx) - turn;
    float brushed = 0.5f + 0.5f * std::sin(ang * 14) * 0.3f;
    Rgba base = Mix(Hex(0xE2EAF4), Hex(0x5A6880), Clamp01f((y - cy * 0.2f) / (size * 0.9f)));
    return Mix(base, Lighten(base, 0.2f), brushed * 0.4f);
  });
  Bevel sunk;
  sunk.width = size * 0.05f;
  sunk.depth = -1.3f;
  sunk.outline = Hex(0xFF9A3C);
  sunk.outlineWidth = size / 64.0f + 0.5f;
  PaintShapeGradient(&c, hubField, sunk, Hex(0x1A2236), Hex(0x2E3A56), cy - hub, cy + hub);
  return c;
}

int32_t WriteLoadingImages(const std::string& imagesDir) {
  int32_t failures = 0;
  failures += SaveImage(PaintLoadingPanel(), imagesDir, "loadpan");
  failures += SaveImage(PaintEngineLogo(), imagesDir, "dxlogo");
  failures += SaveImage(PaintGameLogo(), imagesDir, "tblogo");
  // Eight frames side by side; the gear turns one fifth of a circle per loop, which is
  // one period of its five holes (and two of its ten teeth), so the loop is seamless.
  const int32_t frame = 128, frames = 8;
  Canvas strip = MakeCanvas(frame * frames, frame);
  for (int32_t i = 0; i < frames; ++i) Blit(&strip, PaintGear(frame, 2 * kPi / 5 * i / frames), i * frame, 0);
  failures += SaveImage(strip, imagesDir, "gear+08");
  return failures;
}
