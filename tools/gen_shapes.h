// Signed-distance shapes of the asset generator, in pixels: negative inside, positive
// outside, zero on the outline. Shapes combine with min (union) and max (intersection),
// and their distance drives both the anti-aliased edge and the bevel lighting.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};

inline float Length2(float x, float y) { return std::sqrt(x * x + y * y); }

inline float SdCircle(float x, float y, float cx, float cy, float r) { return Length2(x - cx, y - cy) - r; }

// A box of half sizes hw, hh centred on (cx, cy) with corners rounded by r.
inline float SdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return Length2(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance from (x, y) to the segment a..b (unsigned; subtract a radius for a stroke).
inline float DistSegment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return Length2(px - dx * t, py - dy * t);
}

// Exact signed distance to a simple polygon of n points.
inline float SdPolygon(float x, float y, const Vec2* v, int32_t n) {
  float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
  float s = 1;
  for (int32_t i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = x - v[i].x, wy = y - v[i].y;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A heart whose tip is at (cx, cy + size / 2); its lobes reach up to about cy - 0.6 size
// and out to about cx +- 0.6 size.
inline float SdHeart(float x, float y, float cx, float cy, float size) {
  // Unit heart with the tip at the origin and y pointing up, 1.1 high.
  float px = std::fabs(x - cx) / size, py = (cy + size * 0.5f - y) / size;
  float d;
  if (py + px > 1.0f) {
    d = Length2(px - 0.25f, py - 0.75f) - std::sqrt(2.0f) / 4.0f;
  } else {
    float m = 0.5f * std::max(px + py, 0.0f);
    float d1 = (px) * (px) + (py - 1.0f) * (py - 1.0f);
    float d2 = (px - m) * (px - m) + (py - m) * (py - m);
    d = std::sqrt(std::min(d1, d2)) * (px - py > 0 ? 1.0f : -1.0f);
  }
  return d * size;
}

// The points of a star with `points` tips, outer radius ro and inner radius ri, first tip
// at angle `turn` (radians, 0 = up). Writes 2 x points vertices.
inline void StarPoints(Vec2* out, int32_t points, float cx, float cy, float ro, float ri, float turn) {
  for (int32_t i = 0; i < points * 2; ++i) {
    float a = turn + kPi * i / points;
    float r = (i % 2) ? ri : ro;
    out[i] = Vec2{cx + std::sin(a) * r, cy - std::cos(a) * r};
  }
}

// Rounded union of two distances with a blend of k pixels.
inline float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// (x, y) turned by -angle about (cx, cy): evaluating a shape there turns the shape by angle.
inline void RotateInto(float x, float y, float cx, float cy, float angle, float* rx, float* ry) {
  float c = std::cos(angle), s = std::sin(angle);
  float dx = x - cx, dy = y - cy;
  *rx = cx + dx * c + dy * s;
  *ry = cy - dx * s + dy * c;
}
