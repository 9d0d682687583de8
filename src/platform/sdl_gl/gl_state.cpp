// The OpenGL device's state: the one device record, what is bound, the uniforms of the
// program in use, and the render states turned into GL state before a draw.
#include <cstring>

#include "platform/sdl_gl/gl_alpha_rules.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {

GlDevice g_gl;

namespace {
int64_t g_generation = 0;  // raised by every new context; never cleared
}  // namespace

int64_t NextGeneration() { return ++g_generation; }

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

// What is bound now: the program in use, the texture and the sampler on unit 0 (the only
// unit the device uses) and the vertex array, as this file last set them. A draw that needs what is
// already bound makes no call; with the software renderer every state call of a draw
// costs. Every binding and every deletion of a bound object in this file goes through
// these, and a new or released context forgets them all.
namespace {
constexpr GLuint kUnknownBinding = 0xFFFFFFFFu;
struct GlBound {
  GLuint program, texture, vao, sampler;
};
GlBound g_bound = {kUnknownBinding, kUnknownBinding, kUnknownBinding, kUnknownBinding};
}  // namespace

void ForgetBindings() { g_bound = {kUnknownBinding, kUnknownBinding, kUnknownBinding, kUnknownBinding}; }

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

void UseSampler(GLuint id) {
  if (g_bound.sampler == id) return;
  glBindSampler(0, id);
  g_bound.sampler = id;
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
static void SetUniform1i(GLint location, GLint* shadow, GLint value, bool known) {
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

static void SetUniform3i(GLint location, GLint (&shadow)[3], GLint x, GLint y, GLint z, bool known) {
  const GLint value[3] = {x, y, z};
  if (known && memcmp(shadow, value, sizeof value) == 0) return;
  glUniform3i(location, x, y, z);
  memcpy(shadow, value, sizeof value);
}

static void SetUniformMatrix(GLint location, float (&shadow)[16], const float* value, bool known) {
  if (known && memcmp(shadow, value, sizeof shadow) == 0) return;
  glUniformMatrix4fv(location, 1, GL_FALSE, value);
  memcpy(shadow, value, sizeof shadow);
}

// The alpha test and stage uniforms of a program in use; a variant has only the reference.
void SetAlphaValues(GlProgram* p, const GlAlphaSetting& alpha) {
  if (!p->general) {
    if (p->alphaRef >= 0) SetUniform1f(p->alphaRef, &p->alphaRefValue, alpha.ref, p->known);
    return;
  }
  SetUniform1i(p->alphaTest, &p->alphaTestValue, alpha.test, p->known);
  SetUniform1i(p->alphaFunc, &p->alphaFuncValue, alpha.func, p->known);
  SetUniform1f(p->alphaRef, &p->alphaRefValue, alpha.ref, p->known);
  SetUniform3i(p->alphaStage, p->alphaStageValue, alpha.op, alpha.arg1, alpha.arg2, p->known);
}

void SetDefaultStates() {
  memset(g_gl.renderStates, 0, sizeof g_gl.renderStates);
  memset(g_gl.stageStates, 0, sizeof g_gl.stageStates);
  g_gl.renderStates[kRsZEnable] = 1;
  g_gl.renderStates[kRsZWriteEnable] = 1;
  g_gl.renderStates[kRsZFunc] = kCmpLessEqual;
  g_gl.renderStates[kRsCullMode] = kCullCounterClockwise;
  g_gl.renderStates[kRsLighting] = 1;
  g_gl.renderStates[kRsAlphaFunc] = kCmpAlways;
  g_gl.renderStates[kRsSrcBlend] = kBlendOne;
  g_gl.renderStates[kRsDestBlend] = kBlendZero;
  g_gl.stageStates[kTssAlphaOp] = kOpSelectArg1;
  g_gl.stageStates[kTssAlphaArg1] = kArgTexture;
  g_gl.stageStates[kTssAlphaArg2] = kArgCurrent;
  g_gl.world4 = g_gl.view4 = g_gl.projection4 = Identity();
  g_gl.texture = nullptr;
  g_gl.stateDirty = 1;
}

// The fixed-function GL state that follows the render states.
static GLenum BlendFactor(uint32_t factor) {
  switch (factor) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColour: return GL_SRC_COLOR;
    case kBlendInvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColour: return GL_DST_COLOR;
    case kBlendInvDestColour: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

static GLenum CompareFunc(uint32_t compare) {
  switch (compare) {
    case kCmpNever: return GL_NEVER;
    case kCmpLess: return GL_LESS;
    case kCmpEqual: return GL_EQUAL;
    case kCmpLessEqual: return GL_LEQUAL;
    case kCmpGreater: return GL_GREATER;
    case kCmpNotEqual: return GL_NOTEQUAL;
    case kCmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Whether GL blends now, as the draws left it: -1 unknown, since the last time the state
// was applied.
static int32_t g_blending = -1;

static void SetBlending(bool on) {
  if (g_blending == (on ? 1 : 0)) return;
  if (on) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  g_blending = on ? 1 : 0;
}

static void ApplyFixedState() {
  const uint32_t* rs = g_gl.renderStates;
  // The engine's counter-clockwise culling drops faces that wind counter-clockwise as seen
  // on screen. GL judges winding as if its window y ran upwards, but frames are drawn top
  // row first, so what looks clockwise on screen is counter-clockwise to GL.
  uint32_t cull = rs[kRsCullMode];
  if (cull == kCullClockwise || cull == kCullCounterClockwise) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Drawn upright into the window, the winding GL sees turns back.
    glFrontFace((cull == kCullCounterClockwise) != g_gl.upright ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBlendFunc(BlendFactor(rs[kRsSrcBlend]), BlendFactor(rs[kRsDestBlend]));
  g_blending = -1;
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

// The alpha stage as the render and texture stage states set it.
static GlAlphaSetting CurrentAlpha() {
  const uint32_t* rs = g_gl.renderStates;
  const uint32_t* ts = g_gl.stageStates;
  return GlAlphaSetting{rs[kRsAlphaTestEnable] ? 1 : 0,
                        static_cast<GLint>(rs[kRsAlphaFunc]),
                        static_cast<float>(rs[kRsAlphaRef] & 0xFF),
                        static_cast<GLint>(ts[kTssAlphaOp]),
                        static_cast<GLint>(ts[kTssAlphaArg1]),
                        static_cast<GLint>(ts[kTssAlphaArg2])};
}

// A stage argument as the rules read it: on stage 0 the current colour is the diffuse one.
static GLint StageSource(GLint a) {
  return ((a & kArgSourceMask) == kArgTexture ? kArgTexture : kArgDiffuse) | (a & kArgComplement);
}

// The variant built for this alpha setting, or the general program.
static int32_t VariantFor(const GlAlphaSetting& a) {
  for (int32_t v = kFragmentGeneral + 1; v < kFragmentVariantCount; ++v) {
    const GlAlphaSetting& k = kFragmentVariants[v];
    if (a.op != k.op || StageSource(a.arg1) != k.arg1 || StageSource(a.arg2) != k.arg2) continue;
    if (a.test == 0 ? k.test == 0 : k.test != 0 && a.func == k.func) return v;
  }
  return kFragmentGeneral;
}

// Whether a pixel of texture alpha 1 and diffuse alpha 1 is kept by the states set and
// replaces what is there (blending off, or a blend that gives the source at alpha 1).
static bool OpaquePixelReplaces(const GlAlphaSetting& a) {
  const float a1 = rules::StageArgument(a.arg1, 1.0f, 1.0f), a2 = rules::StageArgument(a.arg2, 1.0f, 1.0f);
  const float alpha = rules::StageAlpha(a.op, a1, a2, 1.0f);
  if (a.test && !rules::AlphaTestPasses(a.func, alpha, a.ref)) return false;
  const uint32_t* rs = g_gl.renderStates;
  if (!rs[kRsAlphaBlendEnable]) return true;
  const uint32_t src = rs[kRsSrcBlend], dst = rs[kRsDestBlend];
  return alpha == 1.0f && (src == kBlendOne || src == kBlendSrcAlpha) &&
         (dst == kBlendZero || dst == kBlendInvSrcAlpha);
}

bool g_shaderVariants = true;  // set by tests and benchmarks only

// The program of this kind for the states set, in use, with its alpha uniforms; blending
// as set, or off for an opaque draw that replaces what is there.
static GlProgram* UseProgramFor(int32_t kind, bool opaque) {
  if (g_gl.stateDirty) ApplyFixedState();
  const GlAlphaSetting alpha = CurrentAlpha();
  const bool plain = g_shaderVariants && opaque && OpaquePixelReplaces(alpha);
  GlProgram* p = ProgramFor(kind, plain              ? kFragmentPlain
                                  : g_shaderVariants ? VariantFor(alpha)
                                                     : kFragmentGeneral);
  SetBlending(g_gl.renderStates[kRsAlphaBlendEnable] != 0 && !plain);
  if (p == nullptr) return nullptr;
  UseProgram(p->id);
  SetAlphaValues(p, alpha);
  return p;
}

GfxMatrix WorldViewProjection() { return Multiply(Multiply(g_gl.world4, g_gl.view4), g_gl.projection4); }

// Which way up frames are drawn and how far they are moved (the world program).
static void SetOrientation(GlProgram* p) {
  SetUniform1f(p->flip, &p->flipValue, g_gl.upright ? -1.0f : 1.0f, p->known);
  const float nx = g_gl.upright ? -2.0f * kDirectNudgePixels / static_cast<float>(g_gl.pixelWidth) : 0.0f;
  const float ny = g_gl.upright ? -2.0f * kDirectNudgePixels / static_cast<float>(g_gl.pixelHeight) : 0.0f;
  SetUniform2f(p->nudge, p->nudgeValue, nx, ny, p->known);
}

// The world program with this world * view * projection.
void UseWorldProgram(const GfxMatrix& m, bool opaque) {
  GlProgram* p = UseProgramFor(kWorldProgram, opaque);
  if (p == nullptr) return;
  SetOrientation(p);
  SetUniformMatrix(p->matrix, p->matrixValue, &m.m[0][0], p->known);
  SetUniform2f(p->halfPixel, p->halfPixelValue, 1.0f / static_cast<float>(g_gl.width),
               1.0f / static_cast<float>(g_gl.height), p->known);
  p->known = true;
}

void UseScreenProgram(float pixelOffset, bool opaque) {
  GlProgram* p = UseProgramFor(kScreenProgram, opaque);
  if (p == nullptr) return;
  SetOrientation(p);
  SetUniform2f(p->viewSize, p->viewSizeValue, static_cast<float>(g_gl.width), static_cast<float>(g_gl.height),
               p->known);
  SetUniform1f(p->pixelOffset, &p->pixelOffsetValue, pixelOffset, p->known);
  p->known = true;
}

GlProgram* UseTextProgram(const GlAlphaSetting& alpha, float pixelOffset) {
  GlProgram* p = ProgramFor(kScreenProgram, g_shaderVariants ? VariantFor(alpha) : kFragmentGeneral);
  if (p == nullptr) return nullptr;
  UseProgram(p->id);
  SetOrientation(p);
  SetUniform2f(p->viewSize, p->viewSizeValue, static_cast<float>(g_gl.width), static_cast<float>(g_gl.height),
               p->known);
  SetUniform1f(p->pixelOffset, &p->pixelOffsetValue, pixelOffset, p->known);
  SetAlphaValues(p, alpha);
  p->known = true;
  return p;
}

GLuint CurrentTextureId() { return g_gl.texture != nullptr ? g_gl.texture->id : g_gl.whiteTexture; }

}  // namespace gl

void GlSetShaderVariants(bool on) { gl::g_shaderVariants = on; }
