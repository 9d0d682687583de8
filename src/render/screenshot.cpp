// Screenshots of presented frames.
#include "render/screenshot.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

#include "core/engine.h"
#include "core/shell.h"

namespace {
uint8_t* s_pixels = nullptr;
size_t s_capacity = 0;
}  // namespace

void SaveScreenshotIfAsked(Engine& e, const GfxDevice* gfx) {
  const char* path = TheRunState().screenshotPath;
  if (!path || e.deviceWidth < 1 || e.deviceHeight < 1) return;
  const size_t bytes = static_cast<size_t>(e.deviceWidth) * static_cast<size_t>(e.deviceHeight) * 4;
  if (bytes > s_capacity) {
    // The device size is fixed for the run: this happens once.
    std::free(s_pixels);
    s_pixels = static_cast<uint8_t*>(std::malloc(bytes));
    s_capacity = s_pixels ? bytes : 0;
    if (!s_pixels) return;
  }
  if (gfx->ReadPixels(s_pixels, e.deviceWidth, e.deviceHeight) != kGfxOk ||
      !stbi_write_png(path, e.deviceWidth, e.deviceHeight, 4, s_pixels, e.deviceWidth * 4)) {
    std::fprintf(stderr, "pellix: cannot write screenshot '%s'\n", path);
  }
}
