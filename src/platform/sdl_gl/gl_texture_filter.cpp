// How textures are read between their levels. Blending the two nearest levels of a
// texture (trilinear) reads twice the texels of reading the nearest one; a graphics card
// does it for nothing, but a renderer that draws in software pays for it on every pixel
// of every textured face, about a fifth of a frame in play. There textures are read from
// their nearest level only: the levels still keep far floors and walls from shimmering,
// and the seam where one level gives way to the next is hard to see on this game's
// boards. PELLIX_GL_TRILINEAR=1 blends the levels everywhere (for measuring and for
// picture comparisons), =0 nowhere.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

char g_note[kTextureFilterNoteChars];

}  // namespace

bool BlendTextureLevels(bool software, const char* forced) {
  if (forced != nullptr && strcmp(forced, "1") == 0) return true;
  if (forced != nullptr && strcmp(forced, "0") == 0) return false;
  return !software;
}

void ChooseTextureFilter(const char* renderer) {
  const char* forced = getenv("PELLIX_GL_TRILINEAR");
  g_gl.trilinear = BlendTextureLevels(g_gl.software, forced);
  g_note[0] = '\0';
  // A graphics card left to its default says nothing.
  if (g_gl.trilinear && !g_gl.software && forced == nullptr) return;
  const char* why = forced != nullptr && (strcmp(forced, "0") == 0 || strcmp(forced, "1") == 0)
                        ? (g_gl.trilinear ? "PELLIX_GL_TRILINEAR=1" : "PELLIX_GL_TRILINEAR=0")
                        : "it draws in software, where blending two levels costs a fifth of the frame "
                          "(PELLIX_GL_TRILINEAR=1 blends them)";
  snprintf(g_note, sizeof g_note, "Texture Filtering: the renderer '%s' reads %s: %s", renderer,
           g_gl.trilinear ? "between the two nearest levels" : "the nearest level only", why);
}

GLint TextureMinFilter() { return g_gl.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST; }

const char* TextureFilterNote() { return g_note; }

}  // namespace gl
