// The play part of a play-mode frame, after the panel pass: the game messages, the
// object pass, the end-of-board tests, the bonus pass, queueing the shown slots' meshes
// and the board clock.
#pragma once

#include "core/engine.h"

void RunPlayFrame(Engine& e);

// After the object pass: no block left starts the next board, no ball left takes a
// life and sets the balls up again, and a lost game goes back to the first board.
void RunEndOfPassTests(Engine& e);
