// The timed message boxes and the loop-check dialog (Engine members), and the fixed
// places of the 20 message slots.
#pragma once

struct Engine;

// Frees every message slot and gives it its place: columns of 11 slots from (20, 20),
// 200 units apart, rows 50 units apart.
void LayOutMessageSlots(Engine& e);
