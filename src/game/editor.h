// The board editor's frame: the pointer's world point laid onto the floor, a preview of
// the template being placed that follows it snapped to the grid, placing with a click
// (or painting with Shift and the left button held), the floor quad, picking pieces by
// their boxes or with a rubber band, the warnings about an unplayable board every
// hundredth frame, and the queueing of every shown slot. The world quads and the
// projection onto the screen that it uses (AddWorldQuad, ProjectToScreen) live here too.
#pragma once
#include <cstdint>

#include "core/engine.h"

constexpr float kFloorHeight = 0.5f;  // the plane pieces are placed on

// Moves worldMouse along the line from the eye through it onto the plane y = 0.5. A line
// that runs level with the eye never meets the plane: worldMouse then stays as it is.
void MoveMouseOntoFloor(Engine& e);

// The editor pass of an editor frame, run after the editor messages.
void RunEditorPass(Engine& e);

// A textured quad in the world, from (x0, y0, z0) to (x1, y1, z1), into the world strips.
int32_t AddWorldQuad(Engine& e, float x0, float y0, float z0, float x1, float y1, float z1,
                     const char* texture);
// The same with the texture slot already looked up (-1 none), for a pass that lays many
// quads of one texture.
int32_t AddWorldQuadOfTexture(Engine& e, float x0, float y0, float z0, float x1, float y1, float z1,
                              int32_t texture);
// The device pixel a world point falls on, with the view and projection of the frame.
PointI ProjectToScreen(Engine& e, float x, float y, float z);
