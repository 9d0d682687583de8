// The listed marks of the paddle pieces through one object pass (grid_marks.h).
//
// Within a pass a cell comes to hold a piece's mark (a type other than CellEmpty and the
// piece as its Object) only by a mark written through MarkGridCell: every other write of
// the pass empties a cell. So the cells listed when the lists are made, and every cell
// added since, hold all of a piece's marks; a listed cell that another Object marked or
// that was emptied since is checked and passed over.
#include "game/grid_marks.h"

#include "content/action_text.h"

namespace {
constexpr int32_t kMaxListed = 4 * kGridSize * kGridSize;

struct ListedCell {
  int16_t cell;  // column * kGridSize + row
  int16_t next;  // the next listed cell of the same Object, -1 none
};

struct GridMarks {
  World* world = nullptr;  // the grid of the pass in progress; null outside one or once full
  const Board* board = nullptr;
  bool listed = false;
  uint8_t piece[kMaxObjects];  // the Object was a paddle piece when the cells were listed
  int16_t first[kMaxObjects];  // its latest listed cell, -1 none
  ListedCell cells[kMaxListed];
  int32_t count = 0;
};
GridMarks s_marks;

int32_t CellIndex(const World& world, const GridCell& cell) {
  const uintptr_t offset =
      reinterpret_cast<uintptr_t>(&cell) - reinterpret_cast<uintptr_t>(&world.grid[0][0]);
  return static_cast<int32_t>(offset / sizeof(GridCell));
}

// False (and the lists given up for the rest of the pass) when they are full.
bool List(int32_t cell, int32_t object) {
  if (s_marks.count >= kMaxListed) {
    s_marks.world = nullptr;
    return false;
  }
  s_marks.cells[s_marks.count] = {static_cast<int16_t>(cell), s_marks.first[object]};
  s_marks.first[object] = static_cast<int16_t>(s_marks.count++);
  return true;
}

void ListCells(World& world) {
  // The pieces lie between the lowest and the highest index of one, usually a short run.
  int32_t lowest = kMaxObjects, highest = -1;
  for (int32_t o = 0; o < kMaxObjects; ++o) {
    const bool piece = HasFragment(s_marks.board->objects[o], kRowPaddle);
    s_marks.piece[o] = piece ? 1 : 0;
    s_marks.first[o] = -1;
    if (piece && lowest == kMaxObjects) lowest = o;
    if (piece) highest = o;
  }
  s_marks.count = 0;
  s_marks.listed = true;
  if (highest < 0) return;
  const uint32_t span = static_cast<uint32_t>(highest - lowest);
  for (int32_t c = 0; c < kGridSize; ++c)
    for (int32_t r = 0; r < kGridSize; ++r) {
      const GridCell& cell = world.grid[c][r];
      const uint32_t above = static_cast<uint32_t>(cell.object) - static_cast<uint32_t>(lowest);
      if (cell.type == CellEmpty || above > span) continue;
      if (s_marks.piece[cell.object] && !List(c * kGridSize + r, cell.object)) return;
    }
}

bool IsListedPiece(const World& world, int32_t object) {
  return s_marks.world == &world && s_marks.listed && object >= 0 && object < kMaxObjects &&
         s_marks.piece[object];
}
}  // namespace

void BeginGridMarks(World& world, const Board& board) {
  s_marks.world = &world;
  s_marks.board = &board;
  s_marks.listed = false;
}

void EndGridMarks() {
  s_marks.world = nullptr;
  s_marks.board = nullptr;
  s_marks.listed = false;
}

void ListNewMark(World& world, const GridCell& cell, int32_t object) {
  if (IsListedPiece(world, object)) List(CellIndex(world, cell), object);
}

void ClearMarksOf(World& world, int32_t piece) {
  if (s_marks.world == &world && !s_marks.listed) ListCells(world);
  if (IsListedPiece(world, piece)) {
    for (int32_t k = s_marks.first[piece]; k >= 0; k = s_marks.cells[k].next) {
      GridCell& cell = world.grid[s_marks.cells[k].cell / kGridSize][s_marks.cells[k].cell % kGridSize];
      if (cell.object == piece) cell.type = CellEmpty;
    }
    return;
  }
  for (auto& column : world.grid)
    for (GridCell& cell : column)
      if (cell.object == piece) cell.type = CellEmpty;
}
