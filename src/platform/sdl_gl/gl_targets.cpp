// The OpenGL device's targets: frames are drawn into an offscreen back buffer of the asked
// size (through a multisampled target when samples are asked for) and shown letterboxed in
// the window. The back buffer has the pixels of the size it is shown at. A software
// renderer copies every pixel of the back buffer into the window at a cost of a third of a
// menu frame, so there, without samples and when the picture fills the window, frames are
// drawn straight into the window instead.
#include "platform/picture_scale.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {

void DeleteTargets() {
  ForgetScene();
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

static int32_t MakeTarget(int32_t width, int32_t height, int32_t samples, GLuint* fbo, GLuint* colour,
                          GLuint* depth) {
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

// The picture's size for a back buffer of this size in the window as it is now: the size
// it is shown at, or the back buffer's own without a window.
static void PictureSizeNow(int32_t width, int32_t height, int32_t* pixelWidth, int32_t* pixelHeight) {
  int dw = 0, dh = 0;
  if (g_gl.window) SDL_GL_GetDrawableSize(g_gl.window, &dw, &dh);
  const PictureRect r = FitPicture(width, height, dw, dh);
  *pixelWidth = r.width > 0 ? r.width : width;
  *pixelHeight = r.height > 0 ? r.height : height;
}

// Whether frames can go straight into the window: a software renderer, no samples, a
// picture that fills the drawable exactly and a window with a depth buffer.
static bool g_windowDrawing = true;  // set by tests and benchmarks only

static bool DrawIntoWindow(int32_t samples, int32_t width, int32_t height) {
  if (!g_windowDrawing || !g_gl.software || samples > 1 || g_gl.window == nullptr) return false;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(g_gl.window, &dw, &dh);
  if (dw != width || dh != height) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                        &depthBits);
  const bool ok = glGetError() == GL_NO_ERROR && depthBits >= 16;
  while (glGetError() != GL_NO_ERROR) {
  }
  return ok;
}

// The back buffer, and in front of it a multisampled target when samples are asked for;
// when the driver refuses the samples, frames go straight to the back buffer. Both have
// the picture's own size. With a software renderer frames may go into the window instead.
int32_t CreateTargets(int32_t logicalWidth, int32_t logicalHeight, int32_t samples) {
  DeleteTargets();
  while (glGetError() != GL_NO_ERROR) {
  }
  int32_t width, height;
  PictureSizeNow(logicalWidth, logicalHeight, &width, &height);
  g_gl.samples = 0;
  g_gl.direct = DrawIntoWindow(samples, width, height);
  g_gl.upright = g_gl.direct;
  g_gl.drawFbo = 0;
  if (!g_gl.direct && !MakeTarget(width, height, 0, &g_gl.backFbo, &g_gl.backColour, &g_gl.backDepth)) {
    DeleteTargets();
    return 0;
  }
  g_gl.drawFbo = g_gl.backFbo;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (!g_gl.direct && samples > 1 && samples <= maxSamples) {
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
  g_gl.width = logicalWidth;
  g_gl.height = logicalHeight;
  g_gl.pixelWidth = width;
  g_gl.pixelHeight = height;
  g_gl.pixelScale = static_cast<float>(height) / static_cast<float>(logicalHeight);
  RescaleFonts();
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
  glBlitFramebuffer(0, 0, g_gl.pixelWidth, g_gl.pixelHeight, 0, 0, g_gl.pixelWidth, g_gl.pixelHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
}

// The back buffer shown in the window's drawable with its aspect kept, centred, black
// bars around; turned upright on the way, since its top row comes first. It has the
// size it is shown at, so it is copied pixel for pixel; when the window changed size
// since (full screen, a resize), the targets take the new size for the next frame.
void ShowBackBuffer() {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(g_gl.window, &dw, &dh);
  if (dw < 1 || dh < 1) return;
  if (g_gl.direct) {
    // The frame is in the window already; a drawable of another size takes the targets
    // of its size for the next frame.
    if (dw != g_gl.pixelWidth || dh != g_gl.pixelHeight) CreateTargets(g_gl.width, g_gl.height, 0);
    return;
  }
  const PictureRect r = FitPicture(g_gl.width, g_gl.height, dw, dh);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.backFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, dw, dh);
  // The bars only: a picture that fills the drawable leaves nothing to clear, and with the
  // software renderer a clear costs as much as a fifth of the frame.
  if (r.x != 0 || r.y != 0 || r.width != dw || r.height != dh) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  bool same = r.width == g_gl.pixelWidth && r.height == g_gl.pixelHeight;
  glBlitFramebuffer(0, 0, g_gl.pixelWidth, g_gl.pixelHeight, r.x, r.y + r.height, r.x + r.width, r.y,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  if (!same && r.width > 0 && r.height > 0) CreateTargets(g_gl.width, g_gl.height, g_gl.samples);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  glViewport(0, 0, g_gl.pixelWidth, g_gl.pixelHeight);
  g_gl.stateDirty = 1;
}

GLuint PictureFbo() { return g_gl.direct ? 0 : g_gl.backFbo; }

GLint RowsFromTop(GLint top, GLsizei height) { return g_gl.upright ? g_gl.pixelHeight - top - height : top; }

}  // namespace gl

void GlSetWindowDrawing(bool on) { gl::g_windowDrawing = on; }
