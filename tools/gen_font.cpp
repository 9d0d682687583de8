// Glyph table and layout of the generator's stroke font.
#include "gen_font.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gen_shapes.h"

namespace {

// A glyph: its width in grid units and its polylines, "x,y x,y ..." separated by '|',
// on a grid 6 units high with y pointing down.
struct Glyph {
  char c;
  float width;
  const char* strokes;
};

// clang-format off
const Glyph kGlyphs[] = {
  {'A', 4, "0,6 0,1.5 1.5,0 2.5,0 4,1.5 4,6|0,3.6 4,3.6"},
  {'B', 4, "0,0 3,0 4,1 4,2 3,3 0,3|3,3 4,4 4,5 3,6 0,6 0,0"},
  {'C', 4, "4,0 1,0 0,1 0,5 1,6 4,6"},
  {'D', 4, "0,0 2.5,0 4,1.5 4,4.5 2.5,6 0,6 0,0"},
  {'E', 4, "4,0 0,0 0,6 4,6|0,3 3,3"},
  {'F', 4, "4,0 0,0 0,6|0,3 3,3"},
  {'G', 4, "4,0 1,0 0,1 0,5 1,6 4,6 4,3.5 2.4,3.5"},
  {'H', 4, "0,0 0,6|4,0 4,6|0,3 4,3"},
  {'I', 2, "0,0 2,0|1,0 1,6|0,6 2,6"},
  {'J', 4, "4,0 4,5 3,6 1,6 0,5"},
  {'K', 4, "0,0 0,6|4,0 1,3 0,3|1,3 4,6"},
  {'L', 4, "0,0 0,6 4,6"},
  {'M', 5, "0,6 0,0 2.5,3 5,0 5,6"},
  {'N', 4, "0,6 0,0 4,6 4,0"},
  {'O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
  {'P', 4, "0,6 0,0 3,0 4,1 4,2.5 3,3.5 0,3.5"},
  {'Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.6,4.6 4,6"},
  {'R', 4, "0,6 0,0 3,0 4,1 4,2.5 3,3.5 0,3.5|2,3.5 4,6"},
  {'S', 4, "4,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 0,6"},
  {'T', 4, "0,0 4,0|2,0 2,6"},
  {'U', 4, "0,0 0,5 1,6 3,6 4,5 4,0"},
  {'V', 4, "0,0 2,6 4,0"},
  {'W', 5, "0,0 1.2,6 2.5,2.5 3.8,6 5,0"},
  {'X', 4, "0,0 4,6|4,0 0,6"},
  {'Y', 4, "0,0 2,3 4,0|2,3 2,6"},
  {'Z', 4, "0,0 4,0 0,6 4,6"},
  {'0', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|3,1.5 1,4.5"},
  {'1', 3, "0.5,1 1.5,0 1.5,6|0,6 3,6"},
  {'2', 4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
  {'3', 4, "0,0 3,0 4,1 4,2 3,3 1,3|3,3 4,4 4,5 3,6 0,6"},
  {'4', 4, "3,6 3,0 0,4 4,4"},
  {'5', 4, "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6"},
  {'6', 4, "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
  {'7', 4, "0,0 4,0 1.5,6"},
  {'8', 4, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
  {'9', 4, "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
  {'+', 4, "2,1.4 2,4.6|0.4,3 3.6,3"},
  {'-', 4, "0.6,3 3.4,3"},
  {'>', 3, "0,1 3,3 0,5"},
  {'.', 1, "0.5,6 0.5,6"},
  {' ', 2.5f, ""},
};
// clang-format on

const Glyph* FindGlyph(char c) {
  // The unsigned cast matters because toupper is undefined for negative values other than EOF,
  // which a signed char can hold.
  char u = (char)std::toupper((unsigned char)c);
  for (const Glyph& g : kGlyphs)
    if (g.c == u) return &g;
  return nullptr;
}

// Reads "x,y" at *p, advancing past it; false at the end of a polyline.
bool ReadPoint(const char** p, float* x, float* y) {
  while (**p == ' ') ++*p;
  // The '|' is left unread, so LayOutText can tell it from the end of the string and step over it.
  if (**p == 0 || **p == '|') return false;
  // strtof stops at the first character it cannot use: in "0,1.5 4,6" the first call stops at the
  // comma, the second at the space. The skip between them is unconditional, so each x in the table
  // needs a comma straight after it.
  char* end = nullptr;
  *x = std::strtof(*p, &end);
  *p = end + 1;  // the comma
  *y = std::strtof(*p, &end);
  *p = end;
  return true;
}

}  // namespace

float TextWidthUnits(const char* text, float spacing) {
  float w = 0;
  size_t n = std::strlen(text);
  for (size_t i = 0; i < n; ++i) {
    const Glyph* g = FindGlyph(text[i]);
    // The 2.5 must match the gap LayOutText leaves for an unknown character, or centred text
    // drifts. "TO" at spacing 1.6 gives 4 + 1.6 + 4 = 9.6.
    w += g ? g->width : 2.5f;
    if (i + 1 < n) w += spacing;
  }
  return w;
}

TextStrokes LayOutText(const char* text, const TextLayout& layout) {
  TextStrokes out;
  out.weight = layout.weight;
  // The box starts inside out so that the first point sets all four sides. Text without strokes
  // leaves it so, and SdText then reports a huge distance.
  out.minX = out.minY = 1e9f;
  out.maxX = out.maxY = -1e9f;
  float pen = 0;
  for (const char* c = text; *c; ++c) {
    const Glyph* g = FindGlyph(*c);
    if (!g) {
      pen += 2.5f + layout.spacing;
      continue;
    }
    const char* p = g->strokes;
    while (*p) {
      float px = 0, py = 0, x, y;
      bool first = true;
      while (ReadPoint(&p, &x, &y)) {
        // The lean is measured up from the baseline: y = 6 stays put, while y = 0 moves by 6 *
        // skew units, 0.6 for a skew of 0.1.
        float sx = layout.x + (pen + x + layout.skew * (6 - y)) * layout.scale;
        float sy = layout.y + y * layout.scale;
        // A polyline needs two points to give a segment, so '.' lists its point twice.
        if (!first) out.segments.push_back(Segment{px, py, sx, sy});
        px = sx;
        py = sy;
        first = false;
        out.minX = std::fmin(out.minX, sx - layout.weight);
        out.maxX = std::fmax(out.maxX, sx + layout.weight);
        out.minY = std::fmin(out.minY, sy - layout.weight);
        out.maxY = std::fmax(out.maxY, sy + layout.weight);
      }
      if (*p == '|') ++p;
    }
    pen += g->width + layout.spacing;
  }
  return out;
}

TextLayout CentredLayout(const char* text, float cx, float cy, float scale, float weight, float skew,
                         float spacing) {
  TextLayout l;
  float w = TextWidthUnits(text, spacing);
  l.scale = scale;
  l.weight = weight;
  l.skew = skew;
  l.spacing = spacing;
  // Skew shifts the top edge by 6 * skew units, so the slanted text is centred at half of w + 6 *
  // skew. For "P" with skew 0.1 that is (4 + 0.6) / 2 = 2.3 units.
  l.x = cx - (w + skew * 6) * 0.5f * scale;
  l.y = cy - 3 * scale;
  return l;
}

float SdText(const TextStrokes& strokes, float x, float y) {
  // Far outside the box the distance to the box is close enough and much cheaper.
  float bx = std::fmax(std::fmax(strokes.minX - x, x - strokes.maxX), 0.0f);
  float by = std::fmax(std::fmax(strokes.minY - y, y - strokes.maxY), 0.0f);
  // The box already includes the stroke weight, so none is subtracted here. A point 50 pixels to
  // the right of it gives 51.
  if (bx > 40 || by > 40) return Length2(bx, by) + 1;
  float best = 1e9f;
  for (const Segment& s : strokes.segments) best = std::fmin(best, DistSegment(x, y, s.ax, s.ay, s.bx, s.by));
  return best - strokes.weight;
}
