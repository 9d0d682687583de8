// Starting SDL's video for the game's window. With no driver named (SDL_VIDEODRIVER), SDL
// would fall back on its offscreen driver where no display answers, and the game would run
// where nobody sees it: only drivers that show a window on a screen are tried then. A
// driver named in SDL_VIDEODRIVER (offscreen for the render tests) is used as named.
#pragma once
#include <cstddef>

// SDL_Init of video and events. False when no display could be opened, with a one-line
// reason in why ("no display: ...").
bool StartSdlVideo(char* why, size_t whySize);
