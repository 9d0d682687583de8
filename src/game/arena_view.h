// The eye that frames a board's arena (FrameArena). A board's arena is the box of the cells
// its walls, killers, blocks and paddle stand on; with FrameArena on the eye of play looks
// down on that box from above its near side, steeper than the board's own camera, as close
// as keeps the whole box (the tops of its pieces too) in the picture. A small arena then
// fills the view and a board that uses the whole grid is framed whole. The board's camera
// pieces still run, so the editor and FrameArena 0 see exactly what they saw before.
#pragma once
#include <cstdint>

// Made at every board start; only the renderer's view of play reads it, and only while
// FrameArena is on.
struct ArenaView {
  uint8_t used;   // 1 once a board start framed its arena
  float eye[3];   // where the eye stands
  float look[3];  // a point it looks at
  float box[4];   // the arena: x from box[0] to box[1], z from box[2] to box[3]
};

struct Engine;
struct Board;
// The arena of the board and the eye that frames it, written to e.arenaView.
void FrameBoardArena(Engine& e, const Board& board);
// Whether the renderer draws play with the arena's eye this frame.
bool ArenaViewShown(const Engine& e);
