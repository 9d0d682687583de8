// Shared access for the play-frame modules: the board in play, an Object's live slot,
// grid cells by position, action-fragment tests and the frame's time step. Everything
// here reads or points into the engine's fixed tables; nothing is kept between calls.
#pragma once
#include <cstdint>

#include "content/action_text.h"
#include "content/name_indexes.h"
#include "core/engine.h"

// The Board `in_board` of the Boardset `in_boardset`, or null when either index names
// no slot (in_board is raised past the last board when a set is finished).
Board* CurrentBoard(Engine& e);

// The EObj slot an Object's link names, or null when the link is no slot index.
ObjectTemplate* LinkedSlot(Engine& e, const Object& object);
// The linked slot only while it is live (its used byte is 1).
ObjectTemplate* LiveSlot(Engine& e, const Object& object);

// The grid index of one coordinate, truncated toward zero; -1 outside 0..49 (also for
// values that are no number).
int32_t GridIndex(float coordinate);
// The cell at already offset coordinates (each truncated), or null outside the grid.
GridCell* CellAtCoordinates(World& world, float column, float row);
// The cell of a position: the whole parts of x + 0.5 and z + 0.5.
GridCell* CellOfPosition(World& world, float x, float z);

// Case-sensitive substring test on an action string of at most 50 characters.
bool ActHas(const char (&act)[50], const char* fragment);

// The renderer's current frames per second, and the seconds one frame lasts at that
// rate. Before the first rendered frame the rate is 0 and a frame lasts no time: nothing
// that is scaled by time moves then.
float FrameRate(const Engine& e);
float SecondsPerFrame(const Engine& e);
