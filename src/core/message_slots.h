// The message slots are the Engine's (Engine::messages): any layer reports to the player
// by filling one, and the GUI turns each slot in use into a timed box
// (gui/message_boxes.h). A slot is free at kFreeMessageTimer or less, shown above 0
// (pinned at 9000 or more), and hidden but still blocking an identical message between.
#pragma once
#include <cstdint>

struct Engine;

constexpr float kFreeMessageTimer = -10.0f;

// A timed message box of the text in a free message slot for `duration` (a text already
// shown is not shown twice).
int32_t CreateMessage(Engine& e, int32_t duration, const char* text);
