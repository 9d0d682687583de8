// The OpenGL 3.3 core graphics device, on SDL2 windows through libepoxy. It keeps the
// conventions the engine was written for: row-vector left-handed matrices with depth
// 0..1, clockwise front faces as seen on screen, pre-transformed vertices in device
// pixels from the top-left with pixel centres on whole coordinates, ARGB colours.
// Frames are drawn into an offscreen back buffer (multisampled when asked) and shown
// letterboxed in the window at Present; a renderer that draws in software draws them
// straight into the window when the picture fills it. The back buffer keeps the asked
// size in the engine's pixels but has the pixels of the size it is shown at (full screen,
// a resized window, a high-density drawable): quads, meshes and text are drawn at that
// size, text with fonts made for it, so nothing is scaled up afterwards.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

// The device. CreateDevice takes the SDL_Window* as its window; the window must have been
// created with SDL_WINDOW_OPENGL, after GlSetWindowAttributes (which also sets what the
// context is made with). CreateInterface needs
// SDL's video subsystem to be initialised.
const GfxDevice* GlGfxDevice();

// Sets the SDL_GL attributes a window and its context need for this device; call before
// SDL_CreateWindow.
// Multisampling is done in the offscreen back buffer, so the window itself is asked for
// none whatever the argument says; the argument is kept so the window backend need not
// know that.
void GlSetWindowAttributes(int32_t multisample);

// Mesh subsets are drawn together (the draw batch, gl_draw_batch.cpp) unless this is set
// off; off, each is drawn by itself as it is asked for. For tests and benchmarks that
// compare the two.
void GlSetDrawBatching(bool on);

// Draws take the fragment program built for their alpha setting, and opaque draws the
// plain one without blending (gl_state.cpp), unless this is set off; off, every draw takes
// the general program, which reads the setting per pixel. For tests and benchmarks that
// compare the two.
void GlSetShaderVariants(bool on);

// A software renderer draws frames straight into the window when the picture fills it
// (gl_targets.cpp) unless this is set off; off, it draws them into the back buffer and
// copies them into the window as a graphics card does. Takes effect at the next Reset.
// For tests and benchmarks that compare the two.
void GlSetWindowDrawing(bool on);

// Screen quads that do not shrink their texture read it through a sampler of plain
// bilinear filtering (gl_screen_sampler.cpp) unless this is set off; off, every draw reads
// with the texture's own filtering. For tests and benchmarks that compare the two.
void GlSetLevelZeroSampler(bool on);

// What the frame so far asked for goes to the driver now (a flush), so that a renderer
// that draws on threads of its own draws it while the caller waits for its time to
// present. Nothing without a device.
void GlSubmitFrame();
