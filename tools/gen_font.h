// The asset generator's own stroke font: capitals, digits and a few signs drawn as
// polylines on a 4 x 6 grid with cut corners, turned into round-ended strokes of any
// weight. Used for the title, the logos and the figures on bonuses.
#pragma once
#include <cstdint>
#include <vector>

// Where and how a line of text is laid out, in pixels.
struct TextLayout {
  float x = 0, y = 0;    // top-left corner of the first glyph's grid
  float scale = 10;      // pixels per grid unit (a capital is 6 units high)
  float weight = 4;      // stroke radius in pixels
  float skew = 0;        // lean to the right per unit of height (italic)
  float spacing = 1.6f;  // grid units between glyphs
};

struct Segment {
  float ax, ay, bx, by;
};

// The strokes of a laid-out text, in pixels, with their bounding box.
struct TextStrokes {
  std::vector<Segment> segments;
  float weight = 0;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Width of the text in grid units, without the spacing after the last glyph.
float TextWidthUnits(const char* text, float spacing);
// Lays the text out; characters the font does not have are left as gaps.
TextStrokes LayOutText(const char* text, const TextLayout& layout);
// A layout that centres the text on (cx, cy) at the given scale.
TextLayout CentredLayout(const char* text, float cx, float cy, float scale, float weight, float skew = 0,
                         float spacing = 1.6f);
// Signed distance in pixels from (x, y) to the stroked text (negative inside a stroke).
float SdText(const TextStrokes& strokes, float x, float y);
