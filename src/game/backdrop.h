// The backdrop: with Backdrop on, a far textured ground ("backdrop") around the board, so
// the screen around the arena is not black. Four quads in the world vertex list, below
// everything the board holds.
#pragma once
#include "core/engine.h"

// Queues the backdrop's quads. In play the world vertex list holds nothing else, so its
// first marks are freed first; the editor frees them itself before its floor.
void QueueBackdrop(Engine& e, bool freeListFirst);
