// The software rasteriser starts a thread for every processor and wakes each of them for
// every frame. Paced to 60 frames a second the frame only has to be ready in time, and
// every thread woken costs processor time of its own: on this game's boards fifteen
// threads spend about a fifth more than two do for the same pictures (the game then uses
// that much more of a laptop's battery). Paced play therefore gets as many threads as 60
// frames a second of the largest picture need, with room to spare; unpaced runs (which
// measure how fast the game can go) keep one a processor. Other renderers never read the
// variable.
#include "platform/sdl_gl/raster_threads.h"

#include <SDL2/SDL.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char g_note[160];
}  // namespace

int32_t RasterThreadsFor(int64_t pixels, int32_t cores) {
  const int64_t wanted = (std::max<int64_t>(pixels, 1) + kPixelsPerRasterThread - 1) / kPixelsPerRasterThread;
  return (int32_t)std::clamp<int64_t>(std::max<int64_t>(wanted, 2), 1, std::max(cores, 1));
}

void ChooseRasterThreads(bool paced) {
  g_note[0] = '\0';
  if (!paced || getenv("LP_NUM_THREADS") != nullptr) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w < 1 || mode.h < 1) return;
  // Full screen shows the 4:3 picture as large as the desktop holds it.
  const int64_t w = std::min<int64_t>(mode.w, (int64_t)mode.h * 4 / 3);
  const int64_t h = std::min<int64_t>(mode.h, (int64_t)mode.w * 3 / 4);
  const int32_t threads = RasterThreadsFor(w * h, SDL_GetCPUCount());
  char value[16];
  snprintf(value, sizeof value, "%d", threads);
  setenv("LP_NUM_THREADS", value, 0);
  snprintf(g_note, sizeof g_note,
           "Rasteriser Threads: %d for paced pictures of up to %lld x %lld (LP_NUM_THREADS chooses another "
           "number)",
           threads, (long long)w, (long long)h);
}

const char* RasterThreadsNote(const char* renderer) {
  return renderer != nullptr && strncasecmp(renderer, "llvmpipe", 8) == 0 ? g_note : "";
}
