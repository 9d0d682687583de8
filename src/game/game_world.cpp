// Access to the board in play, its slots and its grid cells.
#include "game/game_world.h"

#include <cstring>

Board* CurrentBoard(Engine& e) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return nullptr;
  if (e.inBoard < 0 || e.inBoard >= kMaxBoards) return nullptr;
  return &e.world.boardsets[e.inBoardset].boards[e.inBoard];
}

ObjectTemplate* LinkedSlot(Engine& e, const Object& object) {
  if (object.link < 0 || object.link >= kMaxEObj) return nullptr;
  return &e.world.eobj[object.link];
}

ObjectTemplate* LiveSlot(Engine& e, const Object& object) {
  ObjectTemplate* slot = LinkedSlot(e, object);
  return slot && slot->used == 1 ? slot : nullptr;
}

int32_t GridIndex(float coordinate) {
  // Truncation toward zero maps everything above -1 and below 50 onto 0..49; the test
  // is written so that a value that is no number falls outside as well.
  if (!(coordinate > -1.0f) || !(coordinate < static_cast<float>(kGridSize))) return -1;
  return static_cast<int32_t>(coordinate);
}

GridCell* CellAtCoordinates(World& world, float column, float row) {
  int32_t c = GridIndex(column);
  int32_t r = GridIndex(row);
  if (c < 0 || r < 0) return nullptr;
  return &world.grid[c][r];
}

GridCell* CellOfPosition(World& world, float x, float z) {
  return CellAtCoordinates(world, x + 0.5f, z + 0.5f);
}

bool ActHas(const char (&act)[50], const char* fragment) {
  size_t length = strnlen(act, sizeof(act));
  size_t wanted = std::strlen(fragment);
  if (wanted == 0 || wanted > length) return wanted == 0;
  return memmem(act, length, fragment, wanted) != nullptr;
}

float FrameRate(const Engine& e) { return e.fpsCurrent; }

float SecondsPerFrame(const Engine& e) { return e.fpsCurrent > 0.0f ? 1.0f / e.fpsCurrent : 0.0f; }
