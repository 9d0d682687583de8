// The GUI kept between frames: while no world is drawn under it, the picture of the
// frame's clear and GUI quads is kept on the device, and a later frame whose quads are
// the same in every byte (positions, texture coordinates, colours, textures), with the
// same clear colour and device size, puts that picture back instead of drawing them
// again. Any change (a hovered button, a moved knob, a sliding panel, another screen or
// theme, a new window size) is a different set of quads and draws anew; a device that
// lost its kept picture (reset, resized, new) refuses it and the quads are drawn. The
// cursor and the texts are drawn over it every frame, in their order, as before. The
// picture is the same either way, so it needs no switch of its own; a device that keeps no
// pictures (the null device unless a test asks, the OpenGL one with PELLIX_GUI_CACHE=0
// in the environment) draws every frame.
#pragma once
#include <cstdint>

#include "platform/gfx.h"
#include "render/render_queues.h"

struct Engine;

// The quads of the last frame that could be kept, and whether the picture kept on the
// device is theirs. A picture is only kept once the same quads came twice in a row, so
// that frames that change every time (a sliding panel) do not pay for a copy they never
// use. Filled by the renderer, cleared with the engine.
struct GuiCache {
  uint8_t stored;      // the fields below hold a frame's quads
  uint8_t kept;        // the device keeps the picture of those quads
  uint8_t sameAsLast;  // this frame's quads are those (set by GuiUnchanged)
  uint32_t clearColour;
  int32_t deviceWidth, deviceHeight;
  int32_t quadCount;  // vertices
  ScreenVertex quads[kMaxQuadVertices];
  const GfxTexture* textures[kMaxQuadVertices / 4];  // of each quad, as drawn
};

// Whether this frame's GUI may come from the kept picture: the device can keep one and
// no world is drawn under the GUI.
bool GuiKeepable(const Engine& e, const GfxDevice* gfx);
// Whether this frame's quads and clear are those of the picture the device keeps, so
// that RestoreGui may put it back instead; asked once a frame, before the clear.
bool GuiUnchanged(Engine& e, uint32_t clearColour);
// Puts the kept picture back; false when the device refused it (the quads must then be
// drawn).
bool RestoreGui(Engine& e, const GfxDevice* gfx);
// After the quads were drawn (still queued): keeps the picture drawn so far when they are
// those of the last frame, else remembers them.
void KeepGui(Engine& e, const GfxDevice* gfx, uint32_t clearColour);
