// The editor messages and their effects on the board being edited (the Board in_board of
// the Boardset in_boardset).
#include "game/editor_messages.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/board_file.h"
#include "content/boardset_names.h"
#include "content/translation.h"
#include "game/effects.h"
#include "game/game_messages.h"
#include "game/game_world.h"
#include "game/object_pass.h"
#include "game/set_look.h"
#include "gui/message_boxes.h"

const EditorMessage kEditorMessages[] = {
    {"fix.", "Message 'fix.' processed", FixBoard},
    {"restoreact.", "Message 'restoreact.' processed", RestoreActions},
    // The report answers to any text holding "echeck.", and its log line names it so.
    {"echeck.", "Message 'techeck.' processed", CheckBoard},
    {"save.", "Message 'save.' processed", SaveBoardset},
    {"reload.", "Message 'reload.' processed", LoadBoardForEditing},
};
const int32_t kEditorMessageCount =
    static_cast<int32_t>(sizeof(kEditorMessages) / sizeof(kEditorMessages[0]));

void RunEditorMessages(Engine& e) {
  for (const EditorMessage& message : kEditorMessages) {
    if (!QueueHas(e, message.text)) continue;
    e.Log(message.logLine);
    message.effect(e);
  }
}

// [SECTION] fix.
//
// Committing leaves the board the way the rest of the program reads it:
// - the Objects that carry an action stand packed from index 0 in their old order (the
//   play-mode board start stops at the first Object not in use);
// - each of them that has a live slot keeps exactly that slot, now shown; slots are never
//   moved or copied, so no live piece is overwritten and every link stays valid;
// - an Object with an action but no live slot (its template was missing at load, or it
//   left the board) keeps its data and is saved, with link 9000;
// - a live slot that no kept Object links any more (its Object's action was emptied) is
//   freed, so what is drawn is what is saved;
// - every Object without an action is free.
// The editor's selection follows its Object to its new index, or is dropped with it.
namespace {
void PackObjects(Engine& e, Board& board) {
  int32_t write = 0;
  int32_t selection = kNone;
  for (int32_t read = 0; read < kMaxObjects; ++read) {
    if (board.objects[read].act[0] == '\0') continue;
    if (read != write) board.objects[write] = board.objects[read];
    if (e.selectedObject == read) selection = write;
    ++write;
  }
  for (int32_t i = write; i < kMaxObjects; ++i) {
    board.objects[i] = Object{};
    board.objects[i].link = kNone;
  }
  e.selectedObject = selection;
}

void RelinkSlots(Engine& e, Board& board) {
  bool kept[kMaxLiveSlots] = {};
  for (Object& o : board.objects) {
    if (o.act[0] == '\0') continue;
    ObjectTemplate* slot = LiveSlot(e, o);
    // A slot already kept for an earlier Object is not shared.
    if (!slot || kept[o.link]) {
      o.link = kNone;
      continue;
    }
    kept[o.link] = true;
    slot->shown = 1;
  }
  for (int32_t s = 0; s < kMaxLiveSlots; ++s) {
    ObjectTemplate& slot = e.world.liveSlots[s];
    if (slot.used != 1 || kept[s]) continue;
    slot.used = 0;
    slot.shown = 0;
  }
}
}  // namespace

// With QuietFix on, "ObjectCleared" is listed once for each Object that held a piece and
// loses it now, rather than for every free Object of the thousand.
void FixBoard(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  int32_t cleared = 0;
  for (const Object& o : board->objects)
    if (o.act[0] == '\0' && (o.name[0] != '\0' || o.origact[0] != '\0' || o.used == 1)) ++cleared;
  PackObjects(e, *board);
  RelinkSlots(e, *board);
  for (Object& o : board->objects) {
    if (o.act[0] == '\0') {
      o.used = 0;
      o.origact[0] = '\0';
      o.link = kNone;
      if (!e.quietFix) e.AppendListLog("\nObjectCleared");
    } else {
      o.used = 1;
      CopyField(o.origact, o.act);
    }
  }
  if (e.quietFix)
    for (int32_t i = 0; i < cleared; ++i) e.AppendListLog("\nObjectCleared");
}

// [SECTION] restoreact.

void RestoreActions(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    const Object& o = board->objects[i];
    if (o.link < 0 || o.link >= kMaxLiveSlots) continue;
    // The name is copied: the action written may not alias the slot it is read from.
    char name[sizeof(ObjectTemplate::name)];
    CopyField(name, e.world.liveSlots[o.link].name);
    SetDefaultAction(e, name, i);
  }
}

// [SECTION] echeck.

void CheckBoard(Engine& e) {
  Board* board = CurrentBoard(e);
  if (!board) return;
  int32_t blocks = 0, notDestroyable = 0, paddles = 0, balls = 0;
  for (const Object& o : board->objects) {
    if (o.used != 1) continue;
    if (o.act[0] == '\0') e.AppendListLog("\nObject with no Action assigned found.");
    if (HasFragment(o, kRowNfnl)) {
      if (HasFragment(o, kRowDest) || HasFragment(o, kRowHBlock))
        blocks += 1;
      else
        notDestroyable += 1;
    }
    if (HasFragment(o, kRowPaddle)) paddles += 1;
    if (HasFragment(o, kRowBall)) balls += 1;
    if (HasFragment(o, kRowIball)) balls += 1;
  }
  char report[200] = "\n";
  char part[60];
  if (balls >= 1)
    std::snprintf(part, sizeof(part), "%d Balls ", balls);
  else
    CopyField(part, " No Balls found ");
  AppendField(report, part);
  if (blocks >= 1)
    std::snprintf(part, sizeof(part), "%d Blocks ", blocks);
  else
    CopyField(part, " No Blocks found ");
  AppendField(report, part);
  if (notDestroyable >= 1) {
    std::snprintf(part, sizeof(part), "%d Not Destroyable Blocks found ", notDestroyable);
    AppendField(report, part);
  }
  if (paddles >= 1)
    std::snprintf(part, sizeof(part), "%d Paddles.", paddles);
  else
    CopyField(part, " No Paddle found");
  AppendField(report, part);
  e.AppendListLog(report);
}

// [SECTION] save.

// With SaveAsCopy on, the copy is saved under a name of its own ("Tutorial (edited)"), so
// at the next start it stands beside its set in the chooser and keeps its own scores, and
// a message box says where it went.
void SaveBoardset(Engine& e) {
  if (!e.saveAsCopy || e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) {
    WriteBoardFile(e, "Boardsaved", e.inBoardset);
    return;
  }
  BoardsetName copyName;
  EditedCopyName(e.world.boardsets[e.inBoardset].name, copyName);
  if (!WriteBoardFileAs(e, "Boardsaved", e.inBoardset, copyName)) return;  // the writer has said so
  char text[sizeof(Message::text)];
  std::snprintf(text, sizeof(text), Translate(e, "Saved as '%s' in Boards/Boardsaved.brd"), copyName);
  CreateMessage(e, 5, text);
}

// [SECTION] reload.

namespace {
// The first used template whose name equals the text ignoring case, or -1. Unused
// template slots have empty names and name nothing.
int32_t FindUsedTemplate(const World& world, const char* name) {
  for (int32_t t = 0; t < kMaxTemplates; ++t)
    if (world.objectstore[t].used == 1 && strcasecmp(world.objectstore[t].name, name) == 0) return t;
  return -1;
}
}  // namespace

void LoadBoardForEditing(Engine& e) {
  e.inBoard = std::clamp(e.inBoard, 0, kMaxBoards - 1);
  e.inBoardset = std::clamp(e.inBoardset, 0, kMaxBoardsets - 1);
  e.selectedObject = kNone;
  Board& board = e.world.boardsets[e.inBoardset].boards[e.inBoard];
  World& world = e.world;

  // Pieces placed since the last commit are dropped.
  ClearPlay(e, board);
  // The board is edited in the look it is played in.
  ChooseSetLook(e, e.inBoardset);

  // Every committed piece gets a slot, wherever it stands in the list; slots are taken in
  // order from a list that was just emptied, so the next free one is the one after.
  int32_t next = 0;
  for (Object& o : board.objects) {
    while (next < kMaxLiveSlots && world.liveSlots[next].used != 0) ++next;
    if (o.used != 1) {
      o.link = kNone;  // no piece of the board: it names no slot
      continue;
    }
    if (HasFragment(o, kRowCameraX)) e.camera.x = o.x;
    int32_t t = FindUsedTemplate(world, o.name);
    if (t < 0 || next >= kMaxLiveSlots) {
      o.link = kNone;
      continue;
    }
    SetActionText(o, o.origact);
    o.link = next;
    FillSlotFromTemplate(world.liveSlots[next], world.objectstore[t], o.x, o.y, o.z);
    DressSlot(e, world.liveSlots[next]);
  }

  const Boardset& set = world.boardsets[e.inBoardset];
  char line[200];
  std::snprintf(line, sizeof(line), "Boardset[%d]'%s' Board[%d]'%s' Loaded for Editing", e.inBoardset,
                set.name, e.inBoard, board.name);
  e.Log(line);
}
