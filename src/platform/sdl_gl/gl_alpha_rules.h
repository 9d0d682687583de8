// The alpha rules of the fixed-function stage the engine configures, written once
// (gl_alpha_rules.cpp) in the ground C++ and GLSL share: the fragment program is built
// from that very text (kAlphaRulesGlsl, after AlphaRulesGlslNames gives GLSL the names of
// gfx.h), and the draw batch calls the same functions on the processor to know, before
// drawing, whether a draw's pixels replace what is there.
#pragma once
#include <cmath>

#include "platform/gfx.h"

namespace gl {
namespace rules {

// One argument of the alpha operation: the texel's alpha or the diffuse alpha, or one
// minus it when complemented (a GfxStageArg).
float StageArgument(int a, float texel, float diffuse);
// The alpha the stage's operation (a GfxStageOp) gives from its two arguments.
float StageAlpha(int op, float a1, float a2, float diffuse);
// Whether the alpha test (a GfxCompare) keeps a pixel of this alpha: alpha in 0..255,
// rounded, compared with the reference.
bool AlphaTestPasses(int func, float alpha, float ref);

// The text of the three functions above, for the fragment program.
extern const char* const kAlphaRulesGlsl;

}  // namespace rules

// The names the rules use, as GLSL constants with gfx.h's values; written by
// AlphaRulesGlslNames into a buffer of this size.
constexpr int32_t kAlphaRulesNamesChars = 1024;
void AlphaRulesGlslNames(char* out, int32_t size);

}  // namespace gl
