// The marks paddle pieces leave on the grid, found without looking at every cell. Each
// frame every paddle piece first clears every cell it marked before; looking at all 2500
// cells for each piece costs more than the rest of its step. Through one object pass the
// cells of the paddle pieces are therefore listed once, at the first clearing, and every
// mark written later in the pass is added to the lists; a clearing then visits only the
// listed cells and checks each one, so the result is the same as looking at the whole grid.
//
// Outside a pass (a test stepping a piece alone) and when the fixed lists are full, a
// clearing looks at the whole grid.
#pragma once
#include <cstdint>

#include "core/engine.h"

// The object pass over `board` begins and ends on `world`'s grid.
void BeginGridMarks(World& world, const Board& board);
void EndGridMarks();

// The cell takes a mark: its type (not CellEmpty) and the Object that marked it. Every
// mark of the object pass is written through here.
inline void MarkGridCell(World& world, GridCell& cell, int32_t type, int32_t object);

// A mark that the cell does not hold already may have to be listed.
void ListNewMark(World& world, const GridCell& cell, int32_t object);

// Defined here: most marks of a pass are the ones the cells hold already.
inline void MarkGridCell(World& world, GridCell& cell, int32_t type, int32_t object) {
  const bool held = cell.type != CellEmpty && cell.object == object;
  if (type != CellEmpty && !held) ListNewMark(world, cell, object);
  cell.type = type;
  cell.object = object;
}

// Every cell whose Object is `piece` becomes empty; its Object stays.
void ClearMarksOf(World& world, int32_t piece);
