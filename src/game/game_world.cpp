// Access to the board in play, its slots and its grid cells.
#include "game/game_world.h"

#include <cstring>

// Turns the engine's current indexes, action text and frame rate into checked values, so callers
// get null, false or 0 instead of a bad access.
Board* CurrentBoard(Engine& e) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return nullptr;
  if (e.inBoard < 0 || e.inBoard >= kMaxBoards) return nullptr;
  return &e.world.boardsets[e.inBoardset].boards[e.inBoard];
}

bool ActHas(const char (&act)[50], const char* fragment) {
  // An action may fill all 50 characters with no terminator, so the length is bounded here and
  // memmem searches by length.
  size_t length = strnlen(act, sizeof(act));
  size_t wanted = std::strlen(fragment);
  // An empty fragment matches any action, even an empty one.
  if (wanted == 0 || wanted > length) return wanted == 0;
  return memmem(act, length, fragment, wanted) != nullptr;
}

float FrameRate(const Engine& e) { return e.fpsCurrent; }

// 50 frames per second gives 0.02; the test avoids dividing by 0.
float SecondsPerFrame(const Engine& e) { return e.fpsCurrent > 0.0f ? 1.0f / e.fpsCurrent : 0.0f; }
