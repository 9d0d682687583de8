// The marks Objects leave on the grid, found without looking at every cell. Each frame
// every paddle piece first clears every cell it marked before; looking at all 2500 cells
// for each piece costs more than the rest of its step. So the cells each Object marked are
// kept in lists: made from the whole grid, and every mark written later is added. A
// clearing visits only the piece's listed cells and checks each one, so the result is the
// same as looking at the whole grid.
//
// Between passes the grid may be written in other ways (a board starting, a test): a pass
// keeps the lists only when it finds the grid exactly as the last pass left it, and makes
// them afresh otherwise. Outside a pass a clearing looks at the whole grid.
#pragma once
#include <cstdint>

#include "core/engine.h"

// The object pass begins and ends on `world`'s grid.
void BeginGridMarks(World& world);
void EndGridMarks(World& world);

// The cell takes a mark: its type (not CellEmpty) and the Object that marked it. Every
// mark of the game is written through here.
inline void MarkGridCell(World& world, GridCell& cell, int32_t type, int32_t object);

// A mark the cell did not hold before has been written: it is listed.
void ListNewMark(World& world, const GridCell& cell, int32_t object);

// Every cell whose Object is `piece` becomes empty; its Object stays.
void ClearMarksOf(World& world, int32_t piece);

// Defined here: most marks of a pass are the ones the cells hold already.
inline void MarkGridCell(World& world, GridCell& cell, int32_t type, int32_t object) {
  const bool held = cell.type != CellEmpty && cell.object == object;
  cell.type = type;
  cell.object = object;
  if (type != CellEmpty && !held) ListNewMark(world, cell, object);
}
