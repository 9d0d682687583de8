// Keeping the engine's full-screen flag and window size and the real window agreeing.
#include "render/window_mode.h"

#include <algorithm>

#include "core/engine.h"

namespace {
// A window just back from full screen may report the screen's size for a few frames
// until the window manager has given it its own again.
constexpr int32_t kSettleFrames = 30;
}  // namespace

void WindowSizeAtStart(const Engine& e, int32_t* width, int32_t* height) {
  const bool own = e.windowWidth > 0 && e.windowHeight > 0;
  *width = std::min(own ? e.windowWidth : e.deviceWidth, kMaxWindowSide);
  *height = std::min(own ? e.windowHeight : e.deviceHeight, kMaxWindowSide);
}

void StartFollowingWindowMode(Engine& e) {
  e.run.agreedFullScreen = e.windowed == 0 ? 1 : 0;
  e.run.windowSettling = 0;
}

void FollowWindowMode(Engine& e) {
  if (ActionKeyPressed(e, kActionFullScreen)) e.windowed = e.windowed == 0 ? 1 : 0;
  if (!g_platform->GetWindowMode || !g_platform->SetFullScreen) return;
  int32_t full = 0, width = 0, height = 0;
  g_platform->GetWindowMode(&full, &width, &height);
  if ((e.windowed == 0) != (e.run.agreedFullScreen != 0)) {
    // The engine changed its mind: the window follows.
    g_platform->SetFullScreen(e.windowed == 0 ? 1 : 0);
    e.run.windowSettling = kSettleFrames;
  } else if ((full != 0) != (e.windowed == 0)) {
    // The window changed by itself (Alt+Enter, the window manager).
    e.windowed = full ? 0 : 1;
    e.run.windowSettling = kSettleFrames;
  } else if (e.run.windowSettling > 0) {
    --e.run.windowSettling;
  } else if (!full && width > 0 && height > 0 && (width != e.windowWidth || height != e.windowHeight)) {
    // A window of the settings' size keeps no size of its own.
    const bool settingsSize = width == e.deviceWidth && height == e.deviceHeight;
    if (!(settingsSize && e.windowWidth == 0)) {
      e.windowWidth = width;
      e.windowHeight = height;
    }
  }
  e.run.agreedFullScreen = e.windowed == 0 ? 1 : 0;
}
