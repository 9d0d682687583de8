// The OpenGL device's drawing operations: vertex buffers, render and stage states,
// transforms, clear, scenes and presentation, strips, textures and meshes, read-back.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {
// A byte offset into the bound buffer, as the pointer GL takes it in.
const void* BufferOffset(uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

// The screen-vertex layout on the buffer bound to GL_ARRAY_BUFFER, for the bound VAO.
void ScreenVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kScreenStride, BufferOffset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kScreenStride, BufferOffset(20));
  glEnableVertexAttribArray(2);
  // ARGB in a little-endian word is the byte order B, G, R, A.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kScreenStride, BufferOffset(16));
}

GfxVertexBuffer* GlCreateVertexBuffer(uint32_t bytes, int32_t fvf) {
  if (g_gl.context == nullptr || bytes == 0) return nullptr;
  if (fvf != kFvfWorldVertex && fvf != kFvfScreenVertex) return nullptr;
  GlVertexBuffer* b = static_cast<GlVertexBuffer*>(calloc(1, sizeof(GlVertexBuffer)));
  uint8_t* staging = static_cast<uint8_t*>(calloc(bytes, 1));
  if (b == nullptr || staging == nullptr) {
    free(b);
    free(staging);
    return nullptr;
  }
  b->bytes = bytes;
  b->fvf = fvf;
  b->staging = staging;
  b->generation = g_gl.generation;
  glGenVertexArrays(1, &b->vao);
  glGenBuffers(1, &b->vbo);
  BindVertexArray(b->vao);
  glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
  glBufferData(GL_ARRAY_BUFFER, bytes, staging, GL_DYNAMIC_DRAW);
  if (fvf == kFvfWorldVertex) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kWorldStride, BufferOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kWorldStride, BufferOffset(12));
  } else {
    ScreenVertexLayout();
  }
  BindVertexArray(0);
  return reinterpret_cast<GfxVertexBuffer*>(b);
}

void* GlLock(GfxVertexBuffer* handle, uint32_t bytes) {
  GlVertexBuffer* b = reinterpret_cast<GlVertexBuffer*>(handle);
  if (b == nullptr || bytes > b->bytes) return nullptr;
  b->lockedBytes = bytes == 0 ? b->bytes : bytes;  // 0 locks the whole buffer
  return b->staging;
}

void GlUnlock(GfxVertexBuffer* handle) {
  GlVertexBuffer* b = reinterpret_cast<GlVertexBuffer*>(handle);
  if (b == nullptr || b->lockedBytes == 0) return;
  if (Live(b->generation)) {
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, b->lockedBytes, b->staging);
  }
  b->lockedBytes = 0;
}

void GlReleaseVertexBuffer(GfxVertexBuffer* handle) {
  GlVertexBuffer* b = reinterpret_cast<GlVertexBuffer*>(handle);
  if (b == nullptr) return;
  if (Live(b->generation)) {
    DeleteVertexArray(b->vao);
    glDeleteBuffers(1, &b->vbo);
  }
  free(b->staging);
  free(b);
}

int32_t GlSetRenderState(int32_t state, uint32_t value) {
  if (g_gl.context == nullptr || state < 0 || state >= kRenderStateCount) return kGfxFail;
  FlushDrawBatch();
  g_gl.renderStates[state] = value;
  g_gl.stateDirty = 1;
  return kGfxOk;
}

// Only stage 0 takes part in drawing; the states of the other stages are accepted.
int32_t GlSetTextureStageState(int32_t stage, int32_t state, uint32_t value) {
  if (g_gl.context == nullptr || stage < 0 || stage >= kMaxStages || state < 0 || state >= kStageStateCount) {
    return kGfxFail;
  }
  FlushDrawBatch();
  if (stage == 0) g_gl.stageStates[state] = value;
  return kGfxOk;
}

static GfxMatrix* TransformSlot(int32_t kind) {
  switch (kind) {
    case kTransformWorld: return &g_gl.world4;
    case kTransformView: return &g_gl.view4;
    case kTransformProjection: return &g_gl.projection4;
    default: return nullptr;
  }
}

int32_t GlSetTransform(int32_t kind, const GfxMatrix* matrix) {
  GfxMatrix* slot = TransformSlot(kind);
  if (g_gl.context == nullptr || slot == nullptr || matrix == nullptr) return kGfxFail;
  *slot = *matrix;
  return kGfxOk;
}

void GlGetTransform(int32_t kind, GfxMatrix* matrix) {
  if (matrix == nullptr) return;
  GfxMatrix* slot = TransformSlot(kind);
  *matrix = slot != nullptr && g_gl.context != nullptr ? *slot : Identity();
}

void GlGetViewport(GfxViewport* viewport) {
  if (viewport == nullptr) return;
  *viewport = {0, 0, g_gl.width, g_gl.height, 0.0f, 1.0f};
}

int32_t GlClear(uint32_t flags, uint32_t colour, float depth, uint32_t) {
  if (g_gl.context == nullptr) return kGfxFail;
  FlushDrawBatch();
  if (HoldClear(flags, colour, depth)) return kGfxOk;
  GLbitfield bits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.pixelWidth, g_gl.pixelHeight);
  glDisable(GL_SCISSOR_TEST);
  if (flags & kClearTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & kClearZBuffer) {
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  g_gl.stateDirty = 1;
  return kGfxOk;
}

int32_t GlBeginScene() {
  if (g_gl.context == nullptr) return kGfxFail;
  SceneEnds();
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.pixelWidth, g_gl.pixelHeight);
  return kGfxOk;
}

int32_t GlEndScene() {
  if (g_gl.context != nullptr) PictureReady();
  return g_gl.context != nullptr ? kGfxOk : kGfxFail;
}

int32_t GlPresent() {
  if (g_gl.context == nullptr) return kGfxFail;
  PictureReady();
  Resolve();
  ShowBackBuffer();
  // A window that shows nothing has a swap that draws nothing: a frame drawn straight into
  // it would stay queued in the software renderer, the queue growing frame by frame. It is
  // drawn here, as a shown window's swap would draw it.
  if (g_gl.direct && g_gl.unshown) glFinish();
  SDL_GL_SwapWindow(g_gl.window);
  NoteFramePresented();
  return kGfxOk;
}

void GlSetTexture(GfxTexture* texture) { g_gl.texture = reinterpret_cast<GlTexture*>(texture); }

void GlSetMaterial(const GfxMaterial* material) {
  if (material != nullptr) g_gl.material = *material;
}

void GlSetLight(const GfxLight* light) {
  if (light == nullptr) return;
  FlushDrawBatch();
  g_gl.light = *light;
}

bool TextureOpaque() { return g_gl.texture == nullptr || g_gl.texture->opaque; }

// Whether screen vertices all have the diffuse alpha 1 (the colour's top byte 255).
static bool VerticesOpaque(const GlVertexBuffer* b, int32_t first, int32_t count) {
  const uint8_t* alpha = b->staging + static_cast<size_t>(first) * kScreenStride + 19;
  for (int32_t i = 0; i < count; ++i, alpha += kScreenStride)
    if (*alpha != 255) return false;
  return true;
}

int32_t GlDrawStrip(GfxVertexBuffer* handle, int32_t firstVertex, int32_t triangles) {
  GlVertexBuffer* b = reinterpret_cast<GlVertexBuffer*>(handle);
  if (g_gl.context == nullptr || b == nullptr || !Live(b->generation)) return kGfxFail;
  if (firstVertex < 0 || triangles < 1) return kGfxFail;
  int32_t stride = b->fvf == kFvfWorldVertex ? kWorldStride : kScreenStride;
  if ((static_cast<uint64_t>(firstVertex) + static_cast<uint64_t>(triangles) + 2) *
          static_cast<uint64_t>(stride) >
      b->bytes)
    return kGfxFail;
  if (b->fvf == kFvfWorldVertex) {
    SceneBegins();
  } else {
    PictureReady();
  }
  FlushDrawBatch();
  if (b->fvf == kFvfWorldVertex) {
    UseWorldProgram(WorldViewProjection(), TextureOpaque());
    UseSampler(0);
  } else {
    UseScreenProgram(0.5f, TextureOpaque() && VerticesOpaque(b, firstVertex, triangles + 2));
    UseSampler(ScreenStripSampler(b, firstVertex, triangles));
  }
  BindTexture(CurrentTextureId());
  BindVertexArray(b->vao);
  glDrawArrays(GL_TRIANGLE_STRIP, firstVertex, triangles + 2);
  return kGfxOk;
}

GfxTexture* GlCreateTexture(const DecodedImage* image) {
  if (g_gl.context == nullptr || image == nullptr || image->rgba == nullptr) return nullptr;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (image->width < 1 || image->height < 1 || image->width > maxSize || image->height > maxSize)
    return nullptr;
  GlTexture* t = static_cast<GlTexture*>(calloc(1, sizeof(GlTexture)));
  if (t == nullptr) return nullptr;
  t->width = image->width;
  t->height = image->height;
  t->opaque = true;
  for (size_t i = 0; i < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) && t->opaque;
       ++i)
    t->opaque = image->rgba[i * 4 + 3] == 255;
  t->generation = g_gl.generation;
  // Rows from the top go up first, so v = 0 is the image's top as the engine expects.
  glGenTextures(1, &t->id);
  BindTexture(t->id);
  UploadTextureLevels(image);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, TextureMinFilter());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return reinterpret_cast<GfxTexture*>(t);
}

void GlReleaseTexture(GfxTexture* handle) {
  GlTexture* t = reinterpret_cast<GlTexture*>(handle);
  if (t == nullptr) return;
  if (Live(t->generation)) FlushDrawBatch();
  if (g_gl.texture == t) g_gl.texture = nullptr;
  if (Live(t->generation)) DeleteTexture(t->id);
  free(t);
}

// Indices that point past the vertices would read outside the vertex buffer.
static bool MeshDataValid(const MeshData* data) {
  if (data->vertexCount == 0 || data->vertices == nullptr) return false;
  if (data->indexCount > 0 && data->indices == nullptr) return false;
  if (data->subsetCount > 0 && data->subsets == nullptr) return false;
  for (uint32_t i = 0; i < data->indexCount; ++i) {
    if (data->indices[i] >= data->vertexCount) return false;
  }
  return true;
}

GfxMesh* GlCreateMesh(const MeshData* data) {
  if (g_gl.context == nullptr || data == nullptr || !MeshDataValid(data)) return nullptr;
  GlMesh* m = static_cast<GlMesh*>(calloc(1, sizeof(GlMesh)));
  GlMeshRange* ranges =
      static_cast<GlMeshRange*>(calloc(data->subsetCount > 0 ? data->subsetCount : 1, sizeof(GlMeshRange)));
  GlMeshPoint* points = static_cast<GlMeshPoint*>(calloc(data->vertexCount, sizeof(GlMeshPoint)));
  uint32_t* indices =
      static_cast<uint32_t*>(calloc(data->indexCount > 0 ? data->indexCount : 1, sizeof(uint32_t)));
  GlLitColours* lit = static_cast<GlLitColours*>(calloc(1, sizeof(GlLitColours)));
  uint8_t* litColours = static_cast<uint8_t*>(calloc(data->vertexCount, 4));
  if (m == nullptr || ranges == nullptr || points == nullptr || indices == nullptr || lit == nullptr ||
      litColours == nullptr) {
    free(m);
    free(ranges);
    free(points);
    free(indices);
    free(lit);
    free(litColours);
    return nullptr;
  }
  static uint64_t meshesMade = 0;
  m->serial = ++meshesMade;
  m->lit = lit;
  m->litColours = litColours;
  for (uint32_t v = 0; v < data->vertexCount; ++v) {
    const MeshVertex& d = data->vertices[v];
    points[v] = GlMeshPoint{d.x, d.y, d.z, d.u, d.v, d.nx, d.ny, d.nz};
  }
  if (data->indexCount > 0)
    memcpy(indices, data->indices, static_cast<size_t>(data->indexCount) * sizeof(uint32_t));
  m->points = points;
  m->indices = indices;
  m->vertexCount = data->vertexCount;
  m->indexCount = data->indexCount;
  // A subset reaching past the indices is cut to them.
  for (uint32_t s = 0; s < data->subsetCount; ++s) {
    uint32_t first = data->subsets[s].firstIndex, count = data->subsets[s].indexCount;
    if (first > data->indexCount) first = data->indexCount;
    if (count > data->indexCount - first) count = data->indexCount - first;
    ranges[s] = {first, count};
  }
  m->ranges = ranges;
  m->subsetCount = data->subsetCount;
  float farthest = 0.0f;
  for (uint32_t v = 0; v < data->vertexCount; ++v) {
    const MeshVertex& p = data->vertices[v];
    farthest = std::fmax(farthest, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
  }
  m->radius = farthest * 1.001f;
  m->generation = g_gl.generation;
  glGenVertexArrays(1, &m->vao);
  glGenBuffers(1, &m->vbo);
  glGenBuffers(1, &m->ibo);
  BindVertexArray(m->vao);
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertexCount) * kMeshStride, data->vertices,
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indexCount) * sizeof(uint32_t),
               data->indices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, BufferOffset(offsetof(MeshVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kMeshStride, BufferOffset(offsetof(MeshVertex, u)));
  BindVertexArray(0);
  return reinterpret_cast<GfxMesh*>(m);
}

// A subset the mesh does not have draws nothing, as with a subset without faces.
int32_t GlDrawSubset(GfxMesh* handle, uint32_t subset) {
  GlMesh* m = reinterpret_cast<GlMesh*>(handle);
  if (g_gl.context == nullptr || m == nullptr || !Live(m->generation)) return kGfxFail;
  if (subset >= m->subsetCount || m->ranges[subset].indexCount == 0) return kGfxOk;
  if (OutsideView(m)) return kGfxOk;
  SceneBegins();
  const GlMeshRange& range = m->ranges[subset];
  if (BatchSubset(m, range)) return kGfxOk;
  // A mesh too big for the batch (or with batching off) is drawn by itself, after what
  // waits, and unlit: only the batch shades by the light.
  FlushDrawBatch();
  UseWorldProgram(WorldViewProjection(), TextureOpaque());
  UseSampler(0);
  BindTexture(CurrentTextureId());
  BindVertexArray(m->vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                 BufferOffset(static_cast<uintptr_t>(range.firstIndex) * sizeof(uint32_t)));
  return kGfxOk;
}

void GlReleaseMesh(GfxMesh* handle) {
  GlMesh* m = reinterpret_cast<GlMesh*>(handle);
  if (m == nullptr) return;
  if (Live(m->generation)) FlushDrawBatch();
  if (Live(m->generation)) {
    DeleteVertexArray(m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  free(m->ranges);
  free(m->points);
  free(m->indices);
  free(m->lit);
  free(m->litColours);
  free(m);
}

// Rows of RGBA pixels turned upside down in place.
static void FlipRows(uint8_t* rgba, int32_t width, int32_t height) {
  uint32_t* p = reinterpret_cast<uint32_t*>(rgba);  // four bytes a pixel, moved whole
  for (int32_t y = 0; y < height / 2; ++y) {
    uint32_t* a = p + static_cast<size_t>(y) * width;
    uint32_t* b = p + static_cast<size_t>(height - 1 - y) * width;
    for (int32_t x = 0; x < width; ++x) std::swap(a[x], b[x]);
  }
}

// The picture at its own size, or (a screenshot of the engine's size while the picture
// is drawn larger or smaller) at the back buffer's size; at the back buffer's own size
// also a part of it from the top-left.
int32_t GlReadPixels(uint8_t* rgba, int32_t width, int32_t height) {
  if (g_gl.context == nullptr || rgba == nullptr || width < 1 || height < 1) return kGfxFail;
  PictureReady();
  const bool own = width == g_gl.pixelWidth && height == g_gl.pixelHeight;
  const bool scaled = !own && width == g_gl.width && height == g_gl.height;
  const bool unscaled = g_gl.pixelWidth == g_gl.width && g_gl.pixelHeight == g_gl.height;
  if (!own && !scaled && !(unscaled && width <= g_gl.width && height <= g_gl.height)) return kGfxFail;
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, PictureFbo());
  if (scaled && !unscaled) {
    // Each of the engine's pixels is the picture's pixel at its centre, not a blend.
    const int32_t pw = g_gl.pixelWidth, ph = g_gl.pixelHeight;
    // A screenshot, not a frame.
    uint8_t* whole = static_cast<uint8_t*>(malloc(static_cast<size_t>(pw) * ph * 4));
    if (whole == nullptr) return kGfxFail;
    glReadPixels(0, 0, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, whole);
    for (int32_t y = 0; y < height; ++y) {
      int32_t sy =
          static_cast<int32_t>((static_cast<int64_t>(y) * 2 + 1) * ph / (static_cast<int64_t>(height) * 2));
      if (g_gl.direct) sy = ph - 1 - sy;
      for (int32_t x = 0; x < width; ++x) {
        const int32_t sx =
            static_cast<int32_t>((static_cast<int64_t>(x) * 2 + 1) * pw / (static_cast<int64_t>(width) * 2));
        memcpy(&rgba[(static_cast<size_t>(y) * width + x) * 4],
               &whole[(static_cast<size_t>(sy) * pw + sx) * 4], 4);
      }
    }
    free(whole);
  } else {
    // The back buffer's rows already run from the top; the window's run from the bottom.
    glReadPixels(0, g_gl.direct ? g_gl.pixelHeight - height : 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    if (g_gl.direct) FlipRows(rgba, width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) rgba[p * 4 + 3] = 255;
  return kGfxOk;
}

void GlPictureSize(int32_t* width, int32_t* height) {
  *width = g_gl.context ? g_gl.pixelWidth : 0;
  *height = g_gl.context ? g_gl.pixelHeight : 0;
}

}  // namespace gl

void GlSubmitFrame() {
  if (gl::g_gl.context == nullptr) return;
  gl::FlushDrawBatch();
  glFlush();
}
