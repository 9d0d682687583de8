// A small play world for the game tests: a clean engine at 60 frames per second, board
// set 0 with board 0 in play, the templates of the built-in kinds (one mesh part each),
// and helpers that place pieces and start the board.
#pragma once
#include <gtest/gtest.h>

#include "core/engine.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  Board& TheBoard();
  // A template with one mesh part "cube" on the box 0..1; returns its index.
  int32_t AddTemplate(const char* name);
  // The next free Object of the board: used, with this name and board action.
  int32_t Place(const char* name, const char* act, float x, float z);
  // Board start as "reload." does it.
  void Start();
  ObjectTemplate& SlotOf(int32_t object);
  Object& ObjectAt(int32_t object);
  GridCell& Cell(int32_t column, int32_t row);

  Engine& e = TheEngine();
};
