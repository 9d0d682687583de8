// Ball and Iball steps, hits on grid cells, and the paddle's mark and push-back.
#include "game/balls.h"

#include <cmath>

#include "content/sounds.h"
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/grid_marks.h"
#include "game/set_look.h"
#include "platform/saturating_sum.h"

namespace {
constexpr float kBallUnitsPerSecond = 10.0f;  // a velocity of length 1 moves this far
constexpr float kStalledSpeed = 0.5f;
constexpr float kPaddleMaxVx = 0.9f;

// The four cells a ball looks at, in the order they are tested: right, left, far, near.
// Each probe tests one velocity component and only when it points toward the cell.
struct Probe {
  float dx, dz;   // offset from the ball position before truncation
  bool alongZ;    // tests vz (else vx)
  bool positive;  // tests for a component above 0 (else below 0)
};
constexpr Probe kProbes[] = {
    {1.0f, 0.5f, false, true},
    {0.0f, 0.5f, false, false},
    {0.5f, 1.0f, true, true},
    {0.5f, 0.0f, true, false},
};

struct ProbeCell {
  GridCell* cell;  // null outside the grid
  int32_t column, row;
};

ProbeCell LocateProbe(Engine& e, const ObjectTemplate& slot, const Probe& probe) {
  int32_t c = GridIndex(slot.x + probe.dx);
  int32_t r = GridIndex(slot.z + probe.dz);
  if (c < 0 || r < 0) return {nullptr, c, r};
  return {&e.world.grid[c][r], c, r};
}

int32_t ProbeType(const ProbeCell& probe) { return probe.cell ? probe.cell->type : CellStandalone; }

bool PointsToward(const Probe& probe, float component) {
  return probe.positive ? component > 0.0f : component < 0.0f;
}

// What a ball is heard hitting: a cell type before the hit (outside the grid counts as a
// wall); a killer is heard when the last ball is gone.
void HitSound(Engine& e, int32_t type, float x) {
  switch (type) {
    case CellDest: PlaySound(e, kSoundBlock, x); return;
    case CellPaddle: PlaySound(e, kSoundPaddle, x); return;
    case CellHWall:
    case CellH2Wall:
    case CellHBlock: PlaySound(e, kSoundHardwall, x); return;
    case CellKiller:
    case CellEmpty: return;
    default: PlaySound(e, kSoundWall, x); return;
  }
}

bool Wears(int32_t type) { return type == CellHWall || type == CellH2Wall || type == CellHBlock; }

void RestartStalled(Engine& e, ObjectTemplate& slot) {
  if (std::sqrt(slot.vx * slot.vx + slot.vz * slot.vz) >= kStalledSpeed) return;
  slot.vx = e.Random01() - 0.5f;
  slot.vz = std::sqrt(1.0f - slot.vx * slot.vx);
}

void MoveBall(Engine& e, ObjectTemplate& slot) {
  float step = kBallUnitsPerSecond * SecondsPerFrame(e);
  slot.x += slot.vx * step;
  slot.z += slot.vz * step;
}

// How the paddle sends the ball off: from the hit cell's place among the paddle cells of
// its row, plus the ball's own drift and the paddle piece's motion. A paddle of one piece
// has no ends, and the ball leaves it straight on (the offset term is 0).
void BounceOffPaddle(Engine& e, int32_t column, int32_t row, ObjectTemplate& ball,
                     const ObjectTemplate& piece) {
  int32_t right = 0;
  int32_t c = column + 1;
  for (; c < kGridSize && e.world.grid[c][row].type == CellPaddle; ++c) ++right;
  if (c == kGridSize) right = 0;
  int32_t left = 0;
  c = column - 1;
  for (; c >= 1 && e.world.grid[c][row].type == CellPaddle; --c) ++left;
  if (c == 0) left = 0;
  float offset =
      left + right == 0 ? 0.0f : static_cast<float>(left - right) / static_cast<float>(left + right);
  float vx = offset + ball.vx / 1.5f + piece.vx * 0.1f * FrameRate(e);
  if (vx < -kPaddleMaxVx) vx = -kPaddleMaxVx;
  if (vx > kPaddleMaxVx) vx = kPaddleMaxVx;
  ball.vx = vx;
  ball.vz = std::sqrt(1.0f - vx * vx);
}

// Hard walls and hard blocks lose one step per hit: the piece takes the look of the next
// template and the next action; its cell keeps its type until the new action marks it.
struct WearStep {
  int32_t type;
  const char* nextTemplate;
  const char* nextAction;
};
constexpr WearStep kWearSteps[] = {
    {CellHWall, "H2Wall", "H2Wall;Standalone;10Points;"},
    {CellH2Wall, "Wall", "Standalone;"},
    {CellHBlock, "H2Block", "Dest;NFNL;10Points;"},
};

void WearDown(Engine& e, const WearStep& step, Object& block, ObjectTemplate& blockSlot) {
  if (ActHas(block.act, "10Points;")) e.score = SaturatingAdd(e.score, 10);
  int32_t t = FindTemplateIgnoringCase(e.world, step.nextTemplate);
  if (t >= 0) {
    FillSlotFromTemplate(blockSlot, e.world.objectstore[t], block.x, block.y, block.z);
    DressSlot(e, blockSlot);  // a worn hard wall becomes a wall of the set's look
  }
  SetActionText(block, step.nextAction);
}

// The rows whose fragments mark the grid.
constexpr uint32_t kMarkingRows = (1u << kRowKiller) | (1u << kRowStandalone) | (1u << kRowHWall) |
                                  (1u << kRowH2Wall) | (1u << kRowHBlock) | (1u << kRowDest);

// What stops a paddle piece in a cell: whether something does, and the Object that marked
// the cell (-1 for none, or for the outside of the grid, which stops it like a wall).
struct InTheWay {
  bool stopped;
  int32_t object;
};

// Anything but an empty cell and the paddle's own stops the piece. In the board's first
// pass the grid holds only the marks of the Objects visited so far: a cell that an Object
// later in the list will mark in this pass stops it as well, so the walls listed after
// the paddle stand from the board's first frame on.
InTheWay CellInTheWay(Engine& e, const Board& board, int32_t piece, int32_t column, int32_t row) {
  const GridCell& cell = e.world.grid[column][row];
  if (cell.type != CellPaddle && cell.type != CellEmpty) return {true, cell.object};
  if (!e.boardFirstPass || cell.type != CellEmpty) return {false, -1};
  for (int32_t i = piece + 1; i < kMaxObjects; ++i) {
    const Object& o = board.objects[i];
    if ((o.fragments & kMarkingRows) == 0 || !LiveSlot(e, o)) continue;
    if (GridIndex(o.x + 0.5f) == column && GridIndex(o.z + 0.5f) == row) return {true, i};
  }
  return {false, -1};
}

// What stops a paddle piece on this frame's move, looked at along its row cell by cell,
// from the one after the cell it started in up to the one it ends in: a piece that moves
// more than a cell in a frame must not pass a wall it never stood in, and a paddle faster
// than its own length would otherwise pass one whole and leave the arena for good. A move
// within a cell or into the next looks at the cell it ends in alone.
InTheWay FirstInTheWay(Engine& e, const Board& board, int32_t piece, const ObjectTemplate& slot,
                       float fromX) {
  const int32_t to = GridIndex(slot.x + 0.5f), row = GridIndex(slot.z + 0.5f);
  if (to < 0 || row < 0) return {true, -1};
  const int32_t from = GridIndex(fromX + 0.5f);
  if (from >= 0 && from != to) {
    const int32_t step = to > from ? 1 : -1;
    for (int32_t c = from + step; c != to; c += step) {
      const InTheWay met = CellInTheWay(e, board, piece, c, row);
      if (met.stopped) return met;
    }
  }
  return CellInTheWay(e, board, piece, to, row);
}
}  // namespace

void HitCell(Engine& e, int32_t column, int32_t row, int32_t ball) {
  Board* board = CurrentBoard(e);
  GridCell* cell = CellAt(e.world, column, row);
  if (!board || !cell) return;
  int32_t o = cell->object;
  if (o < 0 || o >= kMaxObjects) return;
  Object& block = board->objects[o];
  ObjectTemplate* blockSlot = LinkedSlot(e, block);
  if (!blockSlot) return;
  ObjectTemplate* ballSlot = ball >= 0 && ball < kMaxObjects ? LinkedSlot(e, board->objects[ball]) : nullptr;

  switch (cell->type) {
    case CellDest: {
      float vx = ballSlot ? ballSlot->vx / 2.0f : 0.0f;
      float vz = ballSlot ? -ballSlot->vz / 2.0f : 0.0f;
      BonusChance(e, *blockSlot, vx, vz);
      SetActionText(block, "part;");
      blockSlot->life = kExplosionLife;
      FillExplosion(e, block.link);
      cell->type = CellEmpty;
      cell->object = 0;
      e.score = SaturatingAdd(e.score, 10);
      return;
    }
    case CellPaddle:
      if (ballSlot) BounceOffPaddle(e, column, row, *ballSlot, *blockSlot);
      return;
    case CellKiller:
      if (ballSlot) ballSlot->used = 0;
      return;
    default:
      for (const WearStep& step : kWearSteps)
        if (step.type == cell->type) WearDown(e, step, block, *blockSlot);
      return;
  }
}

void BallStep(Engine& e, int32_t ball, ObjectTemplate& slot) {
  slot.yaw = 0.0f;
  RestartStalled(e, slot);
  for (const Probe& probe : kProbes) {
    ProbeCell at = LocateProbe(e, slot, probe);
    float& component = probe.alongZ ? slot.vz : slot.vx;
    if (ProbeType(at) == CellEmpty || !PointsToward(probe, component)) continue;
    component = -component;
    HitSound(e, ProbeType(at), slot.x);
    if (at.cell) HitCell(e, at.column, at.row, ball);
  }
  MoveBall(e, slot);
}

// The Iball hits first and bounces only off what is still solid after the hit: it goes
// through a destroyed block and through a hard wall on its first hit.
void IballStep(Engine& e, int32_t ball, ObjectTemplate& slot) {
  slot.yaw += 0.1f;
  RestartStalled(e, slot);
  for (const Probe& probe : kProbes) {
    ProbeCell at = LocateProbe(e, slot, probe);
    const int32_t before = ProbeType(at);
    float& component = probe.alongZ ? slot.vz : slot.vx;
    // Destroying and wearing happen on any touch; anything else is heard when met.
    if ((before == CellDest || Wears(before)) && at.cell)
      HitSound(e, before, slot.x);
    else if (PointsToward(probe, component))
      HitSound(e, before, slot.x);
    if (before != CellEmpty && at.cell) HitCell(e, at.column, at.row, ball);
    int32_t after = ProbeType(at);
    bool solid = after == CellStandalone || after == CellH2Wall || after == CellHBlock;
    if (solid && PointsToward(probe, component)) component = -component;
  }
  MoveBall(e, slot);
}

void PaddleStep(Engine& e, int32_t piece, ObjectTemplate& slot, float fromX) {
  // Every cell this piece marked loses its mark.
  ClearMarksOf(e.world, piece);

  Board* board = CurrentBoard(e);
  const InTheWay met = board ? FirstInTheWay(e, *board, piece, slot, fromX) : InTheWay{false, -1};
  if (met.stopped) {
    // The paddle moved into something: every piece in the row of what it met undoes this
    // frame's move. A cell outside the grid, or one whose Object has no slot, stands in
    // this piece's own row.
    float v = slot.vx;
    float h = slot.z;
    if (met.object >= 0 && met.object < kMaxObjects)
      if (ObjectTemplate* marker = LinkedSlot(e, board->objects[met.object])) h = marker->z;
    for (int32_t i = 0; i < kMaxObjects; ++i) {
      const Object& other = board->objects[i];
      if (!HasFragment(other, kRowPaddle)) continue;
      ObjectTemplate* otherSlot = LiveSlot(e, other);
      if (!otherSlot || otherSlot->z != h) continue;
      otherSlot->x -= v;
      if (i > piece) e.paddleBackX[i] += v;  // its turn is still to come
    }
  }
  GridCell* at = CellOfPosition(e.world, slot.x, slot.z);
  if (at && at->type == CellEmpty) MarkGridCell(e.world, *at, CellPaddle, piece);
}
