// What the OpenGL device's tests share: SDL's offscreen driver, a hidden window with the
// device on it, the present parameters the engine asks for, and the states its start-up
// sets for the GUI.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/gfx.h"

// A vertex as the engine queues its quads: pixels from the top-left, colour, u, v.
struct ScreenV {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// SDL's video on the offscreen driver; false with SDL's error when it will not start.
bool StartOffscreenVideo();

// Windowed, one back buffer, presented at once, with the samples asked; a 16-bit depth
// buffer when asked.
GfxPresentParams GlTestParams(int32_t backW, int32_t backH, int32_t samples, bool depth);

// A hidden GL window of its size with the device on it (SDL's video started). Open is
// false when either cannot be had (no GL 3.3); Close releases what was made, the window
// last.
struct GlTestWindow {
  SDL_Window* window = nullptr;
  const GfxDevice* gfx = nullptr;
  bool Open(const char* title, int32_t windowW, int32_t windowH, GfxPresentParams params);
  void Close();
};

// The GUI's alpha test and blending as device start-up sets them: texels of alpha 1 and
// more, blended over what is there, texture alpha x diffuse alpha.
void SetGuiStates(const GfxDevice* gfx);
