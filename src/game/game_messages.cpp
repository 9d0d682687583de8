// The play messages, board start, re-creating balls and AddHighScore.
#include "game/game_messages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "content/highscore_file.h"
#include "content/sounds.h"
#include "content/translation.h"
#include "game/arena_view.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/serve.h"
#include "game/set_look.h"
#include "gui/message_boxes.h"
#include "platform/files.h"
#include "platform/saturating_sum.h"
#include "program/replay_recorder.h"

namespace {
void ResetScoreAndSet(Engine& e) {
  e.score = 0;
  e.inBoardset = 0;
}
void FirstBoard(Engine& e) { e.inBoard = 0; }
void SecondBoard(Engine& e) { e.inBoard = 1; }
void AddBall(Engine& e) {
  e.lives = SaturatingSubtract(e.lives, 1);
  RecreateBalls(e);
  BeginServeWait(e);
}
// The table is saved at once, so a crash or a power cut later in the run loses no score.
// A replay being watched enters no score: the tables are the player's.
void EnterHighScore(Engine& e) {
  if (PlayerDataReadOnly()) {
    e.Log(" No score entered: a replay is being watched");
    return;
  }
  AddHighScore(e, e.score, e.hsName);
  WriteHighScores(e, kHighScoreFile);
}
void ResetLives(Engine& e) { e.lives = 4; }
void ResetScore(Engine& e) { e.score = 0; }
void ExtraLife(Engine& e) { e.lives = SaturatingAdd(e.lives, 1); }

bool PositiveZero(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits == 0;
}

// Whether clearing the slot would change nothing. The table is large and most of it is
// never used: a slot left alone keeps its memory untouched, so it is never given pages.
bool SlotIsClear(const ObjectTemplate& slot) {
  return slot.used == 0 && slot.shown == 0 && slot.name[0] == '\0' && slot.partEnd == 0 &&
         PositiveZero(slot.yaw) && PositiveZero(slot.pitch) && PositiveZero(slot.roll) &&
         PositiveZero(slot.vx) && PositiveZero(slot.vy) && PositiveZero(slot.vz);
}
}  // namespace

void ClearPlay(Engine& e, Board& board) {
  for (ObjectTemplate& slot : e.world.liveSlots) {
    if (SlotIsClear(slot)) continue;
    slot.used = 0;
    slot.yaw = slot.pitch = slot.roll = 0.0f;
    slot.vx = slot.vy = slot.vz = 0.0f;
    slot.name[0] = '\0';
    slot.shown = 0;
    ClearParts(slot);
  }
  for (auto& column : e.world.grid)
    for (GridCell& cell : column) cell = GridCell{CellEmpty, 0};
  e.boardFirstPass = 1;
  for (Object& object : board.objects) {
    if (object.origact[0] != '\0') continue;
    object.used = 0;
    object.link = kNone;
    SetActionText(object, "");
  }
}

const GameMessage kPlayMessages[] = {
    {"in_boardset=0.", "Message 'in_boardset=0;' processed", false, ResetScoreAndSet},
    {"in_board=0.", "Message 'in_board=0;' processed", false, FirstBoard},
    {"in_board=1.", "Message 'in_board=1;' processed", false, SecondBoard},
    {"addball.", "Message 'addball;' processed...", true, AddBall},
    {"AddHS.", "Message 'AddHS;' processed", true, EnterHighScore},
    {"rlives.", "Message 'rlives;' processed", true, ResetLives},
    {"rscore.", "Message 'rscore;' processed", true, ResetScore},
    {"lives++.", "Message 'lives++;' processed", true, ExtraLife},
    {"reload.", "Message 'reload;' processed", true, StartBoard},
};
const int32_t kPlayMessageCount = sizeof(kPlayMessages) / sizeof(kPlayMessages[0]);

bool QueueHas(const Engine& e, const char* message) {
  size_t length = strnlen(e.MessageQueue, sizeof(e.MessageQueue));
  size_t wanted = std::strlen(message);
  return wanted > 0 && wanted <= length && memmem(e.MessageQueue, length, message, wanted) != nullptr;
}

void RunPlayMessages(Engine& e) {
  for (int32_t m = 0; m < kPlayMessageCount; ++m) {
    const GameMessage& message = kPlayMessages[m];
    if (!QueueHas(e, message.text)) continue;
    if (message.logFirst) e.Log(message.logLine);
    message.effect(e);
    if (!message.logFirst) e.Log(message.logLine);
  }
}

void RunMenuMessages(Engine& e) {
  static const char* const kScore = "AddHS.";
  if (!e.scoreInMenus || !QueueHas(e, kScore)) return;
  e.Log("Message 'AddHS;' processed");
  EnterHighScore(e);
  // Every copy goes, as a play frame takes a message once however often it was sent.
  char* queue = e.MessageQueue;
  const size_t n = std::strlen(kScore);
  size_t length = strnlen(queue, sizeof(e.MessageQueue));
  for (char* at = static_cast<char*>(memmem(queue, length, kScore, n)); at;
       at = static_cast<char*>(memmem(at, length - static_cast<size_t>(at - queue), kScore, n))) {
    std::memmove(at, at + n, length - static_cast<size_t>(at - queue) - n);
    length -= n;
    queue[length] = '\0';
  }
}

void StartBoard(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board || !board->used) {
    // No board left in the set: the game is over with a bonus for finishing it.
    e.lives = -1;
    e.score = SaturatingAdd(e.score, 500);
    CreateMessage(e, 5, Translate(e, "Finnish"));
    PlaySound(e, kSoundSetFinished, kBoardCentreX);
    NoteReplaySetFinished(e);
    e.setFinished = 1;  // until a script clears it
    return;
  }
  ClearPlay(e, *board);
  ChooseSetLook(e, e.inBoardset);
  // The board is a packed list: the first Object not in use ends it. After the slots were
  // all freed the first free slot only moves up, so the search goes on from the last one.
  int32_t nextFree = 0;
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    Object& object = board->objects[i];
    if (object.used != 1) break;
    int32_t t = FindTemplate(e.world, object.name);
    while (nextFree < kMaxLiveSlots && e.world.liveSlots[nextFree].used != 0) ++nextFree;
    if (t < 0 || nextFree >= kMaxLiveSlots) {
      // Without a template or a free slot the Object has no slot; an old link would name
      // a slot that another piece now plays.
      object.link = kNone;
      continue;
    }
    const ObjectTemplate& tmpl = e.world.objectstore[t];
    if (std::strcmp(object.name, "Ball") == 0) {
      char line[64];
      std::snprintf(line, sizeof(line), "\n setup %d%s%d", i, tmpl.name, t);
      e.AppendListLog(line);
    }
    SetActionText(object, object.origact);
    object.link = nextFree;
    FillSlotFromTemplate(e.world.liveSlots[nextFree], tmpl, object.x, object.y, object.z);
    DressSlot(e, e.world.liveSlots[nextFree]);
  }
  FrameBoardArena(e, *board);
  const Boardset& set = e.world.boardsets[e.inBoardset];
  char line[160];
  std::snprintf(line, sizeof(line), "Boardset[%d]'%s' Board[%d]'%s' Loaded", e.inBoardset, set.name,
                e.inBoard, board->name);
  e.Log(line);
  CreateMessage(e, 3, board->name);
  CreateMessage(e, 3, board->desc);
  e.boardTime = 0.0f;
  BeginServeWait(e);
  PlaySound(e, kSoundBoardStart, kBoardCentreX);
  NoteReplayBoardStart(e);
}

void RecreateBalls(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    Object& object = board->objects[i];
    if (!ActHas(object.origact, "Ball;")) continue;
    // The template is named in the slot the ball was set up in. When a ball copy took
    // that slot the Object's link names none, and its own name gives the template that
    // the board start used.
    const ObjectTemplate* old = LinkedSlot(e, object);
    int32_t t = FindTemplateIgnoringCase(e.world, old ? old->name : object.name);
    if (t < 0) continue;
    SetActionText(object, object.origact);
    int32_t slot = FirstFreeLiveSlot(e.world);
    if (slot < 0) {
      object.link = kNone;  // no slot for it; the old link may name another piece's slot
      continue;
    }
    object.link = slot;
    FillSlotFromTemplate(e.world.liveSlots[slot], e.world.objectstore[t], object.x, object.y, object.z);
    DressSlot(e, e.world.liveSlots[slot]);
    char line[48];
    std::snprintf(line, sizeof(line), "%d %d %d", i, t, slot);
    e.AppendListLog(line);
  }
}

int32_t AddHighScore(Engine& e, int32_t score, const char* name) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return 1;
  HighScoreEntry* table = e.world.boardsets[e.inBoardset].highscores;
  for (int32_t i = 0; i < kMaxHighScores; ++i) {
    if (table[i].score >= score) continue;
    for (int32_t k = kMaxHighScores - 1; k > i; --k) table[k] = table[k - 1];
    table[i].score = score;
    CopyNameOnOneLine(table[i].name, sizeof(table[i].name), name);
    // Remembered so the table can mark the entry just made.
    e.lastHighScore = i;
    e.lastHighScoreSet = e.inBoardset;
    return 1;
  }
  return 1;
}
