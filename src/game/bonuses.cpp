// The bonus chance, the bonus pass with its seven kinds, doubling of balls, the Iball
// change and the bomb.
#include "game/bonuses.h"

#include <cstdio>
#include <cstring>

#include "content/sounds.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/player_cues.h"
#include "game/set_look.h"
#include "gui/message_boxes.h"
#include "gui/widgets.h"
#include "platform/saturating_sum.h"
#include "render/matrices.h"

namespace {
constexpr float kFallSpeedLimit = -0.8f;
constexpr int32_t kBombReach = 3;  // the bomb clears a square of 7 x 7 cells
constexpr float kBombEdge = 3.0f;  // and stays at least this far from the low edges

const char* const kBonusTextures[] = {nullptr,       "bonusscore",   "bonusball",  "bonusiball",
                                      "bonuskiller", "bonusnextlev", "bonuscount", "bonuslife"};

bool Falls(int32_t type) { return type >= BonusScore && type <= BonusLife && type != BonusCount; }

void FreeBonus(Bonus& b) {
  b.type = BonusFree;
  b.state = 0;
  b.vx = 0.0f;
  b.vz = 0.0f;
}

// The screen point of a world point in GUI units: the view and projection of the last
// frame (whose world transform ends as the identity) and a viewport of 800 x 600 units,
// so the projection lands on the GUI's virtual screen.
void ProjectToGui(const Engine& e, const Bonus& b, float* sx, float* sy) {
  const GfxViewport viewport{0, 0, 800, 600, 0.0f, 1.0f};
  const float point[3] = {b.x, b.y, b.z};
  float out[3];
  Vec3Project(point, viewport, e.projection, e.view, MatrixIdentity(), out);
  *sx = out[0];
  *sy = out[1];
}

void Draw(Engine& e, int32_t type, float sx, float sy, float h, int32_t frame, bool animated) {
  int32_t texture = FindTexture(e.world, kBonusTextures[type]);
  if (texture < 0) return;
  int32_t frames = animated ? e.world.textureInfo[texture].frames : 1;
  Image(e, RectF{sx - h, sy - h, sx + h, sy + h}, texture, frame, frames);
}

void FallOut(Bonus& b) {
  if (b.z < 0.0f) FreeBonus(b);
}

// The cell a falling bonus is caught in; outside the grid nothing is caught. A catch is
// heard at the pitch of its kind.
bool Caught(Engine& e, const Bonus& b) {
  GridCell* cell = CellAtCoordinates(e.world, b.x + 0.5f, b.z - 0.5f);
  if (!cell || cell->type != CellPaddle) return false;
  PlayBonusCatch(e, b.type, b.x);
  return true;
}

// A destroyable block's cell loses its block, without explosion or points.
void RemoveBlockAt(Engine& e, Board* board, float column, float row, bool hideSlot) {
  GridCell* cell = CellAtCoordinates(e.world, column, row);
  if (!cell || cell->type != CellDest) return;
  if (board && cell->object >= 0 && cell->object < kMaxObjects) {
    if (ObjectTemplate* slot = LinkedSlot(e, board->objects[cell->object])) {
      slot->used = 0;
      if (hideSlot) slot->shown = 0;
    }
  }
  cell->object = 0;
  cell->type = CellEmpty;
}

void StepScore(Engine& e, Bonus& b, float sx, float sy) {
  switch (b.state) {
    case 0:
      Draw(e, BonusScore, sx, sy, 15.0f, 0, false);
      FallOut(b);
      if (Caught(e, b)) {
        NoteCatch(e, BonusScore, sx, sy);
        e.score = SaturatingAdd(e.score, 10);
        b.state = 1;
        b.vx = 0.0f;
        b.vz = 0.0f;
      }
      return;
    case 1:  // caught: it shrinks for two frames
      Draw(e, BonusScore, sx, sy, 10.0f, 0, false);
      b.state = 2;
      return;
    case 2:
      Draw(e, BonusScore, sx, sy, 5.0f, 0, false);
      b.state = 0;
      b.type = BonusFree;
      return;
    default: return;
  }
}

void StepKiller(Engine& e, Bonus& b, float sx, float sy) {
  Draw(e, BonusKiller, sx, sy, 15.0f, 0, false);
  FallOut(b);
  Board* board = CurrentBoard(e);
  const float columns[] = {b.x + 1.5f, b.x + 0.5f, b.x - 0.5f};
  for (float column : columns) RemoveBlockAt(e, board, column, b.z - 0.5f, true);
  if (Caught(e, b)) {
    NoteCatch(e, BonusKiller, sx, sy);
    FreeBonus(b);
    e.score = SaturatingSubtract(e.score, 10);
  }
}

void StepBomb(Engine& e, Bonus& b, float sx, float sy) {
  if (b.x < kBombEdge) b.x = kBombEdge;
  if (b.z < kBombEdge) b.z = kBombEdge;
  b.vx = 0.0f;
  b.vz = 0.0f;
  Draw(e, BonusCount, sx, sy, 15.0f, b.state / 10, true);
  b.state += 1;
  if (b.state == kBombFrames) ExplodeBomb(e, b);
}

void StepBonus(Engine& e, Bonus& b, float sx, float sy) {
  switch (b.type) {
    case BonusScore: StepScore(e, b, sx, sy); return;
    case BonusBall:
      if (b.state != 0) return;
      Draw(e, BonusBall, sx, sy, 15.0f, 0, false);
      FallOut(b);
      if (Caught(e, b)) {
        NoteCatch(e, BonusBall, sx, sy);
        b.vx = 0.0f;
        b.vz = 0.0f;
        DoubleBalls(e);
        FreeBonus(b);
        e.score = SaturatingAdd(e.score, 10);
      }
      return;
    case BonusIball:
      if (b.state != 0) return;
      Draw(e, BonusIball, sx, sy, 15.0f, 0, false);
      FallOut(b);
      if (Caught(e, b)) {
        NoteCatch(e, BonusIball, sx, sy);
        ChangeToIballs(e);
        FreeBonus(b);
        e.score = SaturatingAdd(e.score, 10);
      }
      return;
    case BonusKiller: StepKiller(e, b, sx, sy); return;
    case BonusNextLevel:
      Draw(e, BonusNextLevel, sx, sy, 15.0f, 0, false);
      FallOut(b);
      if (Caught(e, b)) {
        NoteCatch(e, BonusNextLevel, sx, sy);
        FreeBonus(b);
        e.score = SaturatingAdd(e.score, 10);
        e.inBoard = SaturatingAdd(e.inBoard, 1);
        CopyField(e.MessageQueue, "reload.");
      }
      return;
    case BonusCount: StepBomb(e, b, sx, sy); return;
    case BonusLife:
      Draw(e, BonusLife, sx, sy, 15.0f, 0, false);
      FallOut(b);
      if (Caught(e, b)) {
        NoteCatch(e, BonusLife, sx, sy);
        FreeBonus(b);
        e.lives = SaturatingAdd(e.lives, 1);
      }
      return;
    default: return;
  }
}
}  // namespace

const char* BonusTexture(int32_t type) {
  return type >= BonusScore && type <= BonusLife ? kBonusTextures[type] : nullptr;
}

void BonusChance(Engine& e, const ObjectTemplate& blockSlot, float vx, float vz) {
  int32_t free = -1;
  for (int32_t i = 0; i < kMaxBonuses && free < 0; ++i)
    if (e.world.bonuses[i].type == BonusFree) free = i;
  e.world.bonusCounter = CountOn(e.world.bonusCounter);
  if (free < 0 || e.world.bonusCounter % 2 != 0) return;
  int32_t type = static_cast<int32_t>(8.0f * e.Random01());
  if (type == 8) type = BonusScore;
  if (type == BonusFree) return;
  // The next-board bonus is halved in favour of plain points.
  if (type == BonusNextLevel && e.Rand15() < 16383) type = BonusScore;
  Bonus& b = e.world.bonuses[free];
  b.type = type;
  // A new bonus starts from state 0: a "bonusscore" caught in the frame it fell out
  // leaves state 1 in its freed slot, and a bonus started on that would never fall out.
  b.state = 0;
  b.x = blockSlot.x;
  b.y = blockSlot.y;
  b.z = blockSlot.z;
  b.vx = vx;
  b.vz = vz;
  PlaySound(e, kSoundBonusDrop, b.x);
}

void RunBonusPass(Engine& e) {
  for (Bonus& b : e.world.bonuses) {
    CheckLoop(e);
    b.x += b.vx;
    b.z += b.vz;
    float sx, sy;
    ProjectToGui(e, b, &sx, &sy);
    if (Falls(b.type)) {
      b.vz -= 15.0f * SecondsPerFrame(e) * 0.03f;
      b.vx *= 0.95f;
    }
    StepBonus(e, b, sx, sy);
    if (b.vz < kFallSpeedLimit) b.vz = kFallSpeedLimit;
  }
}

void DoubleBalls(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  for (int32_t a = 0; a < kMaxObjects; ++a) {
    Object& original = board->objects[a];
    // The copies have no board action and stand behind the board's pieces: the scan
    // ends at the first of them, so each ball of the board is doubled once.
    if (original.origact[0] == '\0') break;
    if (!HasFragment(original, kRowBall) && !HasFragment(original, kRowIball)) continue;
    int32_t b = FirstFreeObject(*board);
    int32_t slot = FirstFreeLiveSlot(e.world);
    int32_t from = original.link;
    // No free Object, no free slot, or no slot to copy from: the copy is not made.
    if (b < 0 || slot < 0 || from < 0 || from >= kMaxLiveSlots) continue;
    Object& copy = board->objects[b];
    copy = original;
    copy.origact[0] = '\0';
    for (Object& other : board->objects)
      if (other.link == slot) other.link = kNone;
    copy.link = slot;
    ObjectTemplate& target = e.world.liveSlots[slot];
    const ObjectTemplate& source = e.world.liveSlots[from];
    if (slot != from) target = source;
    target.used = 1;
    target.vx = -source.vx;
    target.vz = -source.vz;
    char line[96];
    std::snprintf(line, sizeof(line), "\nObject[%d] coppied to Object%d] linked to EObj[%d]", a, b, slot);
    e.AppendListLog(line);
  }
}

void ChangeToIballs(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  int32_t t = FindTemplateIgnoringCase(e.world, "IBall");
  for (Object& object : board->objects) {
    if (!HasFragment(object, kRowBall)) continue;
    SetActionText(object, "Iball;");
    ObjectTemplate* slot = LinkedSlot(e, object);
    if (slot && t >= 0) {
      // The parts only: the ball keeps its place, motion and bounding box.
      const ObjectTemplate& iball = e.world.objectstore[t];
      std::memcpy(slot->parts, iball.parts, sizeof(slot->parts));
      slot->partEnd = iball.partEnd;
      DressSlot(e, *slot);
    }
  }
}

void ExplodeBomb(Engine& e, Bonus& bomb) {
  Board* board = CurrentBoard(e);
  for (int32_t dx = -kBombReach; dx <= kBombReach; ++dx)
    for (int32_t dz = -kBombReach; dz <= kBombReach; ++dz)
      RemoveBlockAt(e, board, bomb.x + 0.5f + static_cast<float>(dx), bomb.z - 0.5f + static_cast<float>(dz),
                    false);
  FreeBonus(bomb);
  if (!board) return;
  // The blast: a free Object with no board action runs a large explosion at the bomb.
  int32_t o = -1;
  for (int32_t i = 0; i < kMaxObjects && o < 0; ++i)
    if (board->objects[i].used == 0 && board->objects[i].origact[0] == '\0') o = i;
  int32_t s = FirstFreeLiveSlot(e.world);
  if (o < 0 || s < 0) return;
  ObjectTemplate& slot = e.world.liveSlots[s];
  slot.used = 1;
  slot.shown = 1;
  slot.x = bomb.x;
  slot.y = bomb.y;
  slot.z = bomb.z;
  slot.life = kExplosionLife;
  board->objects[o].link = s;
  SetActionText(board->objects[o], "part;");
  FillLargeExplosion(e, s);
}
