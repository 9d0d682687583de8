// Starting SDL's video on a display (sdl_video.h).
#include "platform/sdl_gl/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

// The drivers that draw nothing anyone sees, chosen only by name.
bool Unseen(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

// Wayland's client library looks for its display in the runtime folder and says on
// standard error that it has none; without that folder (or a display given by its full
// path) no compositor can be reached, so the driver is not tried.
bool WaylandReachable() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return Set(std::getenv("XDG_RUNTIME_DIR")) || (Set(display) && display[0] == '/');
}

// The drivers SDL would try, in its order, less the unseen ones: "x11,wayland,KMSDRM".
void SeenDrivers(char* out, size_t outSize) {
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!driver || Unseen(driver)) continue;
    if (std::strcmp(driver, "wayland") == 0 && !WaylandReachable()) continue;
    const int n = std::snprintf(out + used, outSize - used, "%s%s", used ? "," : "", driver);
    if (n < 0 || static_cast<size_t>(n) >= outSize - used) {
      out[used] = '\0';
      return;
    }
    used += static_cast<size_t>(n);
  }
}

// Why no display opened, in the player's words.
void NoDisplay(char* why, size_t whySize) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!Set(x) && !Set(wayland))
    std::snprintf(why, whySize,
                  "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no screen "
                  "to open the window on");
  else if (Set(x) && Set(wayland))
    std::snprintf(why, whySize, "no display: cannot open the display '%s' nor the Wayland display '%s'", x,
                  wayland);
  else if (Set(x))
    std::snprintf(why, whySize, "no display: cannot open the display '%s'", x);
  else
    std::snprintf(why, whySize, "no display: cannot open the Wayland display '%s'", wayland);
}
}  // namespace

bool StartSdlVideo(char* why, size_t whySize) {
  why[0] = '\0';
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (Set(named)) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    std::snprintf(why, whySize, "no display: the video driver '%s' (SDL_VIDEODRIVER) did not start (%s)",
                  named, SDL_GetError());
    return false;
  }
  char drivers[256];
  SeenDrivers(drivers, sizeof(drivers));
  // An empty list would let SDL try every driver, the unseen ones too.
  if (drivers[0]) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  }
  NoDisplay(why, whySize);
  return false;
}
