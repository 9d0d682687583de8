// The object pass and its fragment table, grid marking, paddle steering, the block limit
// and the default actions.
#include "game/action_strings.h"
#include "game/depth_cues.h"

#include <strings.h>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/lookup_caches.h"
#include "game/balls.h"
#include "game/bonuses.h"
#include "game/camera_follow.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/serve.h"
#include "gui/message_boxes.h"

namespace {
constexpr float kFieldEdge = 50.0f;  // a slot beyond 0..50 in x or z leaves play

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
  int32_t d = 0;
  if (e.mouse) d = follow ? e.mouse->CarriedDeltaX() : e.mouse->ScaledDeltaX();
  float push = static_cast<float>(d) * static_cast<float>(e.mousespeed + 10) / 50.0f / 200.0f;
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

void RunningEffect(Engine& e, int32_t, Object& object, ObjectTemplate& slot) {
  RunPartStep(e, object, slot);
}

void MarkKiller(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellKiller); }
void MarkStandalone(Engine& e, int32_t i, Object& o, ObjectTemplate&) {
  MarkCell(e, i, o, CellStandalone);
}
void MarkHWall(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellHWall); }
void MarkH2Wall(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellH2Wall); }
void MarkHBlock(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellHBlock); }
void MarkDest(Engine& e, int32_t i, Object& o, ObjectTemplate&) { MarkCell(e, i, o, CellDest); }

// A block that must be cleared before the board ends. A minute after the board started
// every remaining block explodes, so no board lasts much longer than that.
void BlockLimit(Engine& e, int32_t, Object& object, ObjectTemplate& slot) {
  if (e.boardTime > kBoardSeconds) {
    BonusChance(e, slot, slot.vx, -slot.vz);
    CopyField(object.act, "part;");
    slot.life = kExplosionLife;
    FillExplosion(e, object.link);
    if (GridCell* cell = CellOfPosition(e.world, object.x, object.z)) {
      cell->type = CellEmpty;
      cell->object = kNone;
    }
    e.score -= 25;
  }
  e.blockCount += 1;
}

void Paddle(Engine& e, int32_t i, Object&, ObjectTemplate& slot) { PaddleStep(e, i, slot); }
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

// The fragment search is a pure function of the action text; its result is kept per
// Object index together with the text it was found in, and used again only while the
// text is the same.
struct FragmentMemo {
  char act[50];
  uint8_t valid;
  uint32_t mask;
};
FragmentMemo s_fragmentMemo[kMaxObjects];

// The whole field compared (the bytes after the end of the text count too, so an equal
// field is certainly an equal text): three 16-byte pieces and the last two bytes.
inline __attribute__((always_inline)) bool SameField(const char (&a)[50], const char (&b)[50]) {
#if defined(__SSE2__)
  const __m128i d0 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  const __m128i d1 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
  const __m128i d2 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 32)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 32)));
  const __m128i any = _mm_or_si128(_mm_or_si128(d0, d1), d2);
  uint16_t ta, tb;
  std::memcpy(&ta, a + 48, sizeof(ta));
  std::memcpy(&tb, b + 48, sizeof(tb));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF && ta == tb;
#else
  return std::memcmp(a, b, sizeof(a)) == 0;
#endif
}

uint32_t FindFragments(const char (&act)[50]) {
  uint32_t mask = 0;
  for (int32_t r = 0; r < kActionFragmentCount; ++r)
    if (ActHas(act, kActionFragments[r].text)) mask |= 1u << r;
  return mask;
}

uint32_t FragmentMask(int32_t index, const char (&act)[50]) {
  FragmentMemo& memo = s_fragmentMemo[index];
  if (memo.valid && SameField(memo.act, act)) return memo.mask;
  const uint32_t mask = FindFragments(act);
  std::memcpy(memo.act, act, sizeof(act));
  memo.mask = mask;
  memo.valid = 1;
  return mask;
}

}  // namespace

uint32_t ActionFragmentsOf(int32_t index, const Object& object) {
  if (!LookupCachesEnabled() || index < 0 || index >= kMaxObjects) return FindFragments(object.act);
  return FragmentMask(index, object.act);
}

namespace {
// Each fragment is looked for in the action as it stands at its own test: an effect that
// rewrites the action (the block limit turns it into "part;") hides the later rows. The
// fragments found are visited in row order; after a rewrite only the rows after the
// current one are looked for again.
void RunFragments(Engine& e, int32_t index, Object& object, ObjectTemplate& slot) {
  if (!LookupCachesEnabled()) {
    // Every row searched for at its own turn, literally.
    for (int32_t r = 0; r < kActionFragmentCount; ++r)
      if (ActHas(object.act, kActionFragments[r].text)) kActionFragments[r].effect(e, index, object, slot);
    return;
  }
  uint32_t mask = FragmentMask(index, object.act);
  while (mask != 0) {
    const int32_t r = __builtin_ctz(mask);
    mask &= mask - 1;
    const ActionFragment& fragment = kActionFragments[r];
    if (!fragment.rewritesAct) {
      fragment.effect(e, index, object, slot);
      continue;
    }
    char before[sizeof(object.act)];
    std::memcpy(before, object.act, sizeof(before));
    fragment.effect(e, index, object, slot);
    if (!SameField(before, object.act)) mask = FragmentMask(index, object.act) & ~((2u << r) - 1u);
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

// The block limit turns the block into "part;"; a ball's hit can fall on a cell that its
// own Object marked.
const ActionFragment kActionFragments[] = {
    {"cam.x=my.x;", CameraX, false},
    {"cam.y=my.y;", CameraY, false},
    {"cam.z=my.z;", CameraZ, false},
    {"my.x+=m.x;", Steer, false},
    {"my.y=m.y;", FollowMouseY, false},
    {"my.z=m.z;", FollowMouseZ, false},
    {"none;", Nothing, false},
    {"part;", RunningEffect, false},
    {"Killer;", MarkKiller, false},
    {"Standalone;", MarkStandalone, false},
    {"HWall;", MarkHWall, false},
    {"H2Wall;", MarkH2Wall, false},
    {"HBlock;", MarkHBlock, false},
    {"Dest;", MarkDest, false},
    {"NFNL;", BlockLimit, true},
    {"Paddle;", Paddle, false},
    {"Ball;", Ball, true},
    {"Iball;", Iball, true},
};
const int32_t kActionFragmentCount = sizeof(kActionFragments) / sizeof(kActionFragments[0]);
static_assert(sizeof(kActionFragments) / sizeof(kActionFragments[0]) == 18);

void MarkCell(Engine& e, int32_t index, const Object& object, int32_t type) {
  GridCell* cell = CellOfPosition(e.world, object.x, object.z);
  if (!cell) return;
  cell->type = type;
  cell->object = index;
}

void RunObjectPass(Engine& e) {
  e.blockCount = 0;
  e.ballCount = 0;
  Board* board = CurrentBoard(e);
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    // The loop check counts only while it is switched on.
    if (e.loopCheck) CheckLoop(e);
    if (!board) continue;
    Object& object = board->objects[i];
    ObjectTemplate* slot = LiveSlot(e, object);
    if (!slot) continue;
    // A slot that left the field stops being live, but its fragments run this once more.
    if (slot->x < 0.0f || slot->z < 0.0f || slot->x > kFieldEdge || slot->z > kFieldEdge)
      slot->used = 0;
    RunFragments(e, i, object, *slot);
  }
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
    CopyField(board->objects[object].act, row.action);
    return 1;
  }
  return 0;
}
