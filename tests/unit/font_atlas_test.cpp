// Font atlases: the face the game asks for, lines of the asked height, characters of the
// asked average width, and text laid out into a rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx.h"
#include "platform/sdl_gl/font_atlas.h"

namespace {

// The space and lower-case letters weighted as in English text (per thousand): the
// measure behind a font's average character width.
double AverageWidth(const FontAtlas& atlas) {
  const char letters[] = " abcdefghijklmnopqrstuvwxyz";
  const int weights[] = {166, 64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20,
                         56,  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2};
  double sum = 0.0;
  for (int i = 0; letters[i] != 0; ++i) sum += atlas.glyphs[letters[i] - kFontFirstChar].advance * weights[i];
  return sum / 1000.0;
}

TEST(FontAtlas, ArialResolvesToAMetricCompatibleFace) {
  char path[kFontPathChars];
  ASSERT_EQ(FontResolveFace("Arial", 400, path, sizeof path), 1);
  EXPECT_NE(strstr(path, "LiberationSans"), nullptr) << path;
  char tiny[8];
  EXPECT_EQ(FontResolveFace("Arial", 400, tiny, sizeof tiny), 0);  // a path cut short is no path
}

TEST(FontAtlas, TheGameFontsHaveTheirHeightAndWidth) {
  const struct { int32_t height, width; } fonts[] = {{23, 8}, {16, 7}, {13, 6}, {7, 4}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.height);
    FontAtlas atlas;
    ASSERT_EQ(FontAtlasBuild(f.height, f.width, 400, "Arial", &atlas), 1);
    EXPECT_EQ(atlas.lineHeight, f.height);
    EXPECT_NEAR(AverageWidth(atlas), f.width, 0.5);
    const FontGlyph& h = atlas.glyphs['H' - kFontFirstChar];
    EXPECT_GT(h.w, 0);
    EXPECT_LE(h.offsetY + h.h, f.height);
    // Every glyph's ink carries coverage in the atlas.
    int inked = 0;
    for (int y = 0; y < h.h; ++y)
      for (int x = 0; x < h.w; ++x)
        inked += atlas.rgba[((size_t)(h.y + y) * atlas.atlasWidth + h.x + x) * 4 + 3] > 0;
    EXPECT_GT(inked, h.h);
    FontAtlasFree(&atlas);
    EXPECT_EQ(atlas.rgba, nullptr);
  }
}

TEST(FontAtlas, LaysOutLinesLeftOrCentredInBatches) {
  FontAtlas atlas;
  ASSERT_EQ(FontAtlasBuild(16, 7, 400, "Arial", &atlas), 1);
  const int32_t widthAb = FontLineWidth(&atlas, "AB"), widthC = FontLineWidth(&atlas, "C");
  EXPECT_EQ(FontLineWidth(&atlas, "AB\nC"), widthAb);

  FontCursor cursor;
  FontQuad quads[2];
  FontCursorBegin(&cursor, &atlas, "AB\nC D", 100, 50, 300, kTextCenter);
  ASSERT_EQ(FontCursorNext(&cursor, quads, 2), 2);  // A and B
  const FontGlyph& a = atlas.glyphs['A' - kFontFirstChar];
  EXPECT_EQ(quads[0].x0, 100 + (200 - widthAb) / 2 + a.offsetX);
  EXPECT_EQ(quads[0].y0, 50 + a.offsetY);
  EXPECT_EQ(quads[0].x1 - quads[0].x0, a.w);
  EXPECT_EQ(quads[0].ax, a.x);
  ASSERT_EQ(FontCursorNext(&cursor, quads, 2), 2);  // C and D: the space has no ink
  const FontGlyph& c = atlas.glyphs['C' - kFontFirstChar];
  const int32_t widthSecond = FontLineWidth(&atlas, "C D");
  EXPECT_GT(widthSecond, widthC);
  EXPECT_EQ(quads[0].x0, 100 + (200 - widthSecond) / 2 + c.offsetX);
  EXPECT_EQ(quads[0].y0, 50 + atlas.lineHeight + c.offsetY);
  EXPECT_EQ(FontCursorNext(&cursor, quads, 2), 0);
  EXPECT_EQ(cursor.lines, 2);

  FontCursorBegin(&cursor, &atlas,
                  "\x01"
                  "A\x7f",
                  100, 50, 300, kTextLeft);  // codes without glyphs
  ASSERT_EQ(FontCursorNext(&cursor, quads, 2), 1);
  EXPECT_EQ(quads[0].x0, 100 + a.offsetX);
  FontAtlasFree(&atlas);
}

// The game's four fonts made at once, each on its own thread, are the fonts made one after
// the other: the same glyphs in the same places and the same coverage.
TEST(FontAtlas, FontsMadeAtOnceAreTheFontsMadeInTurn) {
  const struct { int32_t height, width; } fonts[] = {{23, 8}, {16, 7}, {13, 6}, {7, 4}};
  FontAtlasJob* jobs[4] = {};
  for (int32_t i = 0; i < 4; ++i) jobs[i] = FontAtlasStart(fonts[i].height, fonts[i].width, 400, "Arial");
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(fonts[i].height);
    ASSERT_NE(jobs[i], nullptr);
    FontAtlas together, alone;
    ASSERT_EQ(FontAtlasFinish(jobs[i], &together), 1);
    ASSERT_EQ(FontAtlasBuild(fonts[i].height, fonts[i].width, 400, "Arial", &alone), 1);
    EXPECT_EQ(together.lineHeight, alone.lineHeight);
    EXPECT_EQ(together.horizontalDpi, alone.horizontalDpi);
    ASSERT_EQ(together.atlasHeight, alone.atlasHeight);
    EXPECT_EQ(memcmp(together.glyphs, alone.glyphs, sizeof together.glyphs), 0);
    EXPECT_EQ(memcmp(together.rgba, alone.rgba, (size_t)alone.atlasWidth * alone.atlasHeight * 4), 0);
    FontAtlasFree(&together);
    FontAtlasFree(&alone);
  }
}

}  // namespace
