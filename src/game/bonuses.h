// Bonuses: every second destroyed block may drop one of seven kinds into one of 20 slots.
// A bonus falls toward the player, is drawn as a GUI image at the screen point of its
// position, and takes effect when it reaches a paddle cell: points, a life, doubled
// balls, balls that pass through blocks, a killer that removes blocks on its way, the
// next board, or a bomb that clears the blocks around it.
#pragma once
#include <cstdint>

#include "core/engine.h"

enum BonusType : int32_t {
  BonusFree = 0,
  BonusScore = 1,
  BonusBall = 2,
  BonusIball = 3,
  BonusKiller = 4,
  BonusNextLevel = 5,
  BonusCount = 6,  // the bomb
  BonusLife = 7,
};

// A bomb lies this many frames before it goes off.
constexpr int32_t kBombFrames = 60;

// The texture that shows a bonus type (1..7), or null.
const char* BonusTexture(int32_t type);

// A block at the slot's position was destroyed: counts it and perhaps drops a bonus with
// the given starting velocity.
void BonusChance(Engine& e, const ObjectTemplate& blockSlot, float vx, float vz);

// The bonus pass over the 20 slots.
void RunBonusPass(Engine& e);

// The effects of a caught "bonusball" and "bonusiball", and the bomb going off.
void DoubleBalls(Engine& e);
void ChangeToIballs(Engine& e);
void ExplodeBomb(Engine& e, Bonus& bomb);
