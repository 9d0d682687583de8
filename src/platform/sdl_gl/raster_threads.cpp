// The software rasteriser starts a thread for every processor and wakes each of them for
// every frame. Every thread woken costs processor time of its own: on this game's boards
// fifteen threads spend about a fifth more than two do for the same pictures (the game then
// uses that much more of a laptop's battery). Paced to 60 frames a second the frame only has
// to be ready in time, so paced play gets as many threads as 60 frames a second of the
// largest picture need, with room to spare. Unpaced, frames come back to back and more
// threads make each one shorter, but a thread drawing a small share of a small picture
// costs more than it saves: the densest board at 800 x 600 drew as many frames a second on
// four threads as on fifteen for about a tenth less processor time, and the gain went on
// growing with the threads only from about 1024 x 768. Unpaced runs therefore get one
// thread for every 120,000 pixels of that picture. Other renderers never read the variable.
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

int32_t RasterThreadsFor(int64_t pixels, int32_t cores, int64_t pixelsPerThread) {
  const int64_t per = std::max<int64_t>(pixelsPerThread, 1);
  const int64_t wanted = (std::max<int64_t>(pixels, 1) + per - 1) / per;
  return (int32_t)std::clamp<int64_t>(std::max<int64_t>(wanted, 2), 1, std::max(cores, 1));
}

void ChooseRasterThreads(bool paced) {
  g_note[0] = '\0';
  if (getenv("LP_NUM_THREADS") != nullptr) return;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w < 1 || mode.h < 1) return;
  // Full screen shows the 4:3 picture as large as the desktop holds it.
  const int64_t w = std::min<int64_t>(mode.w, (int64_t)mode.h * 4 / 3);
  const int64_t h = std::min<int64_t>(mode.h, (int64_t)mode.w * 3 / 4);
  const int32_t threads =
      RasterThreadsFor(w * h, SDL_GetCPUCount(), paced ? kPixelsPerRasterThread : kPixelsPerUnpacedThread);
  char value[16];
  snprintf(value, sizeof value, "%d", threads);
  setenv("LP_NUM_THREADS", value, 0);
  snprintf(g_note, sizeof g_note,
           "Rasteriser Threads: %d for %s pictures of up to %lld x %lld (LP_NUM_THREADS chooses another "
           "number)",
           threads, paced ? "paced" : "unpaced", (long long)w, (long long)h);
}

const char* RasterThreadsNote(const char* renderer) {
  return renderer != nullptr && strncasecmp(renderer, "llvmpipe", 8) == 0 ? g_note : "";
}
