// The alpha rules, compiled here and kept as text for the fragment program. Inside
// GL_SHARED_RULES: only int, float and bool, the GLSL built-ins min, max and floor (given
// here for C++), the names of gfx.h that AlphaRulesGlslNames lists, no preprocessor
// lines; comments there do not reach the shader.
#include "platform/sdl_gl/gl_alpha_rules.h"

#include <cmath>

namespace gl {
namespace rules {

namespace {
// The GLSL built-ins the rules use.
float min(double a, double b) { return static_cast<float>(std::fmin(a, b)); }
float max(double a, double b) { return static_cast<float>(std::fmax(a, b)); }
float floor(double a) { return static_cast<float>(std::floor(a)); }
}  // namespace

// Compiles the rules here and keeps their text for the shader.
#define GL_SHARED_RULES(...) \
  __VA_ARGS__                \
  const char* const kAlphaRulesGlsl = #__VA_ARGS__;

GL_SHARED_RULES(
    // One argument of the alpha operation: the texel's alpha or the diffuse alpha, or one
    // minus it when complemented.
    float StageArgument(int a, float texel, float diffuse) {
      float v = (a & kArgSourceMask) == kArgTexture ? texel : diffuse;
      return (a & kArgComplement) != 0 ? 1.0 - v : v;
    }

    // The alpha the stage's operation gives from its two arguments.
    float StageAlpha(int op, float a1, float a2, float diffuse) {
      float a;
      switch (op) {
        case kOpSelectArg1: a = a1; break;
        case kOpSelectArg2: a = a2; break;
        case kOpModulate2x: a = min(a1 * a2 * 2.0, 1.0); break;
        case kOpModulate4x: a = min(a1 * a2 * 4.0, 1.0); break;
        case kOpAdd: a = min(a1 + a2, 1.0); break;
        case kOpSubtract: a = max(a1 - a2, 0.0); break;
        case kOpDisable: a = diffuse; break;
        default: a = a1 * a2; break;
      }
      return a;
    }

    // Whether the alpha test keeps a pixel of this alpha: alpha in 0..255, rounded, compared
    // with the reference.
    bool AlphaTestPasses(int func, float alpha, float ref) {
      float q = floor(alpha * 255.0 + 0.5);
      bool pass;
      switch (func) {
        case kCmpNever: pass = false; break;
        case kCmpLess: pass = q < ref; break;
        case kCmpEqual: pass = q == ref; break;
        case kCmpLessEqual: pass = q <= ref; break;
        case kCmpGreater: pass = q > ref; break;
        case kCmpNotEqual: pass = q != ref; break;
        case kCmpGreaterEqual: pass = q >= ref; break;
        default: pass = true; break;
      }
      return pass;
    })

#undef GL_SHARED_RULES

}  // namespace rules
}  // namespace gl
