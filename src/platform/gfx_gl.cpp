// The OpenGL 3.3 core graphics device.
//
// [SECTION] state       one device at a time; its GL objects and the shadowed states
// [SECTION] shaders     the world program (matrices) and the screen program (pixels)
// [SECTION] targets     the offscreen back buffer and its letterboxed presentation
// [SECTION] device      interface, device creation, reset, release
// [SECTION] drawing     buffers, states, transforms, clear, strips, textures, meshes
// [SECTION] mesh batch  mesh subsets placed on the processor and drawn together
// [SECTION] text        fonts from glyph atlases, drawn in batches
//
// How the fixed-function stage the engine configures is reproduced (fragment shader):
// - colour = texture colour x diffuse colour (the stage's default modulate). Screen
//   vertices carry their diffuse colour; world strips and meshes have none and lighting
//   is off, so their diffuse is opaque white and the colour is the texture's. Materials
//   are kept but do not shade, since they only act when lighting is on.
// - alpha = the texture stage's alpha operation on its two arguments (texture, diffuse);
//   the engine asks for texture alpha x diffuse alpha.
// - the alpha test compares alpha in 0..255 with the reference by the asked function.
// - blending uses the source and destination factors as set; the source factor stays
//   one, so colour is not multiplied by alpha: colour-keyed texels are black with alpha 0
//   and add nothing.
// - no texture set samples as opaque white.
// The back buffer has no alpha of its own: it is cleared to alpha 1 and draws never
// write alpha, so destination-alpha factors see 1.
#include "platform/gfx_gl.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/font_atlas.h"

namespace {

// ============================================================================ [SECTION] state

constexpr int32_t kWorldStride = 20;
constexpr int32_t kScreenStride = 28;
constexpr int32_t kMeshStride = (int32_t)sizeof(MeshVertex);
constexpr int32_t kRenderStateCount = 256;
constexpr int32_t kStageStateCount = 33;
constexpr int32_t kMaxStages = 8;
constexpr uint32_t kImmediatePresent = 0x80000000;
constexpr int32_t kTextBatchGlyphs = 512;  // glyphs per draw call of a text
constexpr int32_t kMeshBatchDraws = 1024;         // mesh subsets drawn together at most
constexpr uint32_t kStreamVertices = 1u << 17;     // placed vertices a batch holds at most
constexpr uint32_t kStreamIndices = 1u << 18;      // and their indices

// Render states the device honours (values as the engine passes them).
constexpr int32_t kRsZEnable = 7, kRsZWriteEnable = 14, kRsZFunc = 23;
constexpr uint32_t kCullClockwise = 2, kCullCounterClockwise = 3;  // 1 (none) and others: no culling

struct GlVertexBuffer {
  uint32_t bytes;
  int32_t fvf;
  uint8_t* staging;      // what Lock hands out; Unlock uploads the locked part
  uint32_t lockedBytes;  // of the open lock
  GLuint vbo, vao;
  int64_t generation;    // of the context that made the GL objects
};

struct GlTexture {
  GLuint id;
  int32_t width, height;
  bool opaque;  // every texel's alpha is 255, so every mip level's is too
  int64_t generation;
};

struct GlMeshRange {
  uint32_t firstIndex, indexCount;
};

// A mesh vertex as the batch reads it on the processor.
struct GlMeshPoint {
  float x, y, z, u, v;
};

struct GlMesh {
  GLuint vao, vbo, ibo;
  uint32_t subsetCount;
  GlMeshRange* ranges;  // allocated at creation
  // Copies of the vertices and indices for the batch (allocated at creation).
  GlMeshPoint* points;
  uint32_t* indices;
  uint32_t vertexCount, indexCount;
  float radius;  // of a sphere about the mesh's origin holding every vertex
  int64_t generation;
};

struct GlFont {
  FontAtlas atlas;
  GLuint texture;
  int64_t generation;
};

struct GlProgram {
  GLuint id;
  GLint matrix, halfPixel, viewSize, pixelOffset;
  GLint alphaTest, alphaFunc, alphaRef, alphaStage;
  // The values last given to the uniforms (once known is set), so that a draw sends only
  // those that changed.
  bool known;
  float matrixValue[16], halfPixelValue[2], viewSizeValue[2], pixelOffsetValue, alphaRefValue;
  GLint alphaTestValue, alphaFuncValue, alphaStageValue[3];
};

// Vertices of the text batches: the layout of screen vertices.
struct TextVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// The one device. Cleared when it is released; the generation tells resources made under
// an earlier context not to touch GL when they are released late.
struct GlDevice {
  int32_t interfaceCreated;
  SDL_Window* window;
  SDL_GLContext context;
  int64_t generation;

  int32_t width, height;  // the back buffer
  int32_t samples;        // 0, or the multisample count in use
  GLuint sceneFbo, sceneColour, sceneDepth;  // multisampled target (samples > 0)
  GLuint backFbo, backColour, backDepth;     // the back buffer proper
  GLuint drawFbo;                            // where frames are drawn: one of the two

  GlProgram world, screen;
  GLuint streamVao, streamVbo, streamIbo;  // the mesh batch's vertices, in clip space
  GLuint whiteTexture;
  GLuint textVao, textVbo, textIbo;

  uint32_t renderStates[kRenderStateCount];
  uint32_t stageStates[kStageStateCount];
  int32_t stateDirty;  // fixed-function GL state must be applied before the next draw
  GfxMatrix world4, view4, projection4;
  GfxMaterial material;
  GlTexture* texture;
};

GlDevice g_gl;
int64_t g_generation = 0;  // raised by every device release; never cleared

FontQuad g_textQuads[kTextBatchGlyphs];
TextVertex g_textVertices[kTextBatchGlyphs * 4];

GfxMatrix Identity() {
  GfxMatrix m;
  memset(&m, 0, sizeof m);
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// Row-vector product: p * (a * b) = (p * a) * b.
GfxMatrix Multiply(const GfxMatrix& a, const GfxMatrix& b) {
  GfxMatrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  }
  return r;
}

bool Live(int64_t generation) { return g_gl.context != nullptr && generation == g_gl.generation; }

// What is bound now: the program in use, the texture on unit 0 (the only unit the device
// uses) and the vertex array, as this file last set them. A draw that needs what is
// already bound makes no call; with the software renderer every state call of a draw
// costs. Every binding and every deletion of a bound object in this file goes through
// these, and a new or released context forgets them all.
constexpr GLuint kUnknownBinding = 0xFFFFFFFFu;
struct GlBound {
  GLuint program, texture, vao;
};
GlBound g_bound = {kUnknownBinding, kUnknownBinding, kUnknownBinding};

void ForgetBindings() { g_bound = {kUnknownBinding, kUnknownBinding, kUnknownBinding}; }

void UseProgram(GLuint id) {
  if (g_bound.program == id) return;
  glUseProgram(id);
  g_bound.program = id;
}

void BindTexture(GLuint id) {
  if (g_bound.texture == id) return;
  glBindTexture(GL_TEXTURE_2D, id);
  g_bound.texture = id;
}

void BindVertexArray(GLuint id) {
  if (g_bound.vao == id) return;
  glBindVertexArray(id);
  g_bound.vao = id;
}

// Deleting a bound texture or vertex array leaves 0 bound; a deleted program stays in
// use until another one is.
void DeleteTexture(GLuint id) {
  glDeleteTextures(1, &id);
  if (g_bound.texture == id) g_bound.texture = 0;
}

void DeleteVertexArray(GLuint id) {
  glDeleteVertexArrays(1, &id);
  if (g_bound.vao == id) g_bound.vao = 0;
}

void DeleteProgram(GLuint id) {
  glDeleteProgram(id);
  if (g_bound.program == id) g_bound.program = kUnknownBinding;
}

// Uniforms of the program in use, sent only when their value changed.
void SetUniform1i(GLint location, GLint* shadow, GLint value, bool known) {
  if (known && *shadow == value) return;
  glUniform1i(location, value);
  *shadow = value;
}

void SetUniform1f(GLint location, float* shadow, float value, bool known) {
  if (known && memcmp(shadow, &value, sizeof value) == 0) return;
  glUniform1f(location, value);
  *shadow = value;
}

void SetUniform2f(GLint location, float (&shadow)[2], float x, float y, bool known) {
  const float value[2] = {x, y};
  if (known && memcmp(shadow, value, sizeof value) == 0) return;
  glUniform2f(location, x, y);
  memcpy(shadow, value, sizeof value);
}

void SetUniform3i(GLint location, GLint (&shadow)[3], GLint x, GLint y, GLint z, bool known) {
  const GLint value[3] = {x, y, z};
  if (known && memcmp(shadow, value, sizeof value) == 0) return;
  glUniform3i(location, x, y, z);
  memcpy(shadow, value, sizeof value);
}

void SetUniformMatrix(GLint location, float (&shadow)[16], const float* value, bool known) {
  if (known && memcmp(shadow, value, sizeof shadow) == 0) return;
  glUniformMatrix4fv(location, 1, GL_FALSE, value);
  memcpy(shadow, value, sizeof shadow);
}

// The alpha test and stage uniforms of a program in use.
void SetAlphaValues(GlProgram* p, GLint test, GLint func, float ref, GLint op, GLint arg1, GLint arg2) {
  SetUniform1i(p->alphaTest, &p->alphaTestValue, test, p->known);
  SetUniform1i(p->alphaFunc, &p->alphaFuncValue, func, p->known);
  SetUniform1f(p->alphaRef, &p->alphaRefValue, ref, p->known);
  SetUniform3i(p->alphaStage, p->alphaStageValue, op, arg1, arg2, p->known);
}

void SetDefaultStates() {
  memset(g_gl.renderStates, 0, sizeof g_gl.renderStates);
  memset(g_gl.stageStates, 0, sizeof g_gl.stageStates);
  g_gl.renderStates[kRsZEnable] = 1;
  g_gl.renderStates[kRsZWriteEnable] = 1;
  g_gl.renderStates[kRsZFunc] = 4;  // less or equal
  g_gl.renderStates[kRsCullMode] = kCullCounterClockwise;
  g_gl.renderStates[kRsLighting] = 1;
  g_gl.renderStates[kRsAlphaFunc] = 8;  // always
  g_gl.renderStates[kRsSrcBlend] = 2;   // one
  g_gl.renderStates[kRsDestBlend] = 1;  // zero
  g_gl.stageStates[kTssAlphaOp] = 2;    // first argument
  g_gl.stageStates[kTssAlphaArg1] = 2;  // texture
  g_gl.stageStates[kTssAlphaArg2] = 1;  // current (the diffuse colour on stage 0)
  g_gl.world4 = g_gl.view4 = g_gl.projection4 = Identity();
  g_gl.texture = nullptr;
  g_gl.stateDirty = 1;
}

// ============================================================================ [SECTION] shaders

const char* kWorldVertexShader = R"(#version 330 core
// Strips and meshes give x, y, z (w reads 1); the mesh batch gives its vertices already
// multiplied out, x, y, z and w in clip space, and draws with the identity.
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
// world * view * projection as row-vector matrices. Uploaded row by row into a
// column-major mat4 it arrives transposed, so M * p here is p * M there.
uniform mat4 uMatrix;
// Pixel centres sit on whole coordinates for the engine and half-way for GL: half a pixel
// right and down, in clip units per w.
uniform vec2 uHalfPixel;
// Frames are drawn with the top row first in memory (y flipped), so GL's fill rule for
// edges through pixel centres is the engine's top-left rule.
out vec2 vUv;
out vec4 vColour;
void main() {
  vec4 clip = uMatrix * aPosition;
  clip.y = -clip.y;
  clip.xy += uHalfPixel * clip.w;
  clip.z = 2.0 * clip.z - clip.w;  // depth 0..1 to GL's -1..1
  gl_Position = clip;
  vUv = aUv;
  vColour = aColour;
}
)";

const char* kScreenVertexShader = R"(#version 330 core
// x, y in pixels from the top-left, z, rhw. rhw is 1 for all the engine draws and would
// only weight the interpolation, which flat quads do not need, so it is not used.
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewSize;
uniform float uPixelOffset;  // 0.5 for the engine's quads, 0 for pixel-exact text
out vec2 vUv;
out vec4 vColour;
void main() {
  vec2 p = aPosition.xy + vec2(uPixelOffset);
  // The top row first, like the world program.
  gl_Position = vec4(p.x / uViewSize.x * 2.0 - 1.0, p.y / uViewSize.y * 2.0 - 1.0,
                     2.0 * aPosition.z - 1.0, 1.0);
  vUv = aUv;
  vColour = aColour;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uAlphaTest;
uniform int uAlphaFunc;   // 1 never .. 8 always
uniform float uAlphaRef;  // 0..255
uniform ivec3 uAlphaStage;  // operation, argument 1, argument 2
out vec4 fragColour;
float Argument(int a, float tex, float diffuse) {
  float v = (a & 15) == 2 ? tex : diffuse;
  return (a & 16) != 0 ? 1.0 - v : v;
}
void main() {
  vec4 t = texture(uTexture, vUv);
  float a1 = Argument(uAlphaStage.y, t.a, vColour.a);
  float a2 = Argument(uAlphaStage.z, t.a, vColour.a);
  float a;
  switch (uAlphaStage.x) {
    case 2: a = a1; break;
    case 3: a = a2; break;
    case 5: a = min(a1 * a2 * 2.0, 1.0); break;
    case 6: a = min(a1 * a2 * 4.0, 1.0); break;
    case 7: a = min(a1 + a2, 1.0); break;
    case 10: a = max(a1 - a2, 0.0); break;
    case 1: a = vColour.a; break;
    default: a = a1 * a2; break;
  }
  if (uAlphaTest != 0) {
    float q = floor(a * 255.0 + 0.5);
    bool pass;
    switch (uAlphaFunc) {
      case 1: pass = false; break;
      case 2: pass = q < uAlphaRef; break;
      case 3: pass = q == uAlphaRef; break;
      case 4: pass = q <= uAlphaRef; break;
      case 5: pass = q > uAlphaRef; break;
      case 6: pass = q != uAlphaRef; break;
      case 7: pass = q >= uAlphaRef; break;
      default: pass = true; break;
    }
    if (!pass) discard;
  }
  fragColour = vec4(t.rgb * vColour.rgb, a);
}
)";

GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    fprintf(stderr, "gl: shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

int32_t BuildProgram(const char* vertexSource, GlProgram* program) {
  memset(program, 0, sizeof *program);
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(id);
    return 0;
  }
  program->id = id;
  program->matrix = glGetUniformLocation(id, "uMatrix");
  program->halfPixel = glGetUniformLocation(id, "uHalfPixel");
  program->viewSize = glGetUniformLocation(id, "uViewSize");
  program->pixelOffset = glGetUniformLocation(id, "uPixelOffset");
  program->alphaTest = glGetUniformLocation(id, "uAlphaTest");
  program->alphaFunc = glGetUniformLocation(id, "uAlphaFunc");
  program->alphaRef = glGetUniformLocation(id, "uAlphaRef");
  program->alphaStage = glGetUniformLocation(id, "uAlphaStage");
  UseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
  return 1;
}

// The fixed-function GL state that follows the render states.
GLenum BlendFactor(uint32_t d3d) {
  switch (d3d) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum CompareFunc(uint32_t d3d) {
  switch (d3d) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

void ApplyFixedState() {
  const uint32_t* rs = g_gl.renderStates;
  // The engine's counter-clockwise culling drops faces that wind counter-clockwise as seen
  // on screen. GL judges winding as if its window y ran upwards, but frames are drawn top
  // row first, so what looks clockwise on screen is counter-clockwise to GL.
  uint32_t cull = rs[kRsCullMode];
  if (cull == kCullClockwise || cull == kCullCounterClockwise) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(cull == kCullCounterClockwise ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  if (rs[kRsAlphaBlendEnable]) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(rs[kRsSrcBlend]), BlendFactor(rs[kRsDestBlend]));
  } else {
    glDisable(GL_BLEND);
  }
  if (rs[kRsZEnable]) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareFunc(rs[kRsZFunc]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rs[kRsZWriteEnable] ? GL_TRUE : GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  g_gl.stateDirty = 0;
}

void SetAlphaUniforms(GlProgram* p) {
  const uint32_t* rs = g_gl.renderStates;
  SetAlphaValues(p, rs[kRsAlphaTestEnable] ? 1 : 0, (GLint)rs[kRsAlphaFunc], (float)(rs[kRsAlphaRef] & 0xFF),
                 (GLint)g_gl.stageStates[kTssAlphaOp], (GLint)g_gl.stageStates[kTssAlphaArg1],
                 (GLint)g_gl.stageStates[kTssAlphaArg2]);
}

GfxMatrix WorldViewProjection() { return Multiply(Multiply(g_gl.world4, g_gl.view4), g_gl.projection4); }

// The world program with this world * view * projection.
void UseWorldProgram(const GfxMatrix& m) {
  if (g_gl.stateDirty) ApplyFixedState();
  GlProgram* p = &g_gl.world;
  UseProgram(p->id);
  SetUniformMatrix(p->matrix, p->matrixValue, &m.m[0][0], p->known);
  SetUniform2f(p->halfPixel, p->halfPixelValue, 1.0f / (float)g_gl.width, 1.0f / (float)g_gl.height, p->known);
  SetAlphaUniforms(p);
  p->known = true;
}

void UseScreenProgram(float pixelOffset) {
  if (g_gl.stateDirty) ApplyFixedState();
  GlProgram* p = &g_gl.screen;
  UseProgram(p->id);
  SetUniform2f(p->viewSize, p->viewSizeValue, (float)g_gl.width, (float)g_gl.height, p->known);
  SetUniform1f(p->pixelOffset, &p->pixelOffsetValue, pixelOffset, p->known);
  SetAlphaUniforms(p);
  p->known = true;
}

GLuint CurrentTextureId() { return g_gl.texture != nullptr ? g_gl.texture->id : g_gl.whiteTexture; }

void BindCurrentTexture() { BindTexture(CurrentTextureId()); }

// ============================================================================ [SECTION] mesh batch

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
// other one of two. Every other draw keeps its place.
struct PendingDraw {
  const GlMesh* mesh;
  GLuint texture;
  uint32_t firstIndex, indexCount;
  bool orderFree;
};
PendingDraw g_pending[kMeshBatchDraws];
GfxMatrix g_pendingMatrices[kMeshBatchDraws];  // world * view * projection of each draw
int32_t g_pendingCount = 0;
bool g_meshBatching = true;  // set by tests and benchmarks only
uint32_t g_pendingVertices = 0, g_pendingIndices = 0;  // of the stream the waiting draws need

// The stream: clip-space positions and texture coordinates, and indices into them.
struct StreamVertex {
  float x, y, z, w, u, v;
};
StreamVertex g_streamVertices[kStreamVertices];
uint32_t g_streamIndices[kStreamIndices];
int16_t g_drawOrder[kMeshBatchDraws], g_drawOrderScratch[kMeshBatchDraws];

// The alpha the fragment program gives a mesh pixel whose texel has alpha `texel` (the
// diffuse alpha of a mesh is 1), as the stage states say.
float StageAlpha(float texel) {
  auto argument = [texel](uint32_t a) {
    float v = (a & 15) == 2 ? texel : 1.0f;
    return (a & 16) != 0 ? 1.0f - v : v;
  };
  const uint32_t* ts = g_gl.stageStates;
  const float a1 = argument(ts[kTssAlphaArg1]), a2 = argument(ts[kTssAlphaArg2]);
  switch (ts[kTssAlphaOp]) {
    case 2: return a1;
    case 3: return a2;
    case 5: return std::fmin(a1 * a2 * 2.0f, 1.0f);
    case 6: return std::fmin(a1 * a2 * 4.0f, 1.0f);
    case 7: return std::fmin(a1 + a2, 1.0f);
    case 10: return std::fmax(a1 - a2, 0.0f);
    case 1: return 1.0f;
    default: return a1 * a2;
  }
}

// Whether the alpha test keeps a pixel of this alpha.
bool AlphaTestKeeps(float alpha) {
  const uint32_t* rs = g_gl.renderStates;
  if (!rs[kRsAlphaTestEnable]) return true;
  const float q = std::floor(alpha * 255.0f + 0.5f), ref = (float)(rs[kRsAlphaRef] & 0xFF);
  switch (rs[kRsAlphaFunc]) {
    case 1: return false;
    case 2: return q < ref;
    case 3: return q == ref;
    case 4: return q <= ref;
    case 5: return q > ref;
    case 6: return q != ref;
    case 7: return q >= ref;
    default: return true;
  }
}

// Whether a pixel of a texel with this alpha is either dropped or drawn over what was there
// (a texture with any other alpha, or a colour key, gives pixels between once filtered).
bool PixelReplacesOrDrops(float texel) {
  const float alpha = StageAlpha(texel);
  if (!AlphaTestKeeps(alpha)) return true;
  const uint32_t* rs = g_gl.renderStates;
  if (!rs[kRsAlphaBlendEnable]) return true;
  const uint32_t src = rs[kRsSrcBlend], dst = rs[kRsDestBlend];
  return alpha == 1.0f && (src == 2 || src == 5) && (dst == 1 || dst == 6);
}

// Whether a mesh draw with this texture and the current states may change places with
// its neighbours of the same kind (see above).
bool DrawIsOrderFree(const GlTexture* texture) {
  const uint32_t* rs = g_gl.renderStates;
  if (!rs[kRsZEnable] || !rs[kRsZWriteEnable] || (rs[kRsZFunc] != 2 && rs[kRsZFunc] != 4)) return false;
  return (texture == nullptr || texture->opaque) && PixelReplacesOrDrops(1.0f);
}

// Sorts draw numbers by their texture, keeping the order of draws of one texture
// (bottom-up merge through the scratch table).
void SortByTexture(int16_t* order, int32_t n) {
  int16_t* from = order;
  int16_t* to = g_drawOrderScratch;
  for (int32_t width = 1; width < n; width *= 2) {
    for (int32_t lo = 0; lo < n; lo += 2 * width) {
      const int32_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int32_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi)
        to[k++] = g_pending[from[b]].texture < g_pending[from[a]].texture ? from[b++] : from[a++];
      while (a < mid) to[k++] = from[a++];
      while (b < hi) to[k++] = from[b++];
    }
    int16_t* t = from;
    from = to;
    to = t;
  }
  if (from != order) memcpy(order, from, (size_t)n * sizeof(int16_t));
}

void FlushMeshBatch() {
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
    const GlMesh* mesh = d.mesh;
    const uint32_t base = vertices;
    for (uint32_t v = 0; v < mesh->vertexCount; ++v) {
      const GlMeshPoint& p = mesh->points[v];
      StreamVertex& out = g_streamVertices[vertices++];
      out.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
      out.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
      out.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
      out.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
      out.u = p.u;
      out.v = p.v;
    }
    const uint32_t* source = mesh->indices + d.firstIndex;
    for (uint32_t i = 0; i < d.indexCount; ++i) g_streamIndices[indices++] = base + source[i];
  }
  UseWorldProgram(Identity());
  BindVertexArray(g_gl.streamVao);
  // New stores each time, so that no draw still in the renderer's hands waits for them.
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)vertices * sizeof(StreamVertex), g_streamVertices, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indices * sizeof(uint32_t), g_streamIndices, GL_STREAM_DRAW);
  uint32_t first = 0;
  for (int32_t k = 0; k < count;) {
    const GLuint texture = g_pending[g_drawOrder[k]].texture;
    uint32_t runIndices = 0;
    while (k < count && g_pending[g_drawOrder[k]].texture == texture) runIndices += g_pending[g_drawOrder[k++]].indexCount;
    BindTexture(texture);
    glDrawElements(GL_TRIANGLES, (GLsizei)runIndices, GL_UNSIGNED_INT, (void*)((uintptr_t)first * sizeof(uint32_t)));
    first += runIndices;
  }
}

// Whether a mesh drawn with the current transforms lies wholly outside the view, so that
// drawing it could not touch a pixel: its bounding sphere, moved and scaled by the world
// matrix, is tested against the six planes of view * projection, with a margin of half a
// unit for the half-pixel shift and rounding. Anything not finite is drawn.
bool OutsideView(const GlMesh* m) {
  const GfxMatrix& w = g_gl.world4;
  if (w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f || w.m[3][3] != 1.0f) return false;
  float scale = 0.0f;
  for (int r = 0; r < 3; ++r)
    scale = std::fmax(scale, std::sqrt(w.m[r][0] * w.m[r][0] + w.m[r][1] * w.m[r][1] + w.m[r][2] * w.m[r][2]));
  const float reach = m->radius * scale + 0.5f;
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

// ============================================================================ [SECTION] targets

void DeleteTargets() {
  GLuint fbos[] = {g_gl.sceneFbo, g_gl.backFbo};
  GLuint rbs[] = {g_gl.sceneColour, g_gl.sceneDepth, g_gl.backColour, g_gl.backDepth};
  for (GLuint f : fbos) {
    if (f) glDeleteFramebuffers(1, &f);
  }
  for (GLuint r : rbs) {
    if (r) glDeleteRenderbuffers(1, &r);
  }
  g_gl.sceneFbo = g_gl.sceneColour = g_gl.sceneDepth = 0;
  g_gl.backFbo = g_gl.backColour = g_gl.backDepth = g_gl.drawFbo = 0;
}

int32_t MakeTarget(int32_t width, int32_t height, int32_t samples, GLuint* fbo, GLuint* colour, GLuint* depth) {
  glGenFramebuffers(1, fbo);
  glGenRenderbuffers(1, colour);
  glGenRenderbuffers(1, depth);
  glBindRenderbuffer(GL_RENDERBUFFER, *colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, *depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  return complete && glGetError() == GL_NO_ERROR;
}

// The back buffer, and in front of it a multisampled target when samples are asked for;
// when the driver refuses the samples, frames go straight to the back buffer.
int32_t CreateTargets(int32_t width, int32_t height, int32_t samples) {
  DeleteTargets();
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!MakeTarget(width, height, 0, &g_gl.backFbo, &g_gl.backColour, &g_gl.backDepth)) {
    DeleteTargets();
    return 0;
  }
  g_gl.samples = 0;
  g_gl.drawFbo = g_gl.backFbo;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (samples > 1 && samples <= maxSamples) {
    if (MakeTarget(width, height, samples, &g_gl.sceneFbo, &g_gl.sceneColour, &g_gl.sceneDepth)) {
      g_gl.samples = samples;
      g_gl.drawFbo = g_gl.sceneFbo;
    } else {
      GLuint rbs[] = {g_gl.sceneColour, g_gl.sceneDepth};
      for (GLuint r : rbs) {
        if (r) glDeleteRenderbuffers(1, &r);
      }
      if (g_gl.sceneFbo) glDeleteFramebuffers(1, &g_gl.sceneFbo);
      g_gl.sceneFbo = g_gl.sceneColour = g_gl.sceneDepth = 0;
      while (glGetError() != GL_NO_ERROR) {
      }
    }
  }
  g_gl.width = width;
  g_gl.height = height;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g_gl.stateDirty = 1;
  return 1;
}

// Multisampled frames are resolved into the back buffer before they are read or shown.
void Resolve() {
  if (g_gl.samples == 0) return;
  // A text's clipping rectangle may still be set; the blit must copy the whole frame.
  glDisable(GL_SCISSOR_TEST);
  g_gl.stateDirty = 1;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g_gl.backFbo);
  glBlitFramebuffer(0, 0, g_gl.width, g_gl.height, 0, 0, g_gl.width, g_gl.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
}

// The back buffer, scaled to fit the window's drawable with its aspect kept, centred,
// black bars around; turned upright on the way, since its top row comes first.
void ShowBackBuffer() {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(g_gl.window, &dw, &dh);
  if (dw < 1 || dh < 1) return;
  int32_t x = 0, y = 0, w = dw, h = dh;
  if ((int64_t)dw * g_gl.height > (int64_t)dh * g_gl.width) {
    w = (int32_t)((int64_t)g_gl.width * dh / g_gl.height);
    x = (dw - w) / 2;
  } else {
    h = (int32_t)((int64_t)g_gl.height * dw / g_gl.width);
    y = (dh - h) / 2;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.backFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, dw, dh);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  bool same = w == g_gl.width && h == g_gl.height;
  glBlitFramebuffer(0, 0, g_gl.width, g_gl.height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.width, g_gl.height);
  g_gl.stateDirty = 1;
}

// ============================================================================ [SECTION] device

int32_t CreateInterface(uint32_t sdkVersion) {
  if (sdkVersion != kGfxSdkVersion || SDL_WasInit(SDL_INIT_VIDEO) == 0) return kGfxFail;
  g_gl.interfaceCreated = 1;
  return kGfxOk;
}

int32_t DesktopFormat() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) == 16) return 23;  // R5G6B5
  return 22;  // X8R8G8B8
}

// Every GL 3.3 driver multisamples colour targets up to 4 samples; with a device in place
// ask it directly.
int32_t CheckMultiSample(int32_t, int32_t, int32_t samples) {
  if (!g_gl.interfaceCreated || samples < 0) return kGfxFail;
  GLint maxSamples = 4;
  if (g_gl.context != nullptr) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  return samples <= maxSamples ? kGfxOk : kGfxFail;
}

void DeleteDeviceObjects() {
  DeleteTargets();
  if (g_gl.world.id) DeleteProgram(g_gl.world.id);
  if (g_gl.screen.id) DeleteProgram(g_gl.screen.id);
  if (g_gl.streamVao) DeleteVertexArray(g_gl.streamVao);
  if (g_gl.streamVbo) glDeleteBuffers(1, &g_gl.streamVbo);
  if (g_gl.streamIbo) glDeleteBuffers(1, &g_gl.streamIbo);
  if (g_gl.whiteTexture) DeleteTexture(g_gl.whiteTexture);
  if (g_gl.textVao) DeleteVertexArray(g_gl.textVao);
  if (g_gl.textVbo) glDeleteBuffers(1, &g_gl.textVbo);
  if (g_gl.textIbo) glDeleteBuffers(1, &g_gl.textIbo);
  g_gl.world.id = g_gl.screen.id = 0;
  g_gl.streamVao = g_gl.streamVbo = g_gl.streamIbo = 0;
  g_gl.whiteTexture = g_gl.textVao = g_gl.textVbo = g_gl.textIbo = 0;
}

// The screen-vertex layout on the buffer bound to GL_ARRAY_BUFFER, for the bound VAO.
void ScreenVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kScreenStride, (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kScreenStride, (void*)20);
  glEnableVertexAttribArray(2);
  // ARGB in a little-endian word is the byte order B, G, R, A.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kScreenStride, (void*)16);
}

int32_t CreateTextBuffers() {
  static uint16_t indices[kTextBatchGlyphs * 6];  // filled once per device
  for (int32_t i = 0; i < kTextBatchGlyphs; ++i) {
    uint16_t b = (uint16_t)(i * 4);
    uint16_t quad[6] = {b, (uint16_t)(b + 1), (uint16_t)(b + 2), (uint16_t)(b + 2), (uint16_t)(b + 1), (uint16_t)(b + 3)};
    memcpy(&indices[i * 6], quad, sizeof quad);
  }
  glGenVertexArrays(1, &g_gl.textVao);
  glGenBuffers(1, &g_gl.textVbo);
  glGenBuffers(1, &g_gl.textIbo);
  BindVertexArray(g_gl.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.textVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof g_textVertices, nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gl.textIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
  ScreenVertexLayout();
  BindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

// The vertex array of the mesh batch: positions already in clip space, texture
// coordinates; the colour stays the constant white.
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
  BindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

int32_t CreateDeviceObjects(const GfxPresentParams* params) {
  if (epoxy_gl_version() < 33) return 0;
  if (!BuildProgram(kWorldVertexShader, &g_gl.world) || !BuildProgram(kScreenVertexShader, &g_gl.screen)) return 0;
  if (!CreateStreamBuffers()) return 0;
  const uint8_t white[4] = {255, 255, 255, 255};
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &g_gl.whiteTexture);
  BindTexture(g_gl.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (!CreateTextBuffers()) return 0;
  // Vertices without a colour of their own (world strips, meshes) read opaque white.
  glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  int32_t samples = params->multiSampleType >= 2 ? params->multiSampleType : 0;
  return CreateTargets(params->backBufferWidth, params->backBufferHeight, samples);
}

int32_t CreateDevice(void* window, int32_t, GfxPresentParams* params) {
  if (!g_gl.interfaceCreated || window == nullptr || params == nullptr || g_gl.context != nullptr) return kGfxFail;
  if (params->backBufferWidth < 1 || params->backBufferHeight < 1) return kGfxFail;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* w = (SDL_Window*)window;
  SDL_GLContext context = SDL_GL_CreateContext(w);
  if (context == nullptr) return kGfxFail;
  if (SDL_GL_MakeCurrent(w, context) != 0) {
    SDL_GL_DeleteContext(context);
    return kGfxFail;
  }
  g_gl.window = w;
  g_gl.context = context;
  g_gl.generation = ++g_generation;
  ForgetBindings();
  if (!CreateDeviceObjects(params)) {
    DeleteDeviceObjects();
    SDL_GL_DeleteContext(context);
    g_gl.context = nullptr;
    g_gl.window = nullptr;
    return kGfxFail;
  }
  SDL_GL_SetSwapInterval(params->presentationInterval == kImmediatePresent ? 0 : 1);
  SetDefaultStates();
  return kGfxOk;
}

// A GL context is never lost.
int32_t TestCooperativeLevel() { return g_gl.context != nullptr ? kGfxOk : kGfxFail; }

int32_t Reset(GfxPresentParams* params) {
  if (g_gl.context == nullptr || params == nullptr) return kGfxFail;
  FlushMeshBatch();
  if (params->backBufferWidth < 1 || params->backBufferHeight < 1) return kGfxFail;
  int32_t samples = params->multiSampleType >= 2 ? params->multiSampleType : 0;
  if (!CreateTargets(params->backBufferWidth, params->backBufferHeight, samples)) return kGfxFail;
  SDL_GL_SetSwapInterval(params->presentationInterval == kImmediatePresent ? 0 : 1);
  return kGfxOk;
}

void ReleaseDevice() {
  g_pendingCount = 0;  // what was not presented is not drawn
  g_pendingVertices = g_pendingIndices = 0;
  if (g_gl.context == nullptr) return;
  DeleteDeviceObjects();
  SDL_GL_MakeCurrent(g_gl.window, nullptr);
  SDL_GL_DeleteContext(g_gl.context);
  int32_t interfaceCreated = g_gl.interfaceCreated;
  memset(&g_gl, 0, sizeof g_gl);
  g_gl.interfaceCreated = interfaceCreated;
  ForgetBindings();
}

void ReleaseInterface() { g_gl.interfaceCreated = 0; }

// ============================================================================ [SECTION] drawing

GfxVertexBuffer* CreateVertexBuffer(uint32_t bytes, int32_t fvf) {
  if (g_gl.context == nullptr || bytes == 0) return nullptr;
  if (fvf != kFvfWorldVertex && fvf != kFvfScreenVertex) return nullptr;
  GlVertexBuffer* b = (GlVertexBuffer*)calloc(1, sizeof(GlVertexBuffer));
  uint8_t* staging = (uint8_t*)calloc(bytes, 1);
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
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kWorldStride, (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kWorldStride, (void*)12);
  } else {
    ScreenVertexLayout();
  }
  BindVertexArray(0);
  return (GfxVertexBuffer*)b;
}

void* Lock(GfxVertexBuffer* handle, uint32_t bytes) {
  GlVertexBuffer* b = (GlVertexBuffer*)handle;
  if (b == nullptr || bytes > b->bytes) return nullptr;
  b->lockedBytes = bytes == 0 ? b->bytes : bytes;  // 0 locks the whole buffer
  return b->staging;
}

void Unlock(GfxVertexBuffer* handle) {
  GlVertexBuffer* b = (GlVertexBuffer*)handle;
  if (b == nullptr || b->lockedBytes == 0) return;
  if (Live(b->generation)) {
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, b->lockedBytes, b->staging);
  }
  b->lockedBytes = 0;
}

void ReleaseVertexBuffer(GfxVertexBuffer* handle) {
  GlVertexBuffer* b = (GlVertexBuffer*)handle;
  if (b == nullptr) return;
  if (Live(b->generation)) {
    DeleteVertexArray(b->vao);
    glDeleteBuffers(1, &b->vbo);
  }
  free(b->staging);
  free(b);
}

int32_t SetRenderState(int32_t state, uint32_t value) {
  if (g_gl.context == nullptr || state < 0 || state >= kRenderStateCount) return kGfxFail;
  FlushMeshBatch();
  g_gl.renderStates[state] = value;
  g_gl.stateDirty = 1;
  return kGfxOk;
}

// Only stage 0 takes part in drawing; the states of the other stages are accepted.
int32_t SetTextureStageState(int32_t stage, int32_t state, uint32_t value) {
  if (g_gl.context == nullptr || stage < 0 || stage >= kMaxStages || state < 0 || state >= kStageStateCount) {
    return kGfxFail;
  }
  FlushMeshBatch();
  if (stage == 0) g_gl.stageStates[state] = value;
  return kGfxOk;
}

GfxMatrix* TransformSlot(int32_t kind) {
  switch (kind) {
    case kTransformWorld: return &g_gl.world4;
    case kTransformView: return &g_gl.view4;
    case kTransformProjection: return &g_gl.projection4;
    default: return nullptr;
  }
}

int32_t SetTransform(int32_t kind, const GfxMatrix* matrix) {
  GfxMatrix* slot = TransformSlot(kind);
  if (g_gl.context == nullptr || slot == nullptr || matrix == nullptr) return kGfxFail;
  *slot = *matrix;
  return kGfxOk;
}

void GetTransform(int32_t kind, GfxMatrix* matrix) {
  if (matrix == nullptr) return;
  GfxMatrix* slot = TransformSlot(kind);
  *matrix = slot != nullptr && g_gl.context != nullptr ? *slot : Identity();
}

void GetViewport(GfxViewport* viewport) {
  if (viewport == nullptr) return;
  *viewport = {0, 0, g_gl.width, g_gl.height, 0.0f, 1.0f};
}

int32_t Clear(uint32_t flags, uint32_t colour, float depth, uint32_t) {
  if (g_gl.context == nullptr) return kGfxFail;
  FlushMeshBatch();
  GLbitfield bits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.width, g_gl.height);
  glDisable(GL_SCISSOR_TEST);
  if (flags & kClearTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor((float)((colour >> 16) & 0xFF) / 255.0f, (float)((colour >> 8) & 0xFF) / 255.0f,
                 (float)(colour & 0xFF) / 255.0f, 1.0f);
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

int32_t BeginScene() {
  if (g_gl.context == nullptr) return kGfxFail;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.width, g_gl.height);
  return kGfxOk;
}

int32_t EndScene() {
  FlushMeshBatch();
  return g_gl.context != nullptr ? kGfxOk : kGfxFail;
}

int32_t Present() {
  if (g_gl.context == nullptr) return kGfxFail;
  FlushMeshBatch();
  Resolve();
  ShowBackBuffer();
  SDL_GL_SwapWindow(g_gl.window);
  NoteFramePresented();
  return kGfxOk;
}

void SetTexture(GfxTexture* texture) { g_gl.texture = (GlTexture*)texture; }

void SetMaterial(const GfxMaterial* material) {
  if (material != nullptr) g_gl.material = *material;
}

int32_t DrawStrip(GfxVertexBuffer* handle, int32_t firstVertex, int32_t triangles) {
  GlVertexBuffer* b = (GlVertexBuffer*)handle;
  if (g_gl.context == nullptr || b == nullptr || !Live(b->generation)) return kGfxFail;
  if (firstVertex < 0 || triangles < 1) return kGfxFail;
  int32_t stride = b->fvf == kFvfWorldVertex ? kWorldStride : kScreenStride;
  if (((uint64_t)firstVertex + (uint64_t)triangles + 2) * (uint64_t)stride > b->bytes) return kGfxFail;
  FlushMeshBatch();
  if (b->fvf == kFvfWorldVertex) {
    UseWorldProgram(WorldViewProjection());
  } else {
    UseScreenProgram(0.5f);
  }
  BindCurrentTexture();
  BindVertexArray(b->vao);
  glDrawArrays(GL_TRIANGLE_STRIP, firstVertex, triangles + 2);
  return kGfxOk;
}

GfxTexture* CreateTexture(const DecodedImage* image) {
  if (g_gl.context == nullptr || image == nullptr || image->rgba == nullptr) return nullptr;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (image->width < 1 || image->height < 1 || image->width > maxSize || image->height > maxSize) return nullptr;
  GlTexture* t = (GlTexture*)calloc(1, sizeof(GlTexture));
  if (t == nullptr) return nullptr;
  t->width = image->width;
  t->height = image->height;
  t->opaque = true;
  for (size_t i = 0; i < (size_t)image->width * (size_t)image->height && t->opaque; ++i)
    t->opaque = image->rgba[i * 4 + 3] == 255;
  t->generation = g_gl.generation;
  // Rows from the top go up first, so v = 0 is the image's top as the engine expects.
  glGenTextures(1, &t->id);
  BindTexture(t->id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);  // 4 mip levels
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return (GfxTexture*)t;
}

void ReleaseTexture(GfxTexture* handle) {
  GlTexture* t = (GlTexture*)handle;
  if (t == nullptr) return;
  if (Live(t->generation)) FlushMeshBatch();
  if (g_gl.texture == t) g_gl.texture = nullptr;
  if (Live(t->generation)) DeleteTexture(t->id);
  free(t);
}

// Indices that point past the vertices would read outside the vertex buffer.
bool MeshDataValid(const MeshData* data) {
  if (data->vertexCount == 0 || data->vertices == nullptr) return false;
  if (data->indexCount > 0 && data->indices == nullptr) return false;
  if (data->subsetCount > 0 && data->subsets == nullptr) return false;
  for (uint32_t i = 0; i < data->indexCount; ++i) {
    if (data->indices[i] >= data->vertexCount) return false;
  }
  return true;
}

GfxMesh* CreateMesh(const MeshData* data) {
  if (g_gl.context == nullptr || data == nullptr || !MeshDataValid(data)) return nullptr;
  GlMesh* m = (GlMesh*)calloc(1, sizeof(GlMesh));
  GlMeshRange* ranges = (GlMeshRange*)calloc(data->subsetCount > 0 ? data->subsetCount : 1, sizeof(GlMeshRange));
  GlMeshPoint* points = (GlMeshPoint*)calloc(data->vertexCount, sizeof(GlMeshPoint));
  uint32_t* indices = (uint32_t*)calloc(data->indexCount > 0 ? data->indexCount : 1, sizeof(uint32_t));
  if (m == nullptr || ranges == nullptr || points == nullptr || indices == nullptr) {
    free(m);
    free(ranges);
    free(points);
    free(indices);
    return nullptr;
  }
  for (uint32_t v = 0; v < data->vertexCount; ++v) {
    const MeshVertex& d = data->vertices[v];
    points[v] = GlMeshPoint{d.x, d.y, d.z, d.u, d.v};
  }
  if (data->indexCount > 0) memcpy(indices, data->indices, (size_t)data->indexCount * sizeof(uint32_t));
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
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)data->vertexCount * kMeshStride, data->vertices, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)data->indexCount * sizeof(uint32_t), data->indices,
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, (void*)offsetof(MeshVertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kMeshStride, (void*)offsetof(MeshVertex, u));
  BindVertexArray(0);
  return (GfxMesh*)m;
}

// A subset the mesh does not have draws nothing, as with a subset without faces.
int32_t DrawSubset(GfxMesh* handle, uint32_t subset) {
  GlMesh* m = (GlMesh*)handle;
  if (g_gl.context == nullptr || m == nullptr || !Live(m->generation)) return kGfxFail;
  if (subset >= m->subsetCount || m->ranges[subset].indexCount == 0) return kGfxOk;
  if (OutsideView(m)) return kGfxOk;
  const GlMeshRange& range = m->ranges[subset];
  if (g_meshBatching && m->vertexCount <= kStreamVertices && range.indexCount <= kStreamIndices) {
    if (g_pendingCount == kMeshBatchDraws || g_pendingVertices + m->vertexCount > kStreamVertices ||
        g_pendingIndices + range.indexCount > kStreamIndices) {
      FlushMeshBatch();
    }
    const int32_t n = g_pendingCount++;
    g_pendingVertices += m->vertexCount;
    g_pendingIndices += range.indexCount;
    g_pendingMatrices[n] = WorldViewProjection();
    g_pending[n] = PendingDraw{m, CurrentTextureId(), range.firstIndex, range.indexCount, DrawIsOrderFree(g_gl.texture)};
    return kGfxOk;
  }
  // A mesh too big for the batch is drawn by itself, after what waits.
  FlushMeshBatch();
  UseWorldProgram(WorldViewProjection());
  BindCurrentTexture();
  BindVertexArray(m->vao);
  glDrawElements(GL_TRIANGLES, (GLsizei)m->ranges[subset].indexCount, GL_UNSIGNED_INT,
                 (void*)((uintptr_t)m->ranges[subset].firstIndex * sizeof(uint32_t)));
  return kGfxOk;
}

void ReleaseMesh(GfxMesh* handle) {
  GlMesh* m = (GlMesh*)handle;
  if (m == nullptr) return;
  if (Live(m->generation)) FlushMeshBatch();
  if (Live(m->generation)) {
    DeleteVertexArray(m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  free(m->ranges);
  free(m->points);
  free(m->indices);
  free(m);
}

int32_t ReadPixels(uint8_t* rgba, int32_t width, int32_t height) {
  if (g_gl.context == nullptr || rgba == nullptr || width < 1 || height < 1) return kGfxFail;
  FlushMeshBatch();
  if (width > g_gl.width || height > g_gl.height) return kGfxFail;
  Resolve();
  // The back buffer's rows already run from the top.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.backFbo);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  for (size_t p = 0; p < (size_t)width * height; ++p) rgba[p * 4 + 3] = 255;
  return kGfxOk;
}

// ============================================================================ [SECTION] text

GfxFont* CreateFont(int32_t height, int32_t width, int32_t weight, const char* face) {
  if (g_gl.context == nullptr) return nullptr;
  GlFont* f = (GlFont*)calloc(1, sizeof(GlFont));
  if (f == nullptr) return nullptr;
  if (!FontAtlasBuild(height, width, weight, face, &f->atlas)) {
    free(f);
    return nullptr;
  }
  f->generation = g_gl.generation;
  glGenTextures(1, &f->texture);
  BindTexture(f->texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, f->atlas.atlasWidth, f->atlas.atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               f->atlas.rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return (GfxFont*)f;
}

void FlushGlyphs(int32_t count) {
  glBufferData(GL_ARRAY_BUFFER, sizeof g_textVertices, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)count * 4 * sizeof(TextVertex), g_textVertices);
  glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
}

// Text is drawn as the font's own sprites do: blended by the glyph's coverage times the
// colour's alpha, on top of everything, with the device's states left as they were.
// Returns the height of the text drawn in pixels.
int32_t DrawText(GfxFont* handle, const char* text, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 uint32_t format, uint32_t colour) {
  GlFont* f = (GlFont*)handle;
  if (g_gl.context == nullptr || f == nullptr || text == nullptr || !Live(f->generation)) return 0;
  FlushMeshBatch();
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  GlProgram* p = &g_gl.screen;
  UseProgram(p->id);
  SetUniform2f(p->viewSize, p->viewSizeValue, (float)g_gl.width, (float)g_gl.height, p->known);
  SetUniform1f(p->pixelOffset, &p->pixelOffsetValue, 0.0f, p->known);
  // Greater than 0; texture alpha x diffuse alpha.
  SetAlphaValues(p, 1, 5, 0.0f, 4, 2, 0);
  p->known = true;
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  if (format & kTextNoClip) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    int32_t w = right > left ? right - left : 0, h = bottom > top ? bottom - top : 0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, w, h);  // rows from the top, as the back buffer keeps them
  }
  BindTexture(f->texture);
  BindVertexArray(g_gl.textVao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gl.textVbo);

  const float su = 1.0f / (float)f->atlas.atlasWidth, sv = 1.0f / (float)f->atlas.atlasHeight;
  FontCursor cursor;
  FontCursorBegin(&cursor, &f->atlas, text, left, top, right, format);
  for (;;) {
    int32_t n = FontCursorNext(&cursor, g_textQuads, kTextBatchGlyphs);
    if (n == 0) break;
    for (int32_t i = 0; i < n; ++i) {
      const FontQuad& q = g_textQuads[i];
      float u0 = (float)q.ax * su, v0 = (float)q.ay * sv;
      float u1 = (float)(q.ax + q.x1 - q.x0) * su, v1 = (float)(q.ay + q.y1 - q.y0) * sv;
      TextVertex* v = &g_textVertices[i * 4];
      v[0] = {(float)q.x0, (float)q.y0, 0.0f, 1.0f, colour, u0, v0};
      v[1] = {(float)q.x1, (float)q.y0, 0.0f, 1.0f, colour, u1, v0};
      v[2] = {(float)q.x0, (float)q.y1, 0.0f, 1.0f, colour, u0, v1};
      v[3] = {(float)q.x1, (float)q.y1, 0.0f, 1.0f, colour, u1, v1};
    }
    FlushGlyphs(n);
  }
  BindVertexArray(0);
  g_gl.stateDirty = 1;
  return cursor.lines * f->atlas.lineHeight;
}

void ReleaseFont(GfxFont* handle) {
  GlFont* f = (GlFont*)handle;
  if (f == nullptr) return;
  if (Live(f->generation)) DeleteTexture(f->texture);
  FontAtlasFree(&f->atlas);
  free(f);
}

const GfxDevice kGlDevice = {
    CreateInterface, DesktopFormat, CheckMultiSample, CreateDevice, TestCooperativeLevel, Reset,
    ReleaseDevice, ReleaseInterface,
    CreateVertexBuffer, Lock, Unlock, ReleaseVertexBuffer,
    SetRenderState, SetTextureStageState, SetTransform, GetTransform, GetViewport,
    Clear, BeginScene, EndScene, Present, SetTexture, SetMaterial, DrawStrip,
    CreateTexture, ReleaseTexture, CreateMesh, DrawSubset, ReleaseMesh,
    CreateFont, DrawText, ReleaseFont,
    ReadPixels,
};

}  // namespace

const GfxDevice* GlGfxDevice() { return &kGlDevice; }

void GlSetWindowAttributes(int32_t) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

void GlSetMeshBatching(bool on) {
  FlushMeshBatch();
  g_meshBatching = on;
}
