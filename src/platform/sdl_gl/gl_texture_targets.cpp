// The OpenGL device's kept picture: a target of the back buffer's size, format and samples,
// into which the frame drawn so far is copied, and from which a later frame takes it back
// instead of drawing it again. Both copies are plain framebuffer blits of the same size
// without scaling or flipping, which the software renderer does as a memory copy: far
// cheaper than drawing the textured, blended quads the picture was made of.
//
// The target belongs to the context that made it (its generation) and to the sizes and
// samples of the targets then in place (the back buffer's, and the picture's, which may
// be the window's); a reset to another size, a new window size or a new device makes it
// stale, and Restore refuses until the next Keep makes it again. Frames drawn straight
// into the window are copied from and into the window's own buffer the same way.
//
// PELLIX_GUI_CACHE=0 in the environment keeps no picture (both refuse), so that every
// frame is drawn in full, for comparing the two.
#include <cstdlib>
#include <cstring>

#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

struct KeptPicture {
  GLuint fbo, colour;
  int32_t width, height, samples;       // the picture's pixels
  int32_t logicalWidth, logicalHeight;  // the back buffer's size in the engine's pixels
  int64_t generation;
  bool held;  // a picture was copied in since the target was made
};
KeptPicture g_kept;

bool KeepingRefused() {
  static const bool refused = [] {
    const char* v = std::getenv("PELLIX_GUI_CACHE");
    return v != nullptr && std::strcmp(v, "0") == 0;
  }();
  return refused;
}

bool KeptFitsTargets() {
  return g_kept.fbo != 0 && Live(g_kept.generation) && g_kept.width == g_gl.pixelWidth &&
         g_kept.height == g_gl.pixelHeight && g_kept.samples == g_gl.samples &&
         g_kept.logicalWidth == g_gl.width && g_kept.logicalHeight == g_gl.height;
}

void DropKept() {
  if (g_kept.fbo != 0 && Live(g_kept.generation)) {
    glDeleteFramebuffers(1, &g_kept.fbo);
    glDeleteRenderbuffers(1, &g_kept.colour);
  }
  g_kept = KeptPicture{};
}

// A target like the one frames are drawn into (colour only); false when the driver
// refuses it.
bool MakeKept() {
  DropKept();
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &g_kept.fbo);
  glGenRenderbuffers(1, &g_kept.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, g_kept.colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, g_gl.samples, GL_RGBA8, g_gl.pixelWidth,
                                   g_gl.pixelHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, g_kept.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g_kept.colour);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
  g_kept.generation = g_gl.generation;
  g_kept.width = g_gl.pixelWidth;
  g_kept.height = g_gl.pixelHeight;
  g_kept.samples = g_gl.samples;
  g_kept.logicalWidth = g_gl.width;
  g_kept.logicalHeight = g_gl.height;
  if (!complete || glGetError() != GL_NO_ERROR) {
    DropKept();
    return false;
  }
  return true;
}

// The whole picture from one framebuffer into the other. A text's clipping rectangle may
// still be set and would cut the copy; the state is applied again before the next draw.
void CopyWhole(GLuint from, GLuint to) {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g_gl.stateDirty = 1;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, g_gl.pixelWidth, g_gl.pixelHeight, 0, 0, g_gl.pixelWidth, g_gl.pixelHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, g_gl.drawFbo);
}

}  // namespace

int32_t GlKeepPicture() {
  if (g_gl.context == nullptr || (g_gl.drawFbo == 0 && !g_gl.direct) || KeepingRefused()) return kGfxFail;
  PictureReady();
  if (!KeptFitsTargets() && !MakeKept()) return kGfxFail;
  CopyWhole(g_gl.drawFbo, g_kept.fbo);
  g_kept.held = true;
  return kGfxOk;
}

int32_t GlRestorePicture() {
  if (g_gl.context == nullptr || !g_kept.held || !KeptFitsTargets()) return kGfxFail;
  PictureReady();
  CopyWhole(g_kept.fbo, g_gl.drawFbo);
  return kGfxOk;
}

}  // namespace gl
