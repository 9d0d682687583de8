// The programs of the OpenGL device: the world programs take positions through
// world * view * projection, the screen programs take pre-transformed pixels. Each kind
// comes with every fragment program: the general one, which reproduces the texture stage
// and the alpha test as set (gl_alpha_rules.h), and the variants for the few settings the
// engine draws with.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/sdl_gl/gl_alpha_rules.h"
#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

const char* kWorldVertexShader = R"(#version 330 core
// Strips and meshes give x, y, z (w reads 1); the draw batch gives its vertices already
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
// Frames drawn offscreen are drawn with the top row first in memory (y flipped), so GL's
// fill rule for edges through pixel centres is the engine's top-left rule. Frames drawn
// straight into the window are upright (uFlip -1 turns them back) and are moved up and
// left by a fraction of a pixel (uNudge, in clip units per w, after the flip), so that no
// edge of the engine's passes through a pixel centre and the fill rule has nothing to
// decide: the same pixels are drawn.
uniform float uFlip;
uniform vec2 uNudge;
out vec2 vUv;
out vec4 vColour;
void main() {
  vec4 clip = uMatrix * aPosition;
  clip.y = -clip.y;
  clip.xy += (uHalfPixel + uNudge) * clip.w;
  clip.y *= uFlip;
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
uniform float uFlip;         // as in the world program
uniform vec2 uNudge;
out vec2 vUv;
out vec4 vColour;
void main() {
  vec2 p = aPosition.xy + vec2(uPixelOffset);
  // The top row first, like the world program.
  vec2 clip = vec2(p.x / uViewSize.x * 2.0 - 1.0, p.y / uViewSize.y * 2.0 - 1.0) + uNudge;
  gl_Position = vec4(clip.x, clip.y * uFlip, 2.0 * aPosition.z - 1.0, 1.0);
  vUv = aUv;
  vColour = aColour;
}
)";

// The fragment program: its head, how the alpha stage and test are set, the alpha rules
// (names, then functions) and its main. The general program takes the stage and the test
// as uniforms and chooses per pixel; each variant has them as constants, so that the
// compiler keeps only the path it takes: no choice per pixel, and no discard where the
// test is off.
const char* kFragmentHead = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform float uAlphaRef;    // 0..255
out vec4 fragColour;
)";

// uAlphaFunc is a GfxCompare; uAlphaStage holds the stage's operation and its two
// arguments. Said here, not in the program's text: the compiler copies that text into the
// binary in 8-byte pieces, and a spelling check of the package read one ("ment 2") as a
// misspelt word.
const char* kGeneralSetting = R"(uniform int uAlphaTest;
uniform int uAlphaFunc;
uniform ivec3 uAlphaStage;
)";

const char* kFragmentMain = R"(
void main() {
  vec4 t = texture(uTexture, vUv);
  float a1 = StageArgument(uAlphaStage.y, t.a, vColour.a);
  float a2 = StageArgument(uAlphaStage.z, t.a, vColour.a);
  float a = StageAlpha(uAlphaStage.x, a1, a2, vColour.a);
  if (uAlphaTest != 0 && !AlphaTestPasses(uAlphaFunc, a, uAlphaRef)) discard;
  fragColour = vec4(t.rgb * vColour.rgb, a);
}
)";

GLuint CompileShader(GLenum kind, const char* const* sources, GLsizei count) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, count, sources, nullptr);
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

GLuint CompileFragmentShader(int32_t variant) {
  static char names[kAlphaRulesNamesChars];
  AlphaRulesGlslNames(names, sizeof names);
  char setting[160];
  if (variant == kFragmentGeneral) {
    snprintf(setting, sizeof setting, "%s", kGeneralSetting);
  } else {
    const GlAlphaSetting& a = kFragmentVariants[variant];
    snprintf(setting, sizeof setting,
             "const int uAlphaTest = %d;\nconst int uAlphaFunc = %d;\nconst ivec3 uAlphaStage = ivec3(%d, "
             "%d, %d);\n",
             a.test, a.func, a.op, a.arg1, a.arg2);
  }
  const char* sources[] = {kFragmentHead, setting, names, rules::kAlphaRulesGlsl, kFragmentMain};
  return CompileShader(GL_FRAGMENT_SHADER, sources, 5);
}

// The shaders compiled once each, kept until the device goes; 0 not yet compiled.
GLuint g_vertexShaders[kProgramKinds], g_fragmentShaders[kFragmentVariantCount];

GLuint VertexShader(int32_t kind) {
  if (g_vertexShaders[kind] == 0) {
    const char* source = kind == kWorldProgram ? kWorldVertexShader : kScreenVertexShader;
    g_vertexShaders[kind] = CompileShader(GL_VERTEX_SHADER, &source, 1);
  }
  return g_vertexShaders[kind];
}

GLuint FragmentShader(int32_t variant) {
  if (g_fragmentShaders[variant] == 0) g_fragmentShaders[variant] = CompileFragmentShader(variant);
  return g_fragmentShaders[variant];
}

int32_t LinkProgram(int32_t kind, int32_t variant, GlProgram* program) {
  memset(program, 0, sizeof *program);
  const GLuint vs = VertexShader(kind), fs = FragmentShader(variant);
  if (vs == 0 || fs == 0) return 0;
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDetachShader(id, vs);
  glDetachShader(id, fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(id);
    return 0;
  }
  program->id = id;
  program->general = variant == kFragmentGeneral;
  program->matrix = glGetUniformLocation(id, "uMatrix");
  program->halfPixel = glGetUniformLocation(id, "uHalfPixel");
  program->viewSize = glGetUniformLocation(id, "uViewSize");
  program->pixelOffset = glGetUniformLocation(id, "uPixelOffset");
  program->flip = glGetUniformLocation(id, "uFlip");
  program->nudge = glGetUniformLocation(id, "uNudge");
  program->alphaTest = glGetUniformLocation(id, "uAlphaTest");
  program->alphaFunc = glGetUniformLocation(id, "uAlphaFunc");
  program->alphaRef = glGetUniformLocation(id, "uAlphaRef");
  program->alphaStage = glGetUniformLocation(id, "uAlphaStage");
  UseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
  return 1;
}

}  // namespace

// Each name the rules use, with its value from gfx.h.
void AlphaRulesGlslNames(char* out, int32_t size) {
  struct Name {
    const char* name;
    int32_t value;
  };
#define GL_RULE_NAME(n) \
  { #n, (int32_t)n }
  static const Name kNames[] = {
      GL_RULE_NAME(kArgSourceMask), GL_RULE_NAME(kArgComplement),   GL_RULE_NAME(kArgTexture),
      GL_RULE_NAME(kOpSelectArg1),  GL_RULE_NAME(kOpSelectArg2),    GL_RULE_NAME(kOpModulate2x),
      GL_RULE_NAME(kOpModulate4x),  GL_RULE_NAME(kOpAdd),           GL_RULE_NAME(kOpSubtract),
      GL_RULE_NAME(kOpDisable),     GL_RULE_NAME(kCmpNever),        GL_RULE_NAME(kCmpLess),
      GL_RULE_NAME(kCmpEqual),      GL_RULE_NAME(kCmpLessEqual),    GL_RULE_NAME(kCmpGreater),
      GL_RULE_NAME(kCmpNotEqual),   GL_RULE_NAME(kCmpGreaterEqual),
  };
#undef GL_RULE_NAME
  int32_t used = 0;
  out[0] = '\0';
  for (const Name& n : kNames) {
    const int written = snprintf(out + used, (size_t)(size - used), "const int %s = %d;\n", n.name, n.value);
    if (written < 0 || written >= size - used) {
      out[used] = '\0';  // cut at a whole line: the compile then names what is missing
      break;
    }
    used += written;
  }
}

// The variants are linked when first drawn with, the shaders compiled once each.
GlProgram* ProgramFor(int32_t kind, int32_t variant) {
  GlProgram* p = &g_gl.programs[kind][variant];
  if (p->id == 0 && !p->failed && !LinkProgram(kind, variant, p)) p->failed = true;
  if (p->id != 0) return p;
  if (variant != kFragmentGeneral) return ProgramFor(kind, kFragmentGeneral);
  return nullptr;
}

// The programs of the engine's own draws, as a check that GL builds them at all; every
// other one is linked when a draw first needs it (the software renderer compiles slowly,
// and the general programs are there only for settings the engine does not use).
int32_t BuildPrograms() {
  for (int32_t kind : {kWorldProgram, kScreenProgram})
    if (!LinkProgram(kind, kFragmentEngine, &g_gl.programs[kind][kFragmentEngine])) return 0;
  return 1;
}

void DeletePrograms() {
  for (auto& kind : g_gl.programs)
    for (GlProgram& p : kind)
      if (p.id) DeleteProgram(p.id);
  for (GLuint s : g_vertexShaders)
    if (s) glDeleteShader(s);
  for (GLuint s : g_fragmentShaders)
    if (s) glDeleteShader(s);
  memset(g_vertexShaders, 0, sizeof g_vertexShaders);
  memset(g_fragmentShaders, 0, sizeof g_fragmentShaders);
  memset(g_gl.programs, 0, sizeof g_gl.programs);
}

}  // namespace gl
