// Screen quads that do not shrink their texture read it through a sampler of plain
// bilinear filtering on the picture itself. Where no pixel of a quad covers more than one
// texel (the GUI's art drawn at its size or larger, the backdrop), the texture's own
// filtering reads the picture itself as well, so the pixels are the same; but a software
// renderer works out every pixel's level first and compiles its programs for the filters
// set, and without levels it skips that work: about a tenth of a frame in play, more in
// the menus. A quad that shrinks its texture keeps the texture's levels.
#include <cmath>
#include <cstring>

#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

bool g_levelZero = true;  // set by tests and benchmarks only

// Texels a pixel along the larger of the two screen directions (the level a renderer
// picks is the log of it) for one triangle of pre-transformed vertices; a triangle with
// no area covers no pixel and reads nothing.
double TexelsPerPixel(const uint8_t* v0, const uint8_t* v1, const uint8_t* v2, double scale, double texW,
                      double texH) {
  float p[3][4];
  const uint8_t* v[3] = {v0, v1, v2};
  for (int i = 0; i < 3; ++i) {
    memcpy(&p[i][0], v[i], 8);       // x, y
    memcpy(&p[i][2], v[i] + 20, 8);  // u, v
  }
  // Edges in the picture's pixels (a) and in texels (t), from the first vertex.
  const double ax = (p[1][0] - p[0][0]) * scale, ay = (p[1][1] - p[0][1]) * scale;
  const double bx = (p[2][0] - p[0][0]) * scale, by = (p[2][1] - p[0][1]) * scale;
  const double tu1 = (p[1][2] - p[0][2]) * texW, tv1 = (p[1][3] - p[0][3]) * texH;
  const double tu2 = (p[2][2] - p[0][2]) * texW, tv2 = (p[2][3] - p[0][3]) * texH;
  const double det = ax * by - bx * ay;
  if (std::fabs(det) < 1e-9) return 0.0;
  // The texel change for one pixel right (d/dx) and one pixel down (d/dy).
  const double dudx = (tu1 * by - tu2 * ay) / det, dvdx = (tv1 * by - tv2 * ay) / det;
  const double dudy = (tu2 * ax - tu1 * bx) / det, dvdy = (tv2 * ax - tv1 * bx) / det;
  return std::fmax(std::sqrt(dudx * dudx + dvdx * dvdx), std::sqrt(dudy * dudy + dvdy * dvdy));
}

}  // namespace

GLuint MakeLevelZeroSampler() {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return sampler;
}

GLuint ScreenStripSampler(const GlVertexBuffer* b, int32_t first, int32_t triangles) {
  // Long strips are not the GUI's quads: they keep the texture's own filtering.
  constexpr int32_t kMostTriangles = 2;
  if (!g_levelZero || g_gl.levelZeroSampler == 0 || triangles > kMostTriangles) return 0;
  // No texture reads opaque white, whatever the filter.
  const double texW = g_gl.texture != nullptr ? g_gl.texture->width : 1.0;
  const double texH = g_gl.texture != nullptr ? g_gl.texture->height : 1.0;
  // Up to one texel a pixel the level is the picture itself; from the nearest level (the
  // software renderer's filter) still the picture itself up to just under 1.5. A hair
  // under the exact bounds leaves room for how a renderer rounds.
  const double most = g_gl.trilinear ? 0.999 : 1.41;
  const uint8_t* v = b->staging + static_cast<size_t>(first) * kScreenStride;
  for (int32_t t = 0; t < triangles; ++t, v += kScreenStride)
    if (TexelsPerPixel(v, v + kScreenStride, v + 2 * kScreenStride, g_gl.pixelScale, texW, texH) > most)
      return 0;
  return g_gl.levelZeroSampler;
}

}  // namespace gl

void GlSetLevelZeroSampler(bool on) { gl::g_levelZero = on; }
