// Fonts for the OpenGL device: a face name resolved through fontconfig, opened with
// SDL2_ttf at the size whose line is the asked pixel height, stretched sideways so its
// average character width is the asked width (as the system's own font mapper does), and
// rasterised once into a glyph atlas: white, alpha = coverage. Laying out a text into a
// rectangle (lines split at '\n', left-aligned or centred, top-aligned) is plain
// arithmetic on that atlas, so drawing allocates and rasterises nothing.
#pragma once
#include <cstddef>
#include <cstdint>

// Character codes with a glyph: printable ASCII 32..126 and Latin-1 160..255.
constexpr int32_t kFontFirstChar = 32;
constexpr int32_t kFontCharCount = 256 - kFontFirstChar;
constexpr int32_t kFontPathChars = 512;

struct FontGlyph {
  int16_t x, y, w, h;        // ink in the atlas; w 0 means nothing to draw
  int16_t offsetX, offsetY;  // ink's top-left from the pen on the line's top edge
  int16_t advance;           // pen movement; 0 for codes without a glyph
};

// Made by FontAtlasBuild at font creation; freed by FontAtlasFree.
struct FontAtlas {
  int32_t lineHeight;  // pixels from one line's top to the next's
  int32_t ascent;
  int32_t pointSize, horizontalDpi;  // what the face was opened with
  int32_t atlasWidth, atlasHeight;
  uint8_t* rgba;  // atlasWidth x atlasHeight, rows from the top
  FontGlyph glyphs[kFontCharCount];
  char file[kFontPathChars];
};

// The font file fontconfig picks for a face name and weight (400 regular, 700 bold).
// 1 and the path, cut to pathSize, or 0.
int32_t FontResolveFace(const char* face, int32_t weight, char* path, size_t pathSize);

// Builds the atlas for a font of that pixel height and average character width (0: the
// face's own width). 1 on success, 0 and an empty atlas otherwise.
int32_t FontAtlasBuild(int32_t height, int32_t width, int32_t weight, const char* face, FontAtlas* out);

// The same on a thread of its own, so several fonts are made at once and while the caller
// goes on: the face is found and opened before Start returns (null when it cannot be),
// its glyphs are rasterised meanwhile. Finish waits for the atlas (1 and the atlas, or 0
// and an empty one) and ends the job; Done tells whether it would wait.
struct FontAtlasJob;
FontAtlasJob* FontAtlasStart(int32_t height, int32_t width, int32_t weight, const char* face);
bool FontAtlasDone(const FontAtlasJob* job);
int32_t FontAtlasFinish(FontAtlasJob* job, FontAtlas* out);
void FontAtlasFree(FontAtlas* atlas);

// The pixel width of one line of text: the characters up to '\n' or the end.
int32_t FontLineWidth(const FontAtlas* atlas, const char* line);

// One glyph to draw: a rectangle in device pixels and its place in the atlas.
struct FontQuad {
  int32_t x0, y0, x1, y1;
  int32_t ax, ay;  // the ink's top-left in the atlas (same size as the rectangle)
};

// Walks a text in place, a glyph at a time, so a caller can emit quads in batches of
// any size. Format flags are those of DrawText (kTextCenter; the rest lay out as left).
struct FontCursor {
  const FontAtlas* atlas;
  const char* next;  // the next character to lay out
  int32_t left, right;
  uint32_t format;
  int32_t penX, lineTop;
  int32_t lineStartPending;  // the next character begins a line
  int32_t lines;             // lines begun so far
};

void FontCursorBegin(FontCursor* cursor, const FontAtlas* atlas, const char* text, int32_t left, int32_t top,
                     int32_t right, uint32_t format);
// Up to maxQuads quads of the glyphs that have ink; returns how many, 0 at the end.
int32_t FontCursorNext(FontCursor* cursor, FontQuad* quads, int32_t maxQuads);
