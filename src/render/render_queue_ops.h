// Appending to the four render queues. Every append checks for room first: a full queue
// drops what does not fit (a whole quad, a whole run of world vertices, a whole text item
// or mesh instance) and reports it by its result, so no queue is ever written past its end.
// Producers that ignore the result simply lose that piece of the frame.
#pragma once
#include <cstdint>

#include "render/gui_units.h"
#include "render/render_queues.h"

// A text item at the count; its index, or -1 when the text list is full. The text is cut
// to the item's 100-character field.
int32_t QueueTextItem(RenderQueues& queues, RectF rect, int32_t font, int32_t leftAligned, uint32_t colour,
                      const char* text);

// A quad in device pixels, as four vertices bottom-left, top-left, bottom-right, top-right
// with v 1, 0, 1, 0 and u0 on the left, u1 on the right; the texture index stands beside
// the fourth vertex. Only x, y, u and v are written: z, rhw and colour keep their presets.
// The index of its first vertex, or -1 when fewer than four vertices are left.
int32_t QueueScreenQuad(RenderQueues& queues, float left, float top, float right, float bottom, float u0,
                        float u1, int32_t texture);

// A run of world vertices with their strip marks, all or nothing (half a strip would draw
// garbage). The index of the first, or -1 when the run does not fit.
int32_t QueueWorldVertices(RenderQueues& queues, const WorldVertex* vertices, const StripMark* marks,
                           int32_t count);

// The next mesh instance, counted; null when the list is full.
MeshInstance* QueueMeshInstance(RenderQueues& queues);
