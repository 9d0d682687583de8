// The timed message boxes and the loop-check dialog, and the fixed places of the 20
// message slots.
#pragma once
#include <cstdint>

#include "core/message_slots.h"  // CreateMessage, which fills the slots these boxes show

struct Engine;

// Frees every message slot and gives it its place: columns of 11 slots from (20, 20),
// 200 units apart, rows 50 units apart.
void LayOutMessageSlots(Engine& e);

// Draws the message of a slot and counts its time down in real seconds.
int32_t ProcessMessage(Engine& e, int32_t slot);
// Counts one check of a loop; past the limit between two frames the loop-check dialog
// asks whether to go on.
void CheckLoop(Engine& e);
