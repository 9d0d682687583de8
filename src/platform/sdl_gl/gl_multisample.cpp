// How many samples the OpenGL device draws with. A renderer that draws in software
// (Mesa's llvmpipe, softpipe, swrast) pays for every sample of every pixel on the
// processor: two samples cost about as much again as the picture itself, for edges a
// player hardly sees at these sizes. There the device draws with none, whatever was
// asked; a graphics card draws with what was asked. PELLIX_GL_MULTISAMPLE=asked keeps
// the asked samples everywhere (for measuring and for picture comparisons), =off turns
// them off everywhere.
#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_gl/gl_device_parts.h"

namespace gl {
namespace {

char g_note[kMultiSampleNoteChars];

}  // namespace

bool RendererDrawsInSoftware(const char* renderer) {
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast"};
  for (const char* name : kSoftware) {
    const size_t n = strlen(name);
    for (const char* p = renderer; *p != '\0'; ++p)
      if (strncasecmp(p, name, n) == 0) return true;
  }
  return false;
}

SampleChoice ChooseSamples(int32_t asked, const char* renderer, const char* forced) {
  if (asked < 2) return SampleChoice{0, kSamplesNotAsked};
  if (forced != nullptr && strcmp(forced, "asked") == 0) return SampleChoice{asked, kSamplesForcedAsked};
  if (forced != nullptr && strcmp(forced, "off") == 0) return SampleChoice{0, kSamplesForcedOff};
  if (renderer != nullptr && RendererDrawsInSoftware(renderer)) return SampleChoice{0, kSamplesSoftware};
  return SampleChoice{asked, kSamplesAsAsked};
}

int32_t SamplesForDevice(int32_t asked) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) renderer = "";
  const SampleChoice c = ChooseSamples(asked, renderer, getenv("PELLIX_GL_MULTISAMPLE"));
  static const char* const kWhy[] = {
      "",
      "as asked",
      ("it draws in software, where every sample costs as much as a pixel (PELLIX_GL_MULTISAMPLE=asked "
       "keeps them)"),
      "PELLIX_GL_MULTISAMPLE=asked",
      "PELLIX_GL_MULTISAMPLE=off",
  };
  g_note[0] = '\0';
  if (c.reason != kSamplesNotAsked) {
    char used[16];
    snprintf(used, sizeof used, c.samples > 0 ? "%d" : "none", c.samples);
    snprintf(g_note, sizeof g_note, "Multi Sampling: %d samples asked; the renderer '%s' draws with %s: %s",
             asked, renderer, used, kWhy[c.reason]);
  }
  return c.samples;
}

const char* MultiSampleNote() { return g_note; }

}  // namespace gl
