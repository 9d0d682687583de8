// The capped scene: with a renderer that draws in software, every pixel of the 3D scene
// costs its texture reads, its light and its blending on the processor, several times over
// where pieces, their reflections and the floor lie on one another; a large window pays
// that for every one of its pixels. When a largest height is asked for (SetSceneCap) and
// the picture is taller, the world's draws go into a target of that height and of the
// picture's shape, which is then scaled up over the whole picture; everything drawn after
// it (the GUI, the cursor, the texts) is drawn into the picture itself at its full size, so
// it stays sharp.
//
// The device sees where the scene begins and ends by what is drawn: the first world strip
// or mesh of a frame begins it, the first screen strip, text, read-back, kept picture, the
// end of the scene or the presentation ends it. The frame's clear is held until then: the
// scene's target takes it when a scene begins (the scaled scene then covers the picture's
// colour, which is not cleared at all), the picture takes it otherwise.
#include <cstring>

#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

// The target's colour is a texture, drawn over the picture as one quad: the renderer's
// scaling blit cost more than the quad.
struct SceneTarget {
  GLuint fbo, colour, depth;            // colour: a texture; depth: a renderbuffer
  GLuint vao, vbo;                      // the quad over the whole picture
  int32_t width, height;                // its pixels
  int32_t pictureWidth, pictureHeight;  // of the picture it was made for
  int64_t generation;
};
SceneTarget g_target;
int32_t g_asked = 0;     // the largest height asked for; 0: none
bool g_refused = false;  // the driver would not make the target for the height asked
bool g_inScene = false;  // the world's draws go into the target now

// The clear asked for and not yet done.
struct HeldClear {
  uint32_t flags;
  uint32_t colour;
  float depth;
};
HeldClear g_held;

void DropTarget() {
  if (g_target.fbo != 0 && Live(g_target.generation)) {
    glDeleteFramebuffers(1, &g_target.fbo);
    DeleteTexture(g_target.colour);
    glDeleteRenderbuffers(1, &g_target.depth);
    DeleteVertexArray(g_target.vao);
    glDeleteBuffers(1, &g_target.vbo);
  }
  g_target = SceneTarget{};
}

// The target's size for the picture now: its height capped, its width in the same shape.
void CappedSize(int32_t* width, int32_t* height) {
  *height = g_asked;
  *width = (int32_t)(((int64_t)g_gl.pixelWidth * g_asked + g_gl.pixelHeight / 2) / g_gl.pixelHeight);
  if (*width < 1) *width = 1;
}

// The quad over the whole picture in the engine's pixels, wound as the engine's screen
// quads are (so the culling keeps it), the target's top row (v = 0) at the top.
void MakeQuad() {
  const float w = (float)g_gl.width, h = (float)g_gl.height;
  const float xs[4] = {0.0f, 0.0f, w, w}, ys[4] = {h, 0.0f, h, 0.0f};
  const float vs[4] = {1.0f, 0.0f, 1.0f, 0.0f}, us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  uint8_t bytes[4 * kScreenStride];
  for (int i = 0; i < 4; ++i) {
    const float v[7] = {xs[i], ys[i], 0.0f, 1.0f, 0.0f, us[i], vs[i]};
    memcpy(bytes + i * kScreenStride, v, sizeof v);
    const uint32_t white = 0xFFFFFFFFu;
    memcpy(bytes + i * kScreenStride + 16, &white, 4);
  }
  glGenVertexArrays(1, &g_target.vao);
  glGenBuffers(1, &g_target.vbo);
  BindVertexArray(g_target.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g_target.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof bytes, bytes, GL_STATIC_DRAW);
  ScreenVertexLayout();
  BindVertexArray(0);
}

// The target for the picture in place, made when it has none of the right size; false
// when the driver refuses it.
bool TargetReady() {
  int32_t width, height;
  CappedSize(&width, &height);
  if (g_target.fbo != 0 && Live(g_target.generation) && g_target.width == width &&
      g_target.height == height && g_target.pictureWidth == g_gl.pixelWidth &&
      g_target.pictureHeight == g_gl.pixelHeight)
    return true;
  DropTarget();
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &g_target.fbo);
  glGenTextures(1, &g_target.colour);
  glGenRenderbuffers(1, &g_target.depth);
  BindTexture(g_target.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, g_target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, g_target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g_target.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g_target.depth);
  MakeQuad();
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  g_target.width = width;
  g_target.height = height;
  g_target.pictureWidth = g_gl.pixelWidth;
  g_target.pictureHeight = g_gl.pixelHeight;
  g_target.generation = g_gl.generation;
  if (!complete || glGetError() != GL_NO_ERROR) {
    DropTarget();
    g_refused = true;  // not tried again until another height is asked for or a new device
    return false;
  }
  return true;
}

// The held clear done now on the framebuffer bound, as far as `flags` take it.
void ClearBound(uint32_t flags, int32_t width, int32_t height) {
  GLbitfield bits = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  if (flags & kClearTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor((float)((g_held.colour >> 16) & 0xFF) / 255.0f,
                 (float)((g_held.colour >> 8) & 0xFF) / 255.0f, (float)(g_held.colour & 0xFF) / 255.0f, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & kClearZBuffer) {
    glDepthMask(GL_TRUE);
    glClearDepth(g_held.depth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
  g_gl.stateDirty = 1;
}

}  // namespace

bool SceneCapped() {
  return g_asked > 0 && !g_refused && g_gl.context != nullptr && g_gl.software && g_gl.samples == 0 &&
         g_gl.pixelHeight > g_asked;
}

bool HoldClear(uint32_t flags, uint32_t colour, float depth) {
  SceneEnds();
  if (!SceneCapped()) return false;
  g_held.flags |= flags;
  if (flags & kClearTarget) g_held.colour = colour;
  if (flags & kClearZBuffer) g_held.depth = depth;
  return true;
}

void SceneBegins() {
  if (g_inScene || !SceneCapped()) return;
  FlushDrawBatch();
  if (!TargetReady()) {
    PictureReady();
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g_target.fbo);
  if (!(g_held.flags & kClearTarget)) {
    // No clear asked for: the scene is drawn over what the picture holds so far.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.drawFbo);
    const GLint top = g_gl.upright ? g_gl.pixelHeight : 0, bottom = g_gl.upright ? 0 : g_gl.pixelHeight;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(0, top, g_gl.pixelWidth, bottom, 0, 0, g_target.width, g_target.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, g_target.fbo);
  }
  // The target has its own depth: the scene starts on a cleared one whatever was held.
  if (!(g_held.flags & kClearZBuffer)) g_held.depth = 1.0f;
  ClearBound(g_held.flags | kClearZBuffer, g_target.width, g_target.height);
  // The picture's colour will be covered by the scene; its depth is still to clear.
  g_held.flags &= ~kClearTarget;
  g_inScene = true;
  g_gl.upright = false;  // the target's rows go top first, as the back buffer's do
  g_gl.stateDirty = 1;
}

void SceneEnds() {
  if (!g_inScene) return;
  FlushDrawBatch();
  g_inScene = false;
  g_gl.upright = g_gl.direct;
  g_gl.stateDirty = 1;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  // The picture's own depth first: the GUI drawn over the scene tests against it.
  if (g_held.flags & kClearZBuffer) ClearBound(kClearZBuffer, g_gl.pixelWidth, g_gl.pixelHeight);
  g_held.flags &= ~kClearZBuffer;
  glViewport(0, 0, g_gl.pixelWidth, g_gl.pixelHeight);
  // The quad drawn as an opaque screen quad is: no blending, and no depth written, so the
  // picture's depth stays as cleared.
  GlTexture* set = g_gl.texture;
  g_gl.texture = nullptr;
  UseScreenProgram(0.0f, true);
  g_gl.texture = set;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  UseSampler(0);
  BindTexture(g_target.colour);
  BindVertexArray(g_target.vao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  g_gl.stateDirty = 1;  // the depth test and blending as the render states say, next draw
}

void PictureReady() {
  FlushDrawBatch();
  SceneEnds();
  if (g_held.flags == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  ClearBound(g_held.flags, g_gl.pixelWidth, g_gl.pixelHeight);
  g_held.flags = 0;
}

void ForgetScene() {
  g_inScene = false;
  g_refused = false;
  g_held.flags = 0;
  DropTarget();
}

void SetSceneCapOf(int32_t height) {
  const int32_t asked = height > 0 ? height : 0;
  if (asked == g_asked) return;
  PictureReady();
  g_asked = asked;
  g_refused = false;
}

void GlSetSceneCap(int32_t height) { SetSceneCapOf(height); }

void SceneCapSize(int32_t* width, int32_t* height) {
  if (!SceneCapped()) {
    *width = g_gl.pixelWidth;
    *height = g_gl.pixelHeight;
    return;
  }
  CappedSize(width, height);
}

}  // namespace gl
