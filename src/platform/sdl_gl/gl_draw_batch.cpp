// The draw batch of the OpenGL device: mesh subsets placed on the processor and drawn
// together.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl_gl/gfx_gl.h"
#include "platform/sdl_gl/gl_alpha_rules.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

constexpr int32_t kBatchDraws = 1024;           // mesh subsets drawn together at most
constexpr uint32_t kStreamVertices = 1u << 17;  // placed vertices a batch holds at most
constexpr uint32_t kStreamIndices = 1u << 18;   // and their indices

bool g_drawBatching = true;  // set by tests and benchmarks only

// Mesh subsets wait here, in the order they were asked for, each with the texture and the
// matrix in force when it was asked for, until anything else draws, reads or changes the
// state they are drawn with: strips, text, a clear, the end of the scene, a presentation,
// a read-back, a render or texture stage state, a reset, or the release of a texture or
// mesh they use. Then their vertices are multiplied by their matrices here, into one
// stream, and each run of one texture goes as one draw call. A software renderer spends
// far more on each draw call than on the dozen triangles of a block, so a board of a
// thousand pieces costs a handful of calls instead of a thousand.
//
// Within a run of draws of opaque textures whose pixels are drawn over what is there, with
// the depth test and depth writes on, the draws are grouped by texture (keeping their
// order within a texture): each pixel then ends up with the nearest piece whatever the
// order, so the picture is the same; only faces at exactly the same depth could show the
// other one of two. Large pieces (a floor under the whole board) go after the others:
// where a piece already stands in front, the renderer drops their pixels at the depth
// test before it reads their texture, which on a software renderer is most of the cost
// of a pixel. Every other draw keeps its place.
constexpr float kLargeReach = 4.0f;  // world units from a piece's origin to its farthest vertex
struct PendingDraw {
  const GlMesh* mesh;
  GLuint texture;
  uint32_t firstIndex, indexCount;
  bool orderFree;
  bool opaque;  // an opaque texture and a diffuse alpha of 1 (UseWorldProgram)
  bool large;   // reaches further than kLargeReach in the world
};
PendingDraw g_pending[kBatchDraws];
GfxMatrix g_pendingMatrices[kBatchDraws];  // world * view * projection of each draw

// How a draw asked for with the light on is shaded: its world matrix turns the normals,
// the material's diffuse colour takes the light. lit is false for every other draw.
struct PendingShade {
  bool lit;
  float world[4][3];  // the turn, then where the mesh's origin goes (for the lamp and the eye)
  float diffuse[4];
};
PendingShade g_pendingShades[kBatchDraws];
int32_t g_pendingCount = 0;
uint32_t g_pendingVertices = 0, g_pendingIndices = 0;  // of the stream the waiting draws need

// The stream: clip-space positions, texture coordinates and the vertex colour (white
// unless lit), and indices into them.
struct StreamVertex {
  float x, y, z, w, u, v;
  uint8_t colour[4];
};
StreamVertex g_streamVertices[kStreamVertices];
uint32_t g_streamIndices[kStreamIndices];
int16_t g_drawOrder[kBatchDraws], g_drawOrderScratch[kBatchDraws];

// Whether a mesh pixel of a texel with this alpha is either dropped or drawn over what was
// there (a texture with any other alpha, or a colour key, gives pixels between once
// filtered). The fragment program's rules decide, with a mesh's diffuse alpha of 1.
bool PixelReplacesOrDrops(float texel) {
  const uint32_t* rs = g_gl.renderStates;
  const uint32_t* ts = g_gl.stageStates;
  const float a1 = rules::StageArgument((int)ts[kTssAlphaArg1], texel, 1.0f);
  const float a2 = rules::StageArgument((int)ts[kTssAlphaArg2], texel, 1.0f);
  const float alpha = rules::StageAlpha((int)ts[kTssAlphaOp], a1, a2, 1.0f);
  if (rs[kRsAlphaTestEnable] &&
      !rules::AlphaTestPasses((int)rs[kRsAlphaFunc], alpha, (float)(rs[kRsAlphaRef] & 0xFF)))
    return true;
  if (!rs[kRsAlphaBlendEnable]) return true;
  const uint32_t src = rs[kRsSrcBlend], dst = rs[kRsDestBlend];
  return alpha == 1.0f && (src == kBlendOne || src == kBlendSrcAlpha) &&
         (dst == kBlendZero || dst == kBlendInvSrcAlpha);
}

// Whether a mesh draw with this texture and the current states may change places with
// its neighbours of the same kind (see above).
bool DrawIsOrderFree(const GlTexture* texture) {
  const uint32_t* rs = g_gl.renderStates;
  if (!rs[kRsZEnable] || !rs[kRsZWriteEnable] || (rs[kRsZFunc] != kCmpLess && rs[kRsZFunc] != kCmpLessEqual))
    return false;
  return (texture == nullptr || texture->opaque) && PixelReplacesOrDrops(1.0f);
}

// Sorts draw numbers by their texture, keeping the order of draws of one texture
// (bottom-up merge through the scratch table).
bool Before(const PendingDraw& a, const PendingDraw& b) {
  return a.large != b.large ? !a.large : a.texture < b.texture;
}

void SortByTexture(int16_t* order, int32_t n) {
  int16_t* from = order;
  int16_t* to = g_drawOrderScratch;
  for (int32_t width = 1; width < n; width *= 2) {
    for (int32_t lo = 0; lo < n; lo += 2 * width) {
      const int32_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int32_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi)
        to[k++] = Before(g_pending[from[b]], g_pending[from[a]]) ? from[b++] : from[a++];
      while (a < mid) to[k++] = from[a++];
      while (b < hi) to[k++] = from[b++];
    }
    int16_t* t = from;
    from = to;
    to = t;
  }
  if (from != order) memcpy(order, from, (size_t)n * sizeof(int16_t));
}

uint8_t ToByte(float value) { return (uint8_t)(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Whether the light has a term that depends on where a vertex is, not only on its normal.
bool LightDependsOnPlace(const GfxLight& light) {
  return light.lampReach > 0.0f || (light.shininess > 0.0f && Dot3(light.specular, light.specular) > 0.0f);
}

// The light a vertex at `at` with the unit normal n takes from the lamp and the highlight.
void AddPlacedLight(const GfxLight& light, const float n[3], const float at[3], float sum[3]) {
  if (light.lampReach > 0.0f) {
    float to[3] = {light.lampPosition[0] - at[0], light.lampPosition[1] - at[1],
                   light.lampPosition[2] - at[2]};
    const float distance = std::sqrt(Dot3(to, to));
    const float closeness = std::max(1.0f - distance / light.lampReach, 0.0f);
    if (distance > 0.0f && closeness > 0.0f) {
      const float falling = std::max(Dot3(n, to) / distance, 0.0f) * closeness * closeness;
      for (int c = 0; c < 3; ++c) sum[c] += light.lamp[c] * falling;
    }
  }
  if (light.shininess > 0.0f) {
    float view[3] = {light.eye[0] - at[0], light.eye[1] - at[1], light.eye[2] - at[2]};
    const float viewLength = std::sqrt(Dot3(view, view));
    if (viewLength > 0.0f) {
      float half[3];
      for (int c = 0; c < 3; ++c) half[c] = view[c] / viewLength - light.direction[c];
      const float halfLength = std::sqrt(Dot3(half, half));
      const float facing = halfLength > 0.0f ? Dot3(n, half) / halfLength : 0.0f;
      if (facing > 0.0f) {
        const float shine = std::pow(facing, light.shininess);
        for (int c = 0; c < 3; ++c) sum[c] += light.specular[c] * shine;
      }
    }
  }
}

// The colour of one vertex of a lit draw: the normal turned by the world matrix, the
// material diffuse x (ambient + diffuse x the light falling on it + the lamp and the
// highlight where the light has them).
void ShadeVertex(const PendingShade& s, const GfxLight& light, const GlMeshPoint& p, uint8_t out[4]) {
  float n[3];
  for (int c = 0; c < 3; ++c) n[c] = p.nx * s.world[0][c] + p.ny * s.world[1][c] + p.nz * s.world[2][c];
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  float falling = 0.0f;
  if (length > 0.0f) {
    falling = -(n[0] * light.direction[0] + n[1] * light.direction[1] + n[2] * light.direction[2]) / length;
    falling = std::max(falling, 0.0f);
  }
  float sum[3];
  for (int c = 0; c < 3; ++c) sum[c] = light.ambient[c] + light.diffuse[c] * falling;
  if (length > 0.0f && LightDependsOnPlace(light)) {
    const float unit[3] = {n[0] / length, n[1] / length, n[2] / length};
    float at[3];
    for (int c = 0; c < 3; ++c)
      at[c] = p.x * s.world[0][c] + p.y * s.world[1][c] + p.z * s.world[2][c] + s.world[3][c];
    AddPlacedLight(light, unit, at, sum);
  }
  for (int c = 0; c < 3; ++c) out[c] = ToByte(s.diffuse[c] * sum[c]);
  out[3] = ToByte(s.diffuse[3]);
}
// The colours of a lit draw's vertices under a light that does not depend on where a
// vertex is: those kept with the mesh when it was last shaded with the same turn, material
// and light, else shaded now and kept.
const uint8_t* MeshColours(const GlMesh* mesh, const PendingShade& s) {
  GlLitColours& kept = *mesh->lit;
  if (kept.valid && memcmp(kept.world, s.world, sizeof kept.world[0] * 3) == 0 &&
      memcmp(kept.diffuse, s.diffuse, sizeof kept.diffuse) == 0 &&
      memcmp(&kept.light, &g_gl.light, sizeof kept.light) == 0)
    return mesh->litColours;
  for (uint32_t v = 0; v < mesh->vertexCount; ++v)
    ShadeVertex(s, g_gl.light, mesh->points[v], mesh->litColours + (size_t)v * 4);
  memcpy(kept.world, s.world, sizeof kept.world);
  memcpy(kept.diffuse, s.diffuse, sizeof kept.diffuse);
  kept.light = g_gl.light;
  kept.valid = true;
  return mesh->litColours;
}

// Under a light that depends on where a vertex is (the lamp, the highlight), each placed
// piece has colours of its own, and they stay the same from frame to frame while the
// piece, its material, the eye and the lamp stay. They are kept here by piece: the mesh,
// the whole world matrix and the material find an entry, which holds the light it was
// shaded with and is shaded again when the light differs. The colours lie in one store
// filled in order; when it or the table runs full, every entry is dropped at once.
constexpr uint32_t kKeptPieces = 4096;           // entries of the table, a power of two
constexpr uint32_t kKeptColourBytes = 1u << 20;  // of the colours' store
constexpr uint32_t kKeptPieceBytes = 1u << 16;   // a mesh with more vertices is kept with the mesh
struct KeptPiece {
  uint32_t epoch;   // in use while it is the table's
  uint32_t offset;  // of its colours in the store
  uint64_t mesh;    // the mesh's serial
  float world[4][3];
  float diffuse[4];
  GfxLight light;
};
KeptPiece g_keptPieces[kKeptPieces];
uint8_t g_keptColours[kKeptColourBytes];
uint32_t g_keptEpoch = 1, g_keptCount = 0, g_keptBytes = 0;

void DropKeptPieces() {
  g_keptCount = g_keptBytes = 0;
  if (++g_keptEpoch != 0) return;
  for (KeptPiece& k : g_keptPieces) k.epoch = 0;
  g_keptEpoch = 1;
}

uint32_t PieceHash(uint64_t mesh, const PendingShade& s) {
  uint32_t h = 2166136261u;
  const auto mix = [&h](const void* data, size_t size) {
    const uint8_t* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 16777619u;
  };
  mix(&mesh, sizeof mesh);
  mix(s.world, sizeof s.world);
  mix(s.diffuse, sizeof s.diffuse);
  return h ^ (h >> 15);
}

// The entry of a piece: found, or a free one taken for it (its epoch still old).
KeptPiece& FindPiece(const GlMesh* mesh, const PendingShade& s, uint32_t bytes) {
  if (g_keptCount >= kKeptPieces / 2 || g_keptBytes + bytes > kKeptColourBytes) DropKeptPieces();
  for (uint32_t i = PieceHash(mesh->serial, s);; ++i) {
    KeptPiece& k = g_keptPieces[i & (kKeptPieces - 1)];
    if (k.epoch != g_keptEpoch) return k;
    if (k.mesh == mesh->serial && memcmp(k.world, s.world, sizeof k.world) == 0 &&
        memcmp(k.diffuse, s.diffuse, sizeof k.diffuse) == 0)
      return k;
  }
}

const uint8_t* PieceColours(const GlMesh* mesh, const PendingShade& s) {
  const uint32_t bytes = mesh->vertexCount * 4;
  KeptPiece& k = FindPiece(mesh, s, bytes);
  if (k.epoch == g_keptEpoch && memcmp(&k.light, &g_gl.light, sizeof k.light) == 0)
    return g_keptColours + k.offset;
  if (k.epoch != g_keptEpoch) {
    k.epoch = g_keptEpoch;
    k.offset = g_keptBytes;
    k.mesh = mesh->serial;
    memcpy(k.world, s.world, sizeof k.world);
    memcpy(k.diffuse, s.diffuse, sizeof k.diffuse);
    g_keptBytes += bytes;
    ++g_keptCount;
  }
  k.light = g_gl.light;
  uint8_t* colours = g_keptColours + k.offset;
  for (uint32_t v = 0; v < mesh->vertexCount; ++v)
    ShadeVertex(s, g_gl.light, mesh->points[v], colours + (size_t)v * 4);
  return colours;
}

const uint8_t* LitColours(const GlMesh* mesh, const PendingShade& s) {
  if (!LightDependsOnPlace(g_gl.light) || mesh->vertexCount > kKeptPieceBytes / 4)
    return MeshColours(mesh, s);
  return PieceColours(mesh, s);
}
}  // namespace

bool GlTextureOpaque(const GfxTexture* texture) {
  return DrawIsOrderFree(reinterpret_cast<const GlTexture*>(texture));
}

void FlushDrawBatch() {
  const int32_t count = g_pendingCount;
  if (count == 0) return;
  g_pendingCount = 0;
  g_pendingVertices = g_pendingIndices = 0;
  if (g_gl.context == nullptr) return;
  for (int32_t i = 0; i < count; ++i) g_drawOrder[i] = (int16_t)i;
  // Each run of order-free draws is sorted; the draw that ends it keeps its place.
  for (int32_t i = 0; i < count; ++i) {
    int32_t j = i;
    while (j < count && g_pending[j].orderFree) ++j;
    if (j - i > 1) SortByTexture(g_drawOrder + i, j - i);
    i = j;
  }
  // The vertices of each draw multiplied out, as the world program would: p * M with p a
  // row vector (x, y, z, 1).
  uint32_t vertices = 0, indices = 0;
  for (int32_t k = 0; k < count; ++k) {
    const PendingDraw& d = g_pending[g_drawOrder[k]];
    const GfxMatrix& m = g_pendingMatrices[g_drawOrder[k]];
    const PendingShade& shade = g_pendingShades[g_drawOrder[k]];
    const GlMesh* mesh = d.mesh;
    const uint32_t base = vertices;
    const uint8_t* lit = shade.lit ? LitColours(mesh, shade) : nullptr;
    for (uint32_t v = 0; v < mesh->vertexCount; ++v) {
      const GlMeshPoint& p = mesh->points[v];
      StreamVertex& out = g_streamVertices[vertices++];
      out.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
      out.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
      out.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
      out.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
      out.u = p.u;
      out.v = p.v;
      if (lit != nullptr) {
        memcpy(out.colour, lit + (size_t)v * 4, sizeof out.colour);
      } else {
        memset(out.colour, 255, sizeof out.colour);
      }
    }
    const uint32_t* source = mesh->indices + d.firstIndex;
    for (uint32_t i = 0; i < d.indexCount; ++i) g_streamIndices[indices++] = base + source[i];
  }
  BindVertexArray(g_gl.streamVao);
  // New stores each time, so that no draw still in the renderer's hands waits for them.
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)vertices * sizeof(StreamVertex), g_streamVertices,
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indices * sizeof(uint32_t), g_streamIndices,
               GL_STREAM_DRAW);
  uint32_t first = 0;
  for (int32_t k = 0; k < count;) {
    const GLuint texture = g_pending[g_drawOrder[k]].texture;
    const bool opaque = g_pending[g_drawOrder[k]].opaque;
    uint32_t runIndices = 0;
    while (k < count && g_pending[g_drawOrder[k]].texture == texture &&
           g_pending[g_drawOrder[k]].opaque == opaque)
      runIndices += g_pending[g_drawOrder[k++]].indexCount;
    UseWorldProgram(Identity(), opaque);
    UseSampler(0);
    BindTexture(texture);
    glDrawElements(GL_TRIANGLES, (GLsizei)runIndices, GL_UNSIGNED_INT,
                   (void*)((uintptr_t)first * sizeof(uint32_t)));
    first += runIndices;
  }
}

// Whether a mesh drawn with the current transforms lies wholly outside the view, so that
// drawing it could not touch a pixel: its bounding sphere, moved and scaled by the world
// matrix, is tested against the six planes of view * projection, with a margin of half a
// unit for the half-pixel shift and rounding. Anything not finite is drawn.
// How far the mesh reaches from its origin in the world: its radius times the largest
// stretch of the world matrix (infinite when the matrix is not finite).
static float WorldReach(const GlMesh* m) {
  const GfxMatrix& w = g_gl.world4;
  float scale = 0.0f;
  for (int r = 0; r < 3; ++r)
    scale =
        std::fmax(scale, std::sqrt(w.m[r][0] * w.m[r][0] + w.m[r][1] * w.m[r][1] + w.m[r][2] * w.m[r][2]));
  return m->radius * scale;
}

bool OutsideView(const GlMesh* m) {
  const GfxMatrix& w = g_gl.world4;
  if (w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f || w.m[3][3] != 1.0f) return false;
  const float reach = WorldReach(m) + 0.5f;
  if (!std::isfinite(reach)) return false;
  const GfxMatrix vp = Multiply(g_gl.view4, g_gl.projection4);
  const float centre[3] = {w.m[3][0], w.m[3][1], w.m[3][2]};  // where the mesh's origin goes
  // Row-vector clip = p * vp; each plane a x + b y + c z + d >= 0 from the columns:
  // w + x, w - x, w + y, w - y, z (depth from 0) and w - z.
  const float signs[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 0}, {2, -1}};
  for (const auto& plane : signs) {
    const int c = (int)plane[0];
    const float k = plane[1];
    float n[4];
    for (int r = 0; r < 4; ++r) n[r] = k == 0.0f ? vp.m[r][c] : vp.m[r][3] + k * vp.m[r][c];
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    const float distance = (n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] + n[3]) / length;
    if (!std::isfinite(distance)) return false;
    if (distance < -reach) return true;
  }
  return false;
}

void DropDrawBatch() {
  g_pendingCount = 0;
  g_pendingVertices = g_pendingIndices = 0;
}

int32_t BatchSubset(const GlMesh* m, const GlMeshRange& range) {
  if (!g_drawBatching || m->vertexCount > kStreamVertices || range.indexCount > kStreamIndices) return 0;
  if (g_pendingCount == kBatchDraws || g_pendingVertices + m->vertexCount > kStreamVertices ||
      g_pendingIndices + range.indexCount > kStreamIndices) {
    FlushDrawBatch();
  }
  const int32_t n = g_pendingCount++;
  g_pendingVertices += m->vertexCount;
  g_pendingIndices += range.indexCount;
  g_pendingMatrices[n] = WorldViewProjection();
  PendingShade& shade = g_pendingShades[n];
  shade.lit = g_gl.renderStates[kRsLighting] != 0;
  if (shade.lit) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) shade.world[r][c] = g_gl.world4.m[r][c];
    memcpy(shade.diffuse, g_gl.material.diffuse, sizeof shade.diffuse);
  }
  const bool opaque = TextureOpaque() && (!shade.lit || ToByte(shade.diffuse[3]) == 255);
  g_pending[n] = PendingDraw{
      m,      CurrentTextureId(),         range.firstIndex, range.indexCount, DrawIsOrderFree(g_gl.texture),
      opaque, WorldReach(m) > kLargeReach};
  return 1;
}

// The vertex array of the draw batch: positions already in clip space, texture
// coordinates and the colour.
int32_t CreateStreamBuffers() {
  glGenVertexArrays(1, &g_gl.streamVao);
  glGenBuffers(1, &g_gl.streamVbo);
  glGenBuffers(1, &g_gl.streamIbo);
  BindVertexArray(g_gl.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.streamVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gl.streamIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), (void*)offsetof(StreamVertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), (void*)offsetof(StreamVertex, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex),
                        (void*)offsetof(StreamVertex, colour));
  BindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace gl

void GlSetDrawBatching(bool on) {
  gl::FlushDrawBatch();
  gl::g_drawBatching = on;
}
