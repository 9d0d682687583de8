// Balls and what they hit on the collision grid: the ball and Iball steps (four probe
// cells around the ball, bounces, moving), HitCell (a block is destroyed, a hard wall or
// hard block is worn down, the paddle sends the ball off at an angle, a killer takes it)
// and the paddle step (its own cell mark and the push-back out of walls).
//
// Cells outside the 50 x 50 grid are walls for a ball: a probe outside reads as
// CellStandalone with no Object, so it bounces and nothing is hit. For the paddle a cell
// outside is a wall as well: the pieces in its row undo this frame's move, and no mark is
// written outside.
#pragma once
#include <cstdint>

#include "core/engine.h"

// A ball Object touched the cell at column and row (0..49): applies the hit to whatever
// marked the cell.
void HitCell(Engine& e, int32_t column, int32_t row, int32_t ball);

// The steps the object pass runs for an Object with "Ball;", "Iball;" and "Paddle;".
void BallStep(Engine& e, int32_t ball, ObjectTemplate& slot);
void IballStep(Engine& e, int32_t ball, ObjectTemplate& slot);
// fromX is where the paddle piece stood before this frame moved it: the step looks at
// every cell of its row from there to where it stands now.
void PaddleStep(Engine& e, int32_t piece, ObjectTemplate& slot, float fromX);
