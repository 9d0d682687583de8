// The OpenGL device's state: the one device record, what is bound, the uniforms of the
// program in use, and the render states turned into GL state before a draw.
#include <cstring>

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

// What is bound now: the program in use, the texture on unit 0 (the only unit the device
// uses) and the vertex array, as this file last set them. A draw that needs what is
// already bound makes no call; with the software renderer every state call of a draw
// costs. Every binding and every deletion of a bound object in this file goes through
// these, and a new or released context forgets them all.
namespace {
constexpr GLuint kUnknownBinding = 0xFFFFFFFFu;
struct GlBound {
  GLuint program, texture, vao;
};
GlBound g_bound = {kUnknownBinding, kUnknownBinding, kUnknownBinding};
}  // namespace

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

// The alpha test and stage uniforms of a program in use.
void SetAlphaValues(GlProgram* p, const GlAlphaSetting& alpha) {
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

static void ApplyFixedState() {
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

// The alpha stage as the render and texture stage states set it.
static void SetAlphaUniforms(GlProgram* p) {
  const uint32_t* rs = g_gl.renderStates;
  const uint32_t* ts = g_gl.stageStates;
  SetAlphaValues(p, GlAlphaSetting{rs[kRsAlphaTestEnable] ? 1 : 0, (GLint)rs[kRsAlphaFunc],
                                   (float)(rs[kRsAlphaRef] & 0xFF), (GLint)ts[kTssAlphaOp],
                                   (GLint)ts[kTssAlphaArg1], (GLint)ts[kTssAlphaArg2]});
}

GfxMatrix WorldViewProjection() { return Multiply(Multiply(g_gl.world4, g_gl.view4), g_gl.projection4); }

// The world program with this world * view * projection.
void UseWorldProgram(const GfxMatrix& m) {
  if (g_gl.stateDirty) ApplyFixedState();
  GlProgram* p = &g_gl.world;
  UseProgram(p->id);
  SetUniformMatrix(p->matrix, p->matrixValue, &m.m[0][0], p->known);
  SetUniform2f(p->halfPixel, p->halfPixelValue, 1.0f / (float)g_gl.width, 1.0f / (float)g_gl.height,
               p->known);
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

}  // namespace gl
