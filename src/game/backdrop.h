// The backdrop: with Backdrop on, a far textured ground ("backdrop") under and around the
// board, so the screen around the arena is not black. Two triangles in the world vertex
// list, drawn behind everything the board holds.
#pragma once
#include "core/engine.h"

// Queues the backdrop quad. In play the world vertex list holds nothing else, so its
// first marks are freed first; the editor frees them itself before its floor.
void QueueBackdrop(Engine& e, bool freeListFirst);
