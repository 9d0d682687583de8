// Frame pacing of the windowed backend: at most 60 presented frames per second, so that
// the game's per-frame motion (falling bonuses, the gliding paddle) runs at the speed it
// was made for on machines that render thousands of frames a second. Vertical sync is
// used where the display refreshes at 60 Hz; otherwise, and where the driver ignores the
// swap interval, a precise sleep to the next 1/60 s boundary. The headless backend and
// the virtual clock of scripted runs are never paced.
#pragma once
#include "platform/gfx.h"

// On for real play; off for the virtual clock (tests must not wait). Off at start.
void SetFramePacing(bool on);
bool FramePacing();

// The OpenGL device with pacing around its Present: the same table, with CreateDevice and
// Reset choosing vertical sync or the sleep, and Present waiting when frames come too fast.
const GfxDevice* PacedGlGfxDevice();
