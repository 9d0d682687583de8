// Screenshots for the scenario runner: the frame about to be presented is read back from
// the device and written as a PNG when the game frame being run was asked for one.
#pragma once
#include "platform/gfx.h"

struct Engine;

// Writes the back buffer to the runner's screenshot path of this game frame, if any. The
// pixel buffer is allocated at the first screenshot and kept for the run.
void SaveScreenshotIfAsked(Engine& e, const GfxDevice* gfx);
