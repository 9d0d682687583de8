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

// The live slot an Object's link names, or null when the link is no slot index.
inline ObjectTemplate* LinkedSlot(Engine& e, const Object& object);
// The linked slot only while it is live (its used byte is 1).
inline ObjectTemplate* LiveSlot(Engine& e, const Object& object);

// The grid index of one coordinate, truncated toward zero; -1 outside 0..49 (also for
// values that are no number).
inline int32_t GridIndex(float coordinate);
// The cell at already offset coordinates (each truncated), or null outside the grid.
inline GridCell* CellAtCoordinates(World& world, float column, float row);
// The cell of a position: the whole parts of x + 0.5 and z + 0.5.
inline GridCell* CellOfPosition(World& world, float x, float z);

// Case-sensitive substring test on an action string of at most 50 characters.
bool ActHas(const char (&act)[50], const char* fragment);

// The renderer's current frames per second, and the seconds one frame lasts at that
// rate. Before the first rendered frame the rate is 0 and a frame lasts no time: nothing
// that is scaled by time moves then.
float FrameRate(const Engine& e);
float SecondsPerFrame(const Engine& e);

// Defined here: the object pass asks these for every Object of the board.
inline ObjectTemplate* LinkedSlot(Engine& e, const Object& object) {
  if (object.link < 0 || object.link >= kMaxLiveSlots) return nullptr;
  return &e.world.liveSlots[object.link];
}

inline ObjectTemplate* LiveSlot(Engine& e, const Object& object) {
  ObjectTemplate* slot = LinkedSlot(e, object);
  return slot && slot->used == 1 ? slot : nullptr;
}

inline int32_t GridIndex(float coordinate) {
  // Truncation toward zero maps everything above -1 and below 50 onto 0..49; the test
  // is written so that a value that is no number falls outside as well.
  if (!(coordinate > -1.0f) || !(coordinate < static_cast<float>(kGridSize))) return -1;
  return static_cast<int32_t>(coordinate);
}

inline GridCell* CellAtCoordinates(World& world, float column, float row) {
  int32_t c = GridIndex(column);
  int32_t r = GridIndex(row);
  if (c < 0 || r < 0) return nullptr;
  return &world.grid[c][r];
}

inline GridCell* CellOfPosition(World& world, float x, float z) {
  return CellAtCoordinates(world, x + 0.5f, z + 0.5f);
}
