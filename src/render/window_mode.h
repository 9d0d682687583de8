// The window the player keeps: full screen or a window, and the window's size. The
// settings' width and height are the size of the picture and of the first window; the
// player's own size (WinWidth, WinHeight), once the window was resized, opens later runs.
// Full screen is the settings' windowed field (the script variable FullScreen): a script,
// the full-screen key or the window itself (Alt+Enter) may change it, and the game and
// the window are kept agreeing once per game frame.
#pragma once
#include <cstdint>

struct Engine;

// The largest side a window is opened with (an 8K screen's width): a size kept in the
// player's options, or the settings' one, past it is cut to it, so no hand-edited size
// makes a window of gigabytes. The window backend fits it to the screen besides.
constexpr int32_t kMaxWindowSide = 7680;

// The size the window is opened with.
void WindowSizeAtStart(const Engine& e, int32_t* width, int32_t* height);
// The window as it was made counts as agreeing with the engine.
void StartFollowingWindowMode(Engine& e);
// Once per game frame: the full-screen key, then a change on either side reaches the other.
void FollowWindowMode(Engine& e);
