// The timed message boxes and the loop-check dialog, and the fixed places of the 20
// message slots.
#pragma once
#include <cstdint>

struct Engine;

// Frees every message slot and gives it its place: columns of 11 slots from (20, 20),
// 200 units apart, rows 50 units apart.
void LayOutMessageSlots(Engine& e);

// A timed message box of the text in a free message slot for `duration` (a text already
// shown is not shown twice).
int32_t CreateMessage(Engine& e, int32_t duration, const char* text);
// Draws the message of a slot and counts its time down in real seconds.
int32_t ProcessMessage(Engine& e, int32_t slot);
// Counts one check of a loop; past the limit between two frames the loop-check dialog
// asks whether to go on.
void CheckLoop(Engine& e);
