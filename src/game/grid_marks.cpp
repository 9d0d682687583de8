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
constexpr int32_t kGridCells = kGridSize * kGridSize;
constexpr int32_t kMaxListed = 4 * kGridCells;

struct ListedCell {
  int16_t cell;  // column * kGridSize + row
  int16_t next;  // the Object's listed cell before this one, -1 none
};

struct GridMarks {
  const World* world = nullptr;  // whose grid the lists describe
  bool valid = false;            // the lists hold every marked cell of that grid
  bool inPass = false;
  GridCell lastPass[kGridSize][kGridSize];  // the grid as the last pass left it
  int16_t latest[kMaxObjects];              // each Object's latest listed cell, -1 none
  ListedCell cells[kMaxListed];
  int32_t count = 0;
};
GridMarks s_marks;

bool IsMark(const GridCell& cell) {
  return cell.type != CellEmpty && cell.object >= 0 && cell.object < kMaxObjects;
}

void List(int32_t cell, int32_t object) {
  s_marks.cells[s_marks.count] = {static_cast<int16_t>(cell), s_marks.latest[object]};
  s_marks.latest[object] = static_cast<int16_t>(s_marks.count++);
}

// From the whole grid: at most one entry for each of its cells.
void MakeLists(World& world) {
  s_marks.world = &world;
  s_marks.valid = true;
  s_marks.count = 0;
  for (int16_t& latest : s_marks.latest) latest = -1;
  for (int32_t c = 0; c < kGridSize; ++c)
    for (int32_t r = 0; r < kGridSize; ++r)
      if (IsMark(world.grid[c][r])) List(c * kGridSize + r, world.grid[c][r].object);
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
  s_marks.inPass = true;
  const bool kept = s_marks.valid && s_marks.world == &world &&
                    std::memcmp(s_marks.lastPass, world.grid, sizeof(world.grid)) == 0;
  if (!kept) MakeLists(world);
}

void EndGridMarks(World& world) {
  std::memcpy(s_marks.lastPass, world.grid, sizeof(world.grid));
  s_marks.inPass = false;
}

void ListNewMark(World& world, const GridCell& cell, int32_t object) {
  if (!s_marks.valid || s_marks.world != &world || object < 0 || object >= kMaxObjects) return;
  // Full: given up until the next pass makes them afresh; clearings look at the grid.
  if (s_marks.count >= kMaxListed) {
    s_marks.valid = false;
    return;
  }
  List(CellIndex(world, cell), object);
}

void ClearMarksOf(World& world, int32_t piece) {
  if (s_marks.inPass && s_marks.valid && s_marks.world == &world && piece >= 0 && piece < kMaxObjects) {
    for (int32_t k = s_marks.latest[piece]; k >= 0; k = s_marks.cells[k].next) {
      GridCell& cell = CellOfIndex(world, s_marks.cells[k].cell);
      if (cell.object == piece) cell.type = CellEmpty;
    }
    // No cell holds the piece's mark now: its list starts again empty.
    s_marks.latest[piece] = -1;
    return;
  }
  for (auto& column : world.grid)
    for (GridCell& cell : column)
      if (cell.object == piece) cell.type = CellEmpty;
}
