// The desktop icons: a rounded tile of deep space with a chrome "P", a glowing ball and
// a brick, painted at each size from the same shapes so small icons stay crisp.
#include <cmath>

#include "gen_assets.h"
#include "gen_font.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {

Canvas PaintIcon(int32_t size) {
  // Coordinates below are written for a 256-pixel tile and scaled by s, 0.1875 at size 48. The
  // unscaled 0.5 or 1 added to many widths keeps rims and blurs from vanishing on the small icon.
  const float s = size / 256.0f;
  Canvas c = MakeCanvas(size, size);
  Field tile = MakeField(size, size, [&](float x, float y) {
    return SdRoundBox(x, y, size * 0.5f, size * 0.5f, size * 0.5f - 2 * s - 0.5f, size * 0.5f - 2 * s - 0.5f,
                      44 * s);
  });
  Bevel rim;
  rim.width = 10 * s + 1;
  rim.depth = 1.2f;
  rim.specular = 0.6f;
  rim.outline = Hex(0x040612);
  rim.outlineWidth = 3 * s + 0.5f;
  PaintShape(&c, tile, rim, [&](float x, float y) {
    // Dividing by 1.3 * size makes t run from 0 in the top left corner to 1 in the bottom right.
    float t = (x * 0.3f + y) / (size * 1.3f);
    Rgba sky = Mix(Hex(0x0C1440), Hex(0x4A1C78), t);
    float glow = std::exp(-Length2(x - size * 0.3f, y - size * 0.35f) / (size * 0.35f));
    return Mix(sky, Hex(0x1E6AA8), glow * 0.5f);
  });
  // The brick in the upper right corner.
  Field brick = MakeField(
      size, size, [&](float x, float y) { return SdRoundBox(x, y, 198 * s, 58 * s, 32 * s, 15 * s, 5 * s); });
  Bevel b;
  b.width = 7 * s + 0.5f;
  b.depth = 1.3f;
  b.specular = 0.7f;
  b.outline = Hex(0x401000);
  b.outlineWidth = 1.5f * s + 0.5f;
  // The casts truncate: at size 48 the offsets 0.5625 and 0.75 both become 0, while at 256 they
  // are 3 and 4.
  PaintShadow(&c, brick, (int32_t)(3 * s), (int32_t)(4 * s), 3 * s + 0.5f, Hex(0x02030A, 0.6f));
  PaintShapeGradient(&c, brick, b, Hex(0xFFB050), Hex(0xC04A08), 43 * s, 73 * s);
  // The letter.
  TextStrokes p = LayOutText("P", CentredLayout("P", 100 * s, 134 * s, 21 * s, 13 * s, 0.1f));
  Field letter = MakeField(size, size, [&](float x, float y) { return SdText(p, x, y); });
  Field bezel = letter;
  // Lowering every distance grows the shape outward, by 4.5 pixels at size 256. The bezel has to
  // be painted before the letter, which then leaves only its border showing.
  for (float& d : bezel.d) d -= 4 * s + 0.5f;
  PaintGlow(&c, bezel, 26 * s, Hex(0x38C8FF, 0.45f));
  PaintShadow(&c, bezel, (int32_t)(5 * s), (int32_t)(7 * s), 5 * s + 0.5f, Hex(0x02030A, 0.7f));
  Bevel dark;
  dark.width = 4 * s + 0.5f;
  dark.depth = 0.8f;
  PaintShapeColour(&c, bezel, dark, Hex(0x0B1224));
  Bevel chrome;
  chrome.width = 12 * s + 0.5f;
  chrome.depth = 1.3f;
  chrome.specular = 0.9f;
  // These repeat the numbers given to CentredLayout: 63 is 3 grid units of 21, and 13 is the
  // stroke weight. At size 256 the letter spans 58 to 210, so t covers 0 to 1; change both places
  // together.
  float top = 134 * s - 63 * s - 13 * s, height = 126 * s + 26 * s;
  PaintShape(&c, letter, chrome, [&](float, float y) {
    float t = (y - top) / height;
    if (t < 0.48f) return Mix(Hex(0xF4FBFF), Hex(0x8CC4EE), t / 0.48f);
    if (t < 0.53f) return Mix(Hex(0x8CC4EE), Hex(0x10325E), (t - 0.48f) / 0.05f);
    return Mix(Hex(0x1A4C8A), Hex(0x7FE0FF), (t - 0.53f) / 0.47f);
  });
  // The ball.
  const float bx = 192 * s, by = 190 * s, br = 28 * s;
  Field ball = MakeField(size, size, [&](float x, float y) { return SdCircle(x, y, bx, by, br); });
  PaintGlow(&c, ball, 24 * s + 1, Hex(0x7FE6FF, 0.55f));
  SphereLook look;
  look.ambient = 0.3f;
  look.rim = 0.8f;
  look.rimColour = Hex(0x7FE6FF);
  PaintSphere(&c, bx, by, br, look, [](float, float ny, float) {
    // The clamp gives pure white up to ny = -0.625 and the full grey-blue from ny = 0.625.
    return Mix(Hex(0xFFFFFF), Hex(0x6F86A8), Clamp01f(0.5f + ny * 0.8f));
  });
  return c;
}

}  // namespace

int32_t WriteIcons(const std::string& iconsDir) {
  int32_t failures = 0;
  // Failures are only summed, so the large icon is still attempted when saving the small one
  // fails.
  failures += SaveImage(PaintIcon(48), iconsDir, "icon48");
  failures += SaveImage(PaintIcon(256), iconsDir, "icon256");
  return failures;
}
