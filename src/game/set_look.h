// The look of the board set in play (SetLooks). A set's file may name the textures of its
// floor, walls and backdrop and a palette for its blocks (content/board_file.h); when a
// board of the set starts, those textures take the place of the game's own on every piece
// and on the backdrop, until a board of another set starts. A set without that record,
// and every set while SetLooks is off, keeps the game's own look.
#pragma once
#include <cstdint>

#include "content/world.h"

// For each texture slot, the slot + 1 of the texture that stands for it in the look of
// the set in play; 0 keeps the texture itself (so a zeroed table is the game's own look).
struct SetLook {
  int16_t swap[kMaxTextures];
};

struct Engine;

// Works out the look of board set setIndex (any index: one that names no set, or a set
// without a look, gives the game's own). Called when a board starts: the pictures the look
// needs are made on the graphics device then, and those of the look before given back
// (content/look_pictures.h).
void ChooseSetLook(Engine& e, int32_t setIndex);
// The texture that stands for `texture` in the look in force (texture itself when none).
int32_t LookTexture(const Engine& e, int32_t texture);
// Gives the mesh parts of a slot just filled from a template the look in force.
void DressSlot(Engine& e, ObjectTemplate& slot);
