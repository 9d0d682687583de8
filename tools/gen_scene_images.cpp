// The scene around the board and the editor's selection marker.
//
// backdrop (512 x 512): the far ground under and around the arena, stretched over about
// 230 x 140 grid units, so it carries no fine detail: large dark stone slabs with worn
// joints, lit by a soft pool of light under the board's middle and fading into the dark
// toward the edges. Opaque, so one textured quad costs one plain fill.
// selmark (64 x 64): four glowing corner brackets, drawn around the selected piece.
#include <cmath>

#include "gen_assets.h"
#include "gen_canvas.h"
#include "gen_paint.h"
#include "gen_shapes.h"

namespace {
Canvas PaintBackdrop() {
  const int32_t size = 512;
  const float slabs = 16.0f;  // slabs across the picture
  Canvas c = MakeCanvas(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      float su = u * slabs, sv = v * slabs;
      // Every other row of slabs is shifted by half a slab, like laid stone.
      if (static_cast<int32_t>(sv) % 2 == 1) su += 0.5f;
      float fu = su - std::floor(su), fv = sv - std::floor(sv);
      float joint = std::fmin(std::fmin(fu, 1 - fu), std::fmin(fv, 1 - fv)) * size / slabs;
      float cell = ValueNoise(std::floor(su), std::floor(sv), 311, 0);
      float grain = Fbm(x / 18.0f, y / 18.0f, 97, 4, 0);
      Rgba stone = Mix(Hex(0x1A2236), Hex(0x2A3450), cell * 0.7f + grain * 0.3f);
      float groove = 1 - Smoothstep(0.5f, 2.5f, joint);
      stone = Darken(stone, groove * 0.65f);
      // The light pool under the arena (the board sits around the middle, a little low).
      float dx = (u - 0.38f) * 1.6f, dy = (v - 0.45f) * 1.3f;
      float light = std::exp(-(dx * dx + dy * dy) * 3.0f);
      stone = Mix(Darken(stone, 0.55f), Lighten(stone, 0.12f), light);
      c.px[(size_t)y * size + x] = stone;
    }
  return c;
}

Canvas PaintSelectionMarker() {
  const int32_t size = 64;
  Canvas c = MakeCanvas(size, size);
  for (Rgba& p : c.px) p = Rgba{0, 0, 0, 0};
  // Corner brackets: an L in each corner, with a soft glow around it.
  Field brackets = MakeField(size, size, [&](float x, float y) {
    float d = 1e9f;
    for (int32_t cx = 0; cx < 2; ++cx)
      for (int32_t cy = 0; cy < 2; ++cy) {
        float ox = cx ? size - 5.0f : 5.0f, oy = cy ? size - 5.0f : 5.0f;
        float sx = cx ? -1.0f : 1.0f, sy = cy ? -1.0f : 1.0f;
        d = std::fmin(d, DistSegment(x, y, ox, oy, ox + sx * 16, oy));
        d = std::fmin(d, DistSegment(x, y, ox, oy, ox, oy + sy * 16));
      }
    return d - 2.0f;
  });
  PaintGlow(&c, brackets, 5.0f, Hex(0xFFD040, 0.8f));
  Bevel flat;
  flat.width = 1;
  PaintShapeColour(&c, brackets, flat, Hex(0xFFF2A0));
  return c;
}
}  // namespace

int32_t WriteSceneImages(const std::string& imagesDir) {
  int32_t failures = 0;
  failures += SaveImage(PaintBackdrop(), imagesDir, "backdrop");
  failures += SaveImage(PaintSelectionMarker(), imagesDir, "selmark");
  return failures;
}
