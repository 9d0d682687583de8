// The immediate-mode widgets (widgets.cpp). Each call draws one widget for this frame and
// says at once what the pointer did to it; rectangles are in GUI units (800 x 600).
#pragma once
#include <cstdint>

#include "gui/gui_types.h"

struct Engine;

// A white text on the rectangle (left-aligned or centred): 1 when it was clicked, else the
// index of its text item (-1 when none was queued).
int32_t Label(Engine& e, RectF rect, const char* text, int32_t leftAligned);
// The same, standing in the middle of the rectangle top to bottom while CentredTexts is on
// (a text box's text, a slider's number); otherwise just a Label.
int32_t CentredLabel(Engine& e, RectF rect, const char* text, int32_t leftAligned);
// Frame `frame` of `frameCount` of a texture on the rectangle: 0 when the pointer is
// not over it, 1 when it is, 2 when it was clicked.
int32_t Image(Engine& e, RectF rect, int32_t texture, int32_t frame, int32_t frameCount);
// A button with its caption (in its middle, top to bottom, with CentredTexts); 1 when it
// was clicked.
int32_t Button(Engine& e, RectF rect, const char* caption);
// A check box; the state after this frame's click.
int32_t CheckBox(Engine& e, RectF rect, int32_t checked);
// Horizontal and vertical sliders from 0 to maximum; the value after this frame.
int32_t SliderH(Engine& e, RectF rect, int32_t value, int32_t maximum);
int32_t SliderV(Engine& e, RectF rect, int32_t value, int32_t maximum);
// A list of the lines of items, the current one marked; the item chosen after this frame.
int32_t OptionList(Engine& e, RectF rect, const char* items, int32_t current);
// The texts queued so far whose centre lies inside the rectangle fade (or vanish at low
// quality), so a panel drawn over them hides them; returns 1.
int32_t CoverTexts(Engine& e, RectF rect);
