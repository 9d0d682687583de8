// Panel processing (panels.cpp): one panel brought to the screen for one frame, in the
// target rectangle that stands for the whole screen.
#pragma once
#include <cstdint>

#include "gui/gui_types.h"

// How near its place a sliding panel stops with PannSnap, in the GUI's 800 x 600 units.
constexpr float kPannSnapUnits = 0.25f;

struct Engine;

// Runs, animates and draws the panel in (x1, y1)-(x2, y2) in the given mode (preview mode
// runs no scripts and shows special widgets as images).
int32_t ProcessPanel(Engine& e, float x1, float y1, float x2, float y2, int32_t mode, Panel& panel);

// Where a closed panel stands once it rolled away: its top and bottom on the screen edge
// nearer its home. With PannSteady a panel is read there (content/engine_file.cpp), so a
// panel that is not open never shows at its home in the first frames, rolling away from
// it; a panel as large as the screen does not slide at all.
void PlacePanelOutOfSight(Panel& p);
