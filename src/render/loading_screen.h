// Showing a loading screen: the status line goes into text item 0, the loading screen is
// queued when it is due (or always while forceDraw is set) and then rendered at once.
#pragma once
#include <cstdint>

struct Engine;

// Copies the status text (none: the line stays as it is) into text item 0, then
// DrawLoadingScreen and, when it queued a screen, RenderFrame.
void ShowLoadingScreen(Engine& e, const char* status);

// Queues the loading screen when it is due (or while forceDraw is set); 1 when it did.
int32_t DrawLoadingScreen(Engine& e);
