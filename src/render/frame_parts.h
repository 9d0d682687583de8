// The pieces of a rendered frame that live in their own files: the cursor and the texts.
// RenderFrame calls them in its order; nothing else does.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

struct Engine;

// The cursor quad by m.type and the info panel: its texture and, when the pointer moved,
// its corners. 0, or the failure code when mouseobject cannot be locked.
int32_t DrawCursor(Engine& e, const GfxDevice* gfx);
// The frame-rate figures (while ShowFps is on), the text items, the list-log window and the F2 overlay; only
// when font 1 exists.
void DrawTexts(Engine& e, const GfxDevice* gfx);
