// The object pass and its table of fragment effects, grid marking, paddle steering, the
// block limit and the default actions.
#include "game/object_pass.h"

#include <strings.h>

#include "game/balls.h"
#include "game/bonuses.h"
#include "game/camera_follow.h"
#include "game/depth_cues.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/grid_marks.h"
#include "game/serve.h"
#include "gui/message_boxes.h"
#include "platform/saturating_sum.h"

namespace {
constexpr float kFieldEdge = static_cast<float>(kGridSize);  // a slot beyond 0..50 in x or z leaves play

void CameraX(Engine& e, int32_t, Object&, ObjectTemplate& slot) { e.camera.x = FollowingEyeX(e, slot); }
void CameraY(Engine& e, int32_t, Object&, ObjectTemplate& slot) { e.camera.y = slot.y; }
void CameraZ(Engine& e, int32_t, Object&, ObjectTemplate& slot) { e.camera.z = slot.z; }

// The paddle glides: its velocity decays every frame and the mouse and the paddle keys
// (the arrow keys unless the player chose others) push it. Every piece with this fragment
// gets the same input, so a paddle of several pieces moves as one.
//
// Keeping two thirds of the velocity, the paddle covers a third of a mouse move in the
// frame of the move and 91 % only after six frames: it lags behind the hand. With
// PaddleFollow it keeps a third and every push is doubled, so a move is covered as far
// as before (push / (1 - kept)) and a steady move or a held arrow key is as fast, but
// 67 % of it comes in the first frame and 96 % by the third. The pointer's carried
// motion moves it then, so slow moves add up there too.
constexpr float kFollowKept = 1.0f / 3.0f;
constexpr float kFollowPush = 2.0f;

void Steer(Engine& e, int32_t, Object&, ObjectTemplate& slot) {
  const bool follow = e.paddleFollow != 0;
  float v = follow ? slot.vx * kFollowKept : slot.vx / 1.5f;
  const int32_t d = follow ? e.mouse.CarriedDeltaX() : e.mouse.ScaledDeltaX();
  const float speedFactor = static_cast<float>(SaturatingAdd(e.mousespeed, 10));
  float push = static_cast<float>(d) * speedFactor / 50.0f / 200.0f;
  float keyPush = 4.0f * SecondsPerFrame(e);
  if (follow) {
    push *= kFollowPush;
    keyPush *= kFollowPush;
  }
  v += push;
  if (ActionKeyDown(e, kActionLeft)) v -= keyPush;
  if (ActionKeyDown(e, kActionRight)) v += keyPush;
  slot.vx = v;
  slot.x += v;
}

void FollowMouseY(Engine& e, int32_t, Object&, ObjectTemplate& slot) { slot.y = e.worldMouse.y; }
void FollowMouseZ(Engine& e, int32_t, Object&, ObjectTemplate& slot) { slot.z = e.worldMouse.z; }
void Nothing(Engine&, int32_t, Object&, ObjectTemplate&) {}

void RunningEffect(Engine& e, int32_t, Object& object, ObjectTemplate& slot) { RunPartStep(e, object, slot); }

void MarkKiller(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellKiller); }
void MarkStandalone(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellStandalone); }
void MarkHWall(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellHWall); }
void MarkH2Wall(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellH2Wall); }
void MarkHBlock(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellHBlock); }
void MarkDest(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellDest); }

// A block that must be cleared before the board ends. A minute after the board started
// every remaining block explodes, so no board lasts much longer than that.
void BlockLimit(Engine& e, int32_t, Object& object, ObjectTemplate& slot) {
  if (e.boardTime > kBoardSeconds) {
    BonusChance(e, slot, slot.vx, -slot.vz);
    SetActionText(object, "part;");
    slot.life = kExplosionLife;
    FillExplosion(e, object.link);
    if (GridCell* cell = CellOfPosition(e.world, object.x, object.z)) {
      cell->type = CellEmpty;
      cell->object = kNone;
    }
    e.score = SaturatingSubtract(e.score, 25);
  }
  e.blockCount += 1;
}

// Where every paddle piece stands before any of them moves. A piece that met a wall
// pushes the whole row back, also the pieces whose turn is still to come; their own
// move then brings them back to where they stood, and their step must look from there.
void NotePaddleStarts(Engine& e, Board* board) {
  for (float& back : e.paddleBackX) back = 0.0f;
  if (!board) return;
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    const Object& object = board->objects[i];
    if (!HasFragment(object, kRowPaddle)) continue;
    if (const ObjectTemplate* slot = LiveSlot(e, object)) e.paddleFromX[i] = slot->x;
  }
}

void Paddle(Engine& e, int32_t i, Object&, ObjectTemplate& slot) { PaddleStep(e, i, slot, e.paddleFromX[i]); }
// A ball waiting for the serve stays where it is and still counts as a ball in play.
void Ball(Engine& e, int32_t i, Object& object, ObjectTemplate& slot) {
  if (!BallsWait(e)) BallStep(e, i, slot);
  NoteBallForCues(e, object.link);
  e.ballCount += 1;
}
void Iball(Engine& e, int32_t i, Object& object, ObjectTemplate& slot) {
  if (!BallsWait(e)) IballStep(e, i, slot);
  NoteBallForCues(e, object.link);
  e.ballCount += 1;
}

// Each fragment is looked for in the action as it stands at its own test: an effect that
// rewrites the action (the block limit turns it into "part;", a ball's hit can fall on a
// cell that its own Object marked) hides the later rows, so after every effect the rows
// still to run are read again from the action's fragments.
void RunFragments(Engine& e, int32_t index, Object& object, ObjectTemplate& slot) {
  uint32_t rows = object.fragments;
  while (rows != 0) {
    const int32_t r = __builtin_ctz(rows);
    kFragmentEffects[r](e, index, object, slot);
    rows = object.fragments & ~((2u << r) - 1u);
  }
}

struct DefaultAction {
  const char* templateName;
  const char* action;
};
constexpr DefaultAction kDefaultActions[] = {
    {"Wall", "Standalone;"},
    {"Block", "Dest;NFNL;50Points;"},
    {"Paddle", "my.x+=m.x;cam.x=my.x;Paddle;"},
    {"Ball", "Ball;"},
    {"IBall", "Iball;"},
    {"Killer", "Killer;"},
    {"HWall", "HWall;Standalone;"},
    {"H2Wall", "H2Wall;Standalone;"},
    {"HBlock", "HBlock;NFNL;Standalone;"},
    {"Firework", "Firework;"},
    {"Reflecter", "Standalone;"},
};
}  // namespace

// In the rows' order: cam.x=my.x; cam.y=my.y; cam.z=my.z; my.x+=m.x; my.y=m.y; my.z=m.z;
// none; part; Killer; Standalone; HWall; H2Wall; HBlock; Dest; NFNL; Paddle; Ball; Iball;
const FragmentEffect kFragmentEffects[] = {
    CameraX,    CameraY,       CameraZ,    Steer,          FollowMouseY, FollowMouseZ,
    Nothing,    RunningEffect, MarkKiller, MarkStandalone, MarkHWall,    MarkH2Wall,
    MarkHBlock, MarkDest,      BlockLimit, Paddle,         Ball,         Iball,
};
static_assert(sizeof(kFragmentEffects) / sizeof(kFragmentEffects[0]) == kActionRowCount);

void MarkCell(Engine& e, int32_t index, const Object& object, int32_t type) {
  GridCell* cell = CellOfPosition(e.world, object.x, object.z);
  if (cell) MarkGridCell(e.world, *cell, type, index);
}

void RunObjectPass(Engine& e) {
  e.blockCount = 0;
  e.ballCount = 0;
  Board* board = CurrentBoard(e);
  BeginGridMarks(e.world);
  NotePaddleStarts(e, board);
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    // The loop check counts only while it is switched on.
    if (e.loopCheck) CheckLoop(e);
    if (!board) continue;
    Object& object = board->objects[i];
    ObjectTemplate* slot = LiveSlot(e, object);
    if (!slot) continue;
    // A slot that left the field stops being live, but its fragments run this once more. A
    // paddle piece pushed back before its turn is judged where it stood: its own move,
    // about to come, takes it back there, however far the push-back sent it.
    const float x = slot->x + e.paddleBackX[i];
    if (x < 0.0f || slot->z < 0.0f || x > kFieldEdge || slot->z > kFieldEdge) slot->used = 0;
    RunFragments(e, i, object, *slot);
  }
  EndGridMarks(e.world);
  e.boardFirstPass = 0;
}

int32_t SetDefaultAction(Engine& e, const char* templateName, int32_t object) {
  Board* board = CurrentBoard(e);
  if (!board || object < 0 || object >= kMaxObjects) return 0;
  // A template that names its own action wins over the built-in table.
  int32_t t = FindTemplateIgnoringCase(e.world, templateName);
  if (t >= 0 && e.world.templateActions[t][0] != '\0') {
    CopyField(board->objects[object].act, e.world.templateActions[t]);
    return 1;
  }
  for (const DefaultAction& row : kDefaultActions) {
    if (strcasecmp(row.templateName, templateName) != 0) continue;
    SetActionText(board->objects[object], row.action);
    return 1;
  }
  return 0;
}
