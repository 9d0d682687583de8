// Screenshots of presented frames: for the scenario runner, the frame of a game frame it
// was asked for (--screenshot); for the player, the frame after the screenshot key went
// down, saved as Screenshots/pellix-DATE-TIME.png in the folder the game writes to, with
// a brief message saying so.
#pragma once
#include "platform/gfx.h"

struct Engine;

// Writes the back buffer to the runner's screenshot path of this game frame, if any. The
// pixel buffer is allocated at the first screenshot and kept on the Engine until a reset.
void SaveScreenshotIfAsked(Engine& e, const GfxDevice* gfx);
// The player asked for a screenshot: the frame rendered next is saved.
void RequestPlayerScreenshot(Engine& e);
void SavePlayerScreenshotIfAsked(Engine& e, const GfxDevice* gfx);
// The file name of a player's screenshot taken at this local time, and a second try
// number (0 for the first), e.g. "Screenshots/pellix-2026-12-21-07-45-12.png".
void PlayerScreenshotName(int year, int month, int day, int hour, int minute, int second, int attempt,
                          char* out, size_t outSize);
