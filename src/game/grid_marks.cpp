// The listed marks of the grid (grid_marks.h).
//
// The lists hold, for every Object, every cell that has its mark (a type other than
// CellEmpty and the Object as the cell's): a cell comes to hold a mark only through
// MarkGridCell, which lists it, and every other write the game makes empties a cell. A
// listed cell may have been emptied or marked by another Object since; a clearing checks
// each one. A copy of the grid as the last pass left it tells the next pass whether
// anything else wrote it in between.
#include "game/grid_marks.h"

#include <cstring>

namespace {
constexpr int32_t kMaxListed = GridMarkLists::kMaxListed;

bool IsMark(const GridCell& cell) {
  return cell.type != CellEmpty && cell.object >= 0 && cell.object < kMaxObjects;
}

void List(GridMarkLists& marks, int32_t cell, int32_t object) {
  marks.cells[marks.count] = {static_cast<int16_t>(cell), marks.latest[object]};
  marks.latest[object] = static_cast<int16_t>(marks.count++);
}

// From the whole grid: at most one entry for each of its cells.
void MakeLists(World& world) {
  GridMarkLists& marks = world.gridMarks;
  marks.valid = true;
  marks.count = 0;
  for (int16_t& latest : marks.latest) latest = -1;
  for (int32_t c = 0; c < kGridSize; ++c)
    for (int32_t r = 0; r < kGridSize; ++r)
      if (IsMark(world.grid[c][r])) List(marks, c * kGridSize + r, world.grid[c][r].object);
}

int32_t CellIndex(const World& world, const GridCell& cell) {
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(&cell) - reinterpret_cast<uintptr_t>(&world.grid[0][0]);
  return static_cast<int32_t>(offset / sizeof(GridCell));
}

GridCell& CellOfIndex(World& world, int32_t index) {
  return world.grid[index / kGridSize][index % kGridSize];
}
}  // namespace

void BeginGridMarks(World& world) {
  GridMarkLists& marks = world.gridMarks;
  marks.inPass = true;
  const bool kept = marks.valid && std::memcmp(marks.lastPass, world.grid, sizeof(world.grid)) == 0;
  if (!kept) MakeLists(world);
}

void EndGridMarks(World& world) {
  std::memcpy(world.gridMarks.lastPass, world.grid, sizeof(world.grid));
  world.gridMarks.inPass = false;
}

void ListNewMark(World& world, const GridCell& cell, int32_t object) {
  GridMarkLists& marks = world.gridMarks;
  if (!marks.valid || object < 0 || object >= kMaxObjects) return;
  // Full: given up until the next pass makes them afresh; clearings look at the grid.
  if (marks.count >= kMaxListed) {
    marks.valid = false;
    return;
  }
  List(marks, CellIndex(world, cell), object);
}

void ClearMarksOf(World& world, int32_t piece) {
  GridMarkLists& marks = world.gridMarks;
  if (marks.inPass && marks.valid && piece >= 0 && piece < kMaxObjects) {
    for (int32_t k = marks.latest[piece]; k >= 0; k = marks.cells[k].next) {
      GridCell& cell = CellOfIndex(world, marks.cells[k].cell);
      if (cell.object == piece) cell.type = CellEmpty;
    }
    // No cell holds the piece's mark now: its list starts again empty.
    marks.latest[piece] = -1;
    return;
  }
  for (auto& column : world.grid)
    for (GridCell& cell : column)
      if (cell.object == piece) cell.type = CellEmpty;
}
