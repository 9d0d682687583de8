// Text of the OpenGL device: fonts are glyph atlases (font_atlas.h) in a texture each, and
// a text is drawn as quads of its glyphs, in batches of a fixed size. While the picture is
// drawn at another size than the back buffer's, each font also has an atlas made for the
// picture's size, which draws. A font's atlas is rasterised on a thread of its own while
// start-up goes on (the game makes its four fonts one after the other); it is uploaded when
// the font first draws, or when any font draws after it is ready.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/memory_policy.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

constexpr int32_t kTextBatchGlyphs = 512;  // glyphs per draw call of a text
// Glyphs the text buffer holds: each text's glyphs go to the next free place in it, and
// only a buffer too full for the next text is given up (orphaned) for a fresh one.
// Orphaning at every text kept a buffer per text drawn alive until the frame was
// rasterised (megabytes in a menu frame on the software rasteriser); writing in place
// over a drawn text would make a GPU wait. The buffer stays smaller than the blocks the C
// library maps one by one (memory_policy.h): a driver that keeps buffers in the heap then
// takes each fresh one from memory freed a moment before, where a mapped block would be
// new memory for the kernel to hand over page by page, several times a menu frame.
constexpr int32_t kTextBufferGlyphs = 1024;
int32_t g_textGlyph = 0;  // the next free place; the buffer is fresh at 0

// Vertices of the text batches: the layout of screen vertices.
struct TextVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

FontQuad g_textQuads[kTextBatchGlyphs];
TextVertex g_textVertices[kTextBatchGlyphs * 4];
constexpr size_t kTextBufferBytes = (size_t)kTextBufferGlyphs * 4 * sizeof(TextVertex);
static_assert(kTextBatchGlyphs <= kTextBufferGlyphs, "a batch fits a fresh buffer");
// Room for the driver's own alignment and bookkeeping.
static_assert(kTextBufferBytes + 4096 < (size_t)kLargeBlockBytes, "the text buffer stays in the heap");

// A glyph's pixel is drawn where it has coverage: texture alpha x the colour's alpha,
// kept when above 0.
constexpr GlAlphaSetting kTextAlpha = {1, kCmpGreater, 0.0f, kOpModulate, kArgTexture, kArgDiffuse};

// The fonts made by this device, so their scaled atlases follow the picture's size.
constexpr int32_t kMaxFonts = 16;
GlFont* g_fonts[kMaxFonts];

GLuint UploadAtlas(const FontAtlas& atlas) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  BindTexture(texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.atlasWidth, atlas.atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               atlas.rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

void DropScaledAtlas(GlFont* f) {
  if (f->scaledTexture && Live(f->generation)) DeleteTexture(f->scaledTexture);
  f->scaledTexture = 0;
  FontAtlasFree(&f->scaled);
  f->scale = 0.0f;
}

// A font's atlas at the picture's scale; without one (it could not be made) the font
// draws its own atlas scaled.
void RescaleFont(GlFont* f) {
  if (f->scale == g_gl.pixelScale || (!PictureScaled() && f->scale == 0.0f)) return;
  DropScaledAtlas(f);
  if (!PictureScaled()) return;
  const int32_t height = (int32_t)lroundf((float)f->height * g_gl.pixelScale);
  const int32_t width = (int32_t)lroundf((float)f->width * g_gl.pixelScale);
  if (height < 1 || !FontAtlasBuild(height, width, f->weight, f->face, &f->scaled)) return;
  f->scaledTexture = UploadAtlas(f->scaled);
  f->scale = g_gl.pixelScale;
}

}  // namespace

bool PictureScaled() { return g_gl.pixelScale < 0.999f || g_gl.pixelScale > 1.001f; }

void RescaleFonts() {
  for (GlFont* f : g_fonts)
    if (f && Live(f->generation)) RescaleFont(f);
}

int32_t CreateTextBuffers() {
  static uint16_t indices[kTextBatchGlyphs * 6];  // filled once per device
  for (int32_t i = 0; i < kTextBatchGlyphs; ++i) {
    uint16_t b = (uint16_t)(i * 4);
    uint16_t quad[6] = {
        b, (uint16_t)(b + 1), (uint16_t)(b + 2), (uint16_t)(b + 2), (uint16_t)(b + 1), (uint16_t)(b + 3)};
    memcpy(&indices[i * 6], quad, sizeof quad);
  }
  glGenVertexArrays(1, &g_gl.textVao);
  glGenBuffers(1, &g_gl.textVbo);
  glGenBuffers(1, &g_gl.textIbo);
  BindVertexArray(g_gl.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.textVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)kTextBufferBytes, nullptr, GL_STREAM_DRAW);
  g_textGlyph = 0;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gl.textIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  ScreenVertexLayout();
  BindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

// Takes the font's atlas once it is made and uploads it; its pixels are not kept.
static void FinishFont(GlFont* f) {
  if (f->job == nullptr) return;
  const int32_t made = FontAtlasFinish(f->job, &f->atlas);
  f->job = nullptr;
  if (!made || !Live(f->generation)) return;  // the font draws nothing
  f->texture = UploadAtlas(f->atlas);
  free(f->atlas.rgba);
  f->atlas.rgba = nullptr;
}

static void FinishReadyFonts() {
  for (GlFont* f : g_fonts)
    if (f && f->job && FontAtlasDone(f->job)) FinishFont(f);
}

GfxFont* GlCreateFont(int32_t height, int32_t width, int32_t weight, const char* face) {
  if (g_gl.context == nullptr) return nullptr;
  GlFont* f = (GlFont*)calloc(1, sizeof(GlFont));
  if (f == nullptr) return nullptr;
  f->job = FontAtlasStart(height, width, weight, face);
  if (f->job == nullptr) {
    free(f);
    return nullptr;
  }
  f->generation = g_gl.generation;
  f->height = height;
  f->width = width;
  f->weight = weight;
  snprintf(f->face, sizeof f->face, "%s", face ? face : "");
  for (GlFont*& slot : g_fonts) {
    if (slot != nullptr && Live(slot->generation)) continue;
    slot = f;
    break;
  }
  RescaleFont(f);
  return (GfxFont*)f;
}

static void FlushGlyphs(int32_t count) {
  if (g_textGlyph + count > kTextBufferGlyphs) {
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)kTextBufferBytes, nullptr, GL_STREAM_DRAW);
    g_textGlyph = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, (GLintptr)((size_t)g_textGlyph * 4 * sizeof(TextVertex)),
                  (GLsizeiptr)count * 4 * sizeof(TextVertex), g_textVertices);
  UseSampler(0);  // the atlas's own nearest filtering
  glDrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr, g_textGlyph * 4);
  g_textGlyph += count;
}

// Text is drawn as the font's own sprites do: blended by the glyph's coverage times the
// colour's alpha, on top of everything, with the device's states left as they were.
// Returns the height of the text drawn in pixels.
int32_t GlDrawText(GfxFont* handle, const char* text, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint32_t format, uint32_t colour) {
  GlFont* f = (GlFont*)handle;
  if (g_gl.context == nullptr || f == nullptr || text == nullptr || !Live(f->generation)) return 0;
  FinishReadyFonts();
  FinishFont(f);
  if (f->texture == 0) return 0;
  PictureReady();
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  if (UseTextProgram(kTextAlpha, 0.0f) == nullptr) return 0;
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  // While the picture is drawn scaled, the text is laid out in the picture's pixels with
  // the atlas of that size, and its corners given back in the engine's pixels.
  const bool scaled = PictureScaled() && f->scaledTexture != 0;
  const float s = scaled ? g_gl.pixelScale : 1.0f;
  const FontAtlas* atlas = scaled ? &f->scaled : &f->atlas;
  if (format & kTextNoClip) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    int32_t w = right > left ? right - left : 0, h = bottom > top ? bottom - top : 0;
    glEnable(GL_SCISSOR_TEST);
    // Rows from the top, as the back buffer keeps them; in the picture's pixels.
    const GLsizei sh = (GLsizei)lroundf((float)h * g_gl.pixelScale);
    glScissor((GLint)lroundf((float)left * g_gl.pixelScale),
              RowsFromTop((GLint)lroundf((float)top * g_gl.pixelScale), sh),
              (GLsizei)lroundf((float)w * g_gl.pixelScale), sh);
  }
  BindTexture(scaled ? f->scaledTexture : f->texture);
  BindVertexArray(g_gl.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.textVbo);

  const float su = 1.0f / (float)atlas->atlasWidth, sv = 1.0f / (float)atlas->atlasHeight;
  FontCursor cursor;
  FontCursorBegin(&cursor, atlas, text, (int32_t)lroundf((float)left * s), (int32_t)lroundf((float)top * s),
                  (int32_t)lroundf((float)right * s), format);
  const float back = 1.0f / s;
  for (;;) {
    int32_t n = FontCursorNext(&cursor, g_textQuads, kTextBatchGlyphs);
    if (n == 0) break;
    for (int32_t i = 0; i < n; ++i) {
      const FontQuad& q = g_textQuads[i];
      float u0 = (float)q.ax * su, v0 = (float)q.ay * sv;
      float u1 = (float)(q.ax + q.x1 - q.x0) * su, v1 = (float)(q.ay + q.y1 - q.y0) * sv;
      TextVertex* v = &g_textVertices[i * 4];
      const float x0 = (float)q.x0 * back, y0 = (float)q.y0 * back;
      const float x1 = (float)q.x1 * back, y1 = (float)q.y1 * back;
      v[0] = {x0, y0, 0.0f, 1.0f, colour, u0, v0};
      v[1] = {x1, y0, 0.0f, 1.0f, colour, u1, v0};
      v[2] = {x0, y1, 0.0f, 1.0f, colour, u0, v1};
      v[3] = {x1, y1, 0.0f, 1.0f, colour, u1, v1};
    }
    FlushGlyphs(n);
  }
  BindVertexArray(0);
  g_gl.stateDirty = 1;
  return cursor.lines * f->atlas.lineHeight;
}

void GlReleaseFont(GfxFont* handle) {
  GlFont* f = (GlFont*)handle;
  if (f == nullptr) return;
  for (GlFont*& slot : g_fonts)
    if (slot == f) slot = nullptr;
  if (f->job) FontAtlasFinish(f->job, &f->atlas);  // a font released before it drew
  DropScaledAtlas(f);
  if (f->texture && Live(f->generation)) DeleteTexture(f->texture);
  FontAtlasFree(&f->atlas);
  free(f);
}

}  // namespace gl
