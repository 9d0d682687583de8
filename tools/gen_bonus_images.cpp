// Pictures of the seven bonus kinds, drawn by the engine as 30 x 30 unit images at the
// bonus's screen point: a score coin, two balls, a glowing ball, a skull, a next-board
// arrow, a bomb with a burning fuse (six countdown frames) and a heart.
#include <cmath>

#include "gen_assets.h"
#include "gen_font.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {

// The painters below use literal pixel positions for a 64-pixel picture with its middle at 32, so
// changing this size alone would not scale the drawings.
constexpr int32_t kSize = 64;

// Negative inside the circle. MakeField samples the lambda at once, so capturing the arguments by
// reference is fine here and in the painters below.
Field CircleField(float cx, float cy, float r) {
  return MakeField(kSize, kSize, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); });
}

// A bevelled disc, the badge most bonuses sit on.
void PaintDisc(Canvas* c, float r, Rgba top, Rgba bottom) {
  // Layers go from back to front: shadow, bevelled face, then sheen. With r = 28 the gradient runs
  // from 4 to 60, the full height of the disc.
  Field f = CircleField(32, 32, r);
  PaintShadow(c, f, 2, 3, 2.5f, Hex(0x02030A, 0.6f));
  Bevel b;
  b.width = 5;
  b.depth = 1.3f;
  b.specular = 0.7f;
  b.outline = Darken(bottom, 0.6f);
  b.outlineWidth = 1.4f;
  PaintShapeGradient(c, f, b, top, bottom, 32 - r, 32 + r);
  PaintSheen(c, f, 4, 32 - r, 32 - r * 0.1f, Hex(0xFFFFFF, 0.22f));
}

// Embossed text on a badge.
void PaintBadgeText(Canvas* c, const char* text, float cx, float cy, float scale, float weight, Rgba colour,
                    Rgba shadow) {
  // The strokes are laid out once and then measured at every pixel. The bevel is as wide as the
  // stroke weight, so the relief follows the thickness of the text.
  TextStrokes s = LayOutText(text, CentredLayout(text, cx, cy, scale, weight, 0, 1.2f));
  Field f = MakeField(kSize, kSize, [&](float x, float y) { return SdText(s, x, y); });
  PaintShadow(c, f, 1, 1, 1.2f, shadow);
  Bevel b;
  b.width = weight;
  b.depth = 1;
  b.specular = 0.4f;
  PaintShapeColour(c, f, b, colour);
}

// A four-pointed glint.
void PaintGlint(Canvas* c, float cx, float cy, float size, Rgba colour) {
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      float dx = std::fabs(x + 0.5f - cx), dy = std::fabs(y + 0.5f - cy);
      // Each arm is thin across (exponential falloff) and fades linearly to nothing at `size`
      // along its length: with size 9, a point 4.5 pixels out on the axis gets 0.5. Taking the
      // maximum rather than the sum keeps the crossing from exceeding 1.
      float a = std::fmax(std::exp(-dx / 0.9f) * Clamp01f(1 - dy / size),
                          std::exp(-dy / 0.9f) * Clamp01f(1 - dx / size));
      // Adds a round core, so the middle reads as a point of light and not just as two crossed
      // lines.
      a = std::fmax(a, std::exp(-Length2(dx, dy) / 1.8f));
      if (a > 0.01f) BlendOver(c, x, y, colour, a);
    }
}

void PaintChromeBall(Canvas* c, float cx, float cy, float r) {
  Field f = CircleField(cx, cy, r);
  PaintShadow(c, f, 2, 3, 2, Hex(0x02030A, 0.55f));
  SphereLook look;
  look.ambient = 0.35f;
  look.rim = 0.7f;
  look.rimColour = Hex(0x7FE6FF);
  // The callback gets the surface normal, with ny = -1 at the top because y grows downwards. Both
  // ramps run from 0 to 1 over their own part, -1 to 0.1 and 0.1 to 1, and the colours do not meet
  // at 0.1, which gives the sharp horizon.
  PaintSphere(c, cx, cy, r, look, [](float, float ny, float) {
    // Sky above the horizon, darker ground below it, as a polished ball reflects.
    return ny < 0.1f ? Mix(Hex(0xFFFFFF), Hex(0xA8C4E4), (ny + 1) / 1.1f)
                     : Mix(Hex(0x4A5A78), Hex(0x9AA8C0), (ny - 0.1f) / 0.9f);
  });
}

Canvas PaintScore() {
  Canvas c = MakeCanvas(kSize, kSize);
  Field coin = CircleField(32, 32, 28);
  PaintGlow(&c, coin, 6, Hex(0xFFD040, 0.35f));
  PaintDisc(&c, 28, Hex(0xFFE68A), Hex(0xC07810));
  // The inner face is sunk by a negative bevel depth, and its gradient is dark at the top and
  // light at the bottom, the reverse of the rim. 11 and 53 are 32 - 21 and 32 + 21.
  Field inner = CircleField(32, 32, 21);
  Bevel sunk;
  sunk.width = 3;
  sunk.depth = -1;
  PaintShapeGradient(&c, inner, sunk, Hex(0xF0B830), Hex(0xFFD868), 11, 53);
  PaintBadgeText(&c, "10", 32, 32.5f, 2.5f, 2.0f, Hex(0xFFF4C8), Hex(0x7A4000, 0.8f));
  PaintGlint(&c, 47, 14, 9, Hex(0xFFFFFF, 0.95f));
  return c;
}

Canvas PaintDoubleBall() {
  Canvas c = MakeCanvas(kSize, kSize);
  // The minimum of two distances is the union of the circles, so one glow surrounds the pair
  // instead of two glows adding up where they overlap.
  Field both = MakeField(kSize, kSize, [](float x, float y) {
    return std::fmin(SdCircle(x, y, 23, 38, 15), SdCircle(x, y, 41, 27, 15));
  });
  PaintGlow(&c, both, 7, Hex(0x38C8FF, 0.45f));
  PaintChromeBall(&c, 23, 38, 15);
  // Painted second, so this ball and its shadow lie over the first one; the centres are about 21
  // pixels apart and the radii add up to 30.
  PaintChromeBall(&c, 41, 27, 15);
  return c;
}

Canvas PaintFireBall() {
  Canvas c = MakeCanvas(kSize, kSize);
  Field f = CircleField(32, 32, 19);
  PaintGlow(&c, f, 12, Hex(0xFF7A10, 0.7f));
  SphereLook look;
  look.ambient = 0.75f;
  look.specular = 0.6f;
  look.shininess = 20;
  // Noise taken from the normal picks the flame colour, in two ramps that meet at the same orange
  // at n = 0.5; n = 0.25 is halfway from dark red to orange.
  PaintSphere(&c, 32, 32, 19, look, [](float nx, float ny, float nz) {
    float n = Fbm(nx * 3 + 5, ny * 3 + nz * 2, 9, 4, 0);
    Rgba fire = n < 0.5f ? Mix(Hex(0xB01800), Hex(0xFF8A10), n * 2)
                         : Mix(Hex(0xFF8A10), Hex(0xFFF4A0), (n - 0.5f) * 2);
    // nz is largest where the ball faces the viewer, so the pale tint reaches 35% in the middle
    // and vanishes at the rim.
    return Mix(fire, Hex(0xFFF8D0), nz * nz * 0.35f);
  });
  return c;
}

Canvas PaintSkull() {
  Canvas c = MakeCanvas(kSize, kSize);
  PaintDisc(&c, 28, Hex(0xF04A38), Hex(0x7A0C0C));
  // Builds the head and jaw as one blended shape, then cuts the eyes, nose and tooth gaps out of
  // it, so the red badge shows through the holes.
  Field skull = MakeField(kSize, kSize, [](float x, float y) {
    float head = SdCircle(x, y, 32, 28, 13);
    float jaw = SdRoundBox(x, y, 32, 40, 7.5f, 5, 2);
    float d = SmoothUnion(head, jaw, 3);
    float eyes = std::fmin(SdCircle(x, y, 27, 29, 3.8f), SdCircle(x, y, 37, 29, 3.8f));
    const Vec2 nose[3] = {{32, 33.5f}, {34, 37}, {30, 37}};
    float holes = std::fmin(eyes, SdPolygon(x, y, nose, 3));
    for (float tx : {29.3f, 32.0f, 34.7f})
      holes = std::fmin(holes, SdRoundBox(x, y, tx, 44, 0.6f, 2.6f, 0.5f));
    // Subtracts the holes: at the centre of an eye `holes` is -3.8, so the result is +3.8, which
    // is outside the shape although the head covers that point.
    return std::fmax(d, -holes);
  });
  PaintShadow(&c, skull, 1, 2, 1.5f, Hex(0x2A0000, 0.8f));
  Bevel bone;
  bone.width = 3;
  bone.depth = 1.2f;
  bone.specular = 0.4f;
  PaintShapeGradient(&c, skull, bone, Hex(0xFFF8EA), Hex(0xC4B494), 15, 47);
  return c;
}

Canvas PaintNextBoard() {
  Canvas c = MakeCanvas(kSize, kSize);
  PaintDisc(&c, 28, Hex(0x6AF07A), Hex(0x0E7A2A));
  Field arrows = MakeField(kSize, kSize, [](float x, float y) {
    // Two segments meeting at the tip form a chevron, and b is the same one moved 13 pixels to the
    // right. Subtracting 3.6 turns the bare lines into rounded strokes 7.2 pixels wide.
    float a = std::fmin(DistSegment(x, y, 20, 20, 30, 32), DistSegment(x, y, 30, 32, 20, 44));
    float b = std::fmin(DistSegment(x, y, 33, 20, 43, 32), DistSegment(x, y, 43, 32, 33, 44));
    return std::fmin(a, b) - 3.6f;
  });
  PaintShadow(&c, arrows, 1, 2, 1.5f, Hex(0x003010, 0.8f));
  Bevel b;
  b.width = 3;
  b.depth = 1.1f;
  b.specular = 0.5f;
  PaintShapeGradient(&c, arrows, b, Hex(0xFFFFFF), Hex(0xC8F4D0), 16, 48);
  return c;
}

// Frame k of the bomb (0 just dropped, 5 about to go off): the fuse burns down, the body
// glows hotter and the figure counts 6 to 1.
Canvas PaintBombFrame(int32_t k) {
  Canvas c = MakeCanvas(kSize, kSize);
  // Runs from 0 in the first frame to 1 in the last and drives the glow, rim light and colours; at
  // k = 5 the glow is 10 wide with strength 0.7.
  const float heat = k / 5.0f;
  Field body = CircleField(29, 37, 20);
  if (k > 0) PaintGlow(&c, body, 5 + 5 * heat, Hex(0xFF3010, 0.25f + 0.45f * heat));
  // Fuse: a curve out of the cap, shorter each frame.
  const float fuseLeft = 1 - k / 6.0f;
  // A quadratic curve from (44, 14) at the cap to (60, 8) at the free end, pulled towards (50, 2).
  // The fuse and the spark both use it, which keeps the spark on the burning end.
  auto fusePoint = [](float t, float* x, float* y) {
    float u = 1 - t;
    *x = u * u * 44 + 2 * u * t * 50 + t * t * 60;
    *y = u * u * 14 + 2 * u * t * 2 + t * t * 8;
  };
  Field fuse = MakeField(kSize, kSize, [&](float x, float y) {
    float best = 1e9f, px, py;
    fusePoint(0, &px, &py);
    // Approximates the remaining curve by 16 straight pieces and keeps the distance to the
    // nearest. Only t from 0 to fuseLeft is walked; at k = 5 that is 1/6, so a stub remains in the
    // last frame.
    for (int32_t i = 1; i <= 16; ++i) {
      float qx, qy;
      fusePoint(fuseLeft * i / 16.0f, &qx, &qy);
      best = std::fmin(best, DistSegment(x, y, px, py, qx, qy));
      px = qx;
      py = qy;
    }
    return best - 1.6f;
  });
  Bevel rope;
  rope.width = 1.5f;
  rope.depth = 1;
  PaintShapeColour(&c, fuse, rope, Hex(0xC8A070));
  PaintShadow(&c, body, 2, 3, 2.5f, Hex(0x02030A, 0.55f));
  SphereLook look;
  look.ambient = 0.35f;
  look.specular = 0.8f;
  look.shininess = 30;
  look.rim = 0.6f + 0.4f * heat;
  look.rimColour = Hex(0xFF5020);
  Rgba shell = Mix(Hex(0x3A4458), Hex(0x6A2418), heat);
  PaintSphere(&c, 29, 37, 20, look, [&](float, float, float) { return shell; });
  // The cap the fuse comes out of.
  Field cap = MakeField(kSize, kSize, [](float x, float y) {
    // Turns the sample point into the cap's own frame, so that an upright box test yields a tilted
    // cap. It is painted after the fuse and the body and so covers the joint between them.
    float rx, ry;
    RotateInto(x, y, 42, 18, 0.75f, &rx, &ry);
    return SdRoundBox(rx, ry, 42, 18, 5.5f, 4, 1.5f);
  });
  Bevel metal;
  metal.width = 2;
  metal.depth = 1.2f;
  metal.specular = 0.6f;
  metal.outline = Hex(0x101420);
  metal.outlineWidth = 1;
  PaintShapeGradient(&c, cap, metal, Hex(0xC8D0DC), Hex(0x505A6C), 13, 23);
  // The spark at the burning end.
  float sx, sy;
  // The tip moves from (60, 8) in frame 0 to about (46, 10.5) in frame 5.
  fusePoint(fuseLeft, &sx, &sy);
  Field spark = CircleField(sx, sy, 2.5f);
  PaintGlow(&c, spark, 7, Hex(0xFFB020, 0.9f));
  PaintGlint(&c, sx, sy, 7, Hex(0xFFF8C0, 1));
  // One digit and its terminator: k = 0 gives "6" and k = 5 gives "1", so k must stay within 0..5.
  char figure[2] = {(char)('6' - k), 0};
  PaintBadgeText(&c, figure, 29, 39, 2.6f, 2.0f, Mix(Hex(0xFFFFFF), Hex(0xFFD0A0), heat),
                 Hex(0x02030A, 0.9f));
  return c;
}

Canvas PaintHeart() {
  Canvas c = MakeCanvas(kSize, kSize);
  Field heart = MakeField(kSize, kSize, [](float x, float y) { return SdHeart(x, y, 32, 31, 44); });
  PaintGlow(&c, heart, 6, Hex(0xFF4070, 0.45f));
  PaintShadow(&c, heart, 2, 3, 2.5f, Hex(0x02030A, 0.6f));
  Bevel b;
  b.width = 7;
  b.depth = 1.3f;
  b.specular = 0.9f;
  b.outline = Hex(0x4A0010);
  b.outlineWidth = 1.4f;
  PaintShapeGradient(&c, heart, b, Hex(0xFF7088), Hex(0xA00C24), 4, 53);
  // A tilted, rounded highlight on the upper left lobe, laid on after the bevel so that it is not
  // shaded by it.
  Field shine = MakeField(kSize, kSize, [](float x, float y) {
    float rx, ry;
    RotateInto(x, y, 20, 17, -0.6f, &rx, &ry);
    return SdRoundBox(rx, ry, 20, 17, 6, 3.2f, 3.2f);
  });
  PaintSheen(&c, shine, 0, 12, 22, Hex(0xFFFFFF, 0.55f));
  return c;
}

}  // namespace

int32_t WriteBonusImages(const std::string& imagesDir) {
  // Each save adds 0 or 1, and a failure does not stop the remaining pictures from being written.
  int32_t failures = 0;
  failures += SaveImage(PaintScore(), imagesDir, "bonusscore");
  failures += SaveImage(PaintDoubleBall(), imagesDir, "bonusball");
  failures += SaveImage(PaintFireBall(), imagesDir, "bonusiball");
  failures += SaveImage(PaintSkull(), imagesDir, "bonuskiller");
  failures += SaveImage(PaintNextBoard(), imagesDir, "bonusnextlev");
  // The bomb shows frame state / 10 of its six while it counts 60 frames down.
  const int32_t frames = 6;
  // A 384 x 64 strip with frame k starting at x = 64 * k. The strip starts out transparent, so
  // Blit copies the frames unchanged.
  Canvas strip = MakeCanvas(kSize * frames, kSize);
  for (int32_t k = 0; k < frames; ++k) Blit(&strip, PaintBombFrame(k), k * kSize, 0);
  failures += SaveImage(strip, imagesDir, "bonuscount+06");
  failures += SaveImage(PaintHeart(), imagesDir, "bonuslife");
  return failures;
}
