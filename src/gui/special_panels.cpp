// The special panels: content a theme's widgets cannot describe, named by a Special
// widget's script and drawn into its rectangle. The name is searched for the keys of the
// table below in its order (case counts); the first key found decides, so a script that
// names two of them gets only the first.
//
// Lists are laid out in rows 13 GUI units high from the top of the rectangle. Every text
// is built in a fixed buffer on the stack and cut to the text item's field when queued.
#include "gui/special_panels.h"

#include <cstdio>
#include <cstring>

#include "content/translation.h"
#include "core/engine.h"
#include "game/game_world.h"
#include "game/object_pass.h"
#include "gui/key_bindings_panel.h"
#include "gui/panels.h"
#include "gui/widgets.h"
#include "platform/saturating.h"
#include "program/replay_watching.h"
#include "render/texture_lookup.h"

namespace {
constexpr float kRowHeight = 13.0f;
constexpr float kScoreRowHeight = 10.0f;  // the high-score list is set tighter
constexpr float kScoreTextHeight = 12.0f;
constexpr float kScoreColumn = 50.0f;      // width of the score column at the right
constexpr float kListInset = 6.0f;         // between a list box's frame and its rows
constexpr float kReplayRowPitch = 17.0f;   // the replay list's rows: one below the next
constexpr float kReplayRowHeight = 15.0f;  // and each of font 1
constexpr int32_t kVkDelete = 46;
constexpr int32_t kPreviewMode = 1;  // ProcessPanel draws without running anything
constexpr int32_t kLastPanel = kMaxPanels - 1;

struct Area {
  float left, top, right, bottom;
};

RectF Row(const Area& a, int32_t k) {
  float top = a.top + kRowHeight * static_cast<float>(k);
  return RectF{a.left, top, a.right, top + kRowHeight};
}

// The background "pann" over the whole rectangle, left out quietly when it is missing.
void DrawBackground(Engine& e, const Area& a) {
  int32_t pann = FindTextureQuietly(e, "pann");
  if (pann >= 0) Image(e, RectF{a.left, a.top, a.right, a.bottom}, pann, 0, 1);
}

bool KeyDown(const Engine& e, int32_t key) { return (e.keys[key] & 0x80) != 0; }

// [SECTION] the template list

void DrawObjectList(Engine& e, const Area& a) {
  int32_t k = 0;
  for (int32_t t = 0; t < kMaxTemplates; ++t) {
    const ObjectTemplate& tmpl = e.world.objectstore[t];
    if (tmpl.used != 1) continue;
    if (Button(e, Row(a, k), tmpl.name)) e.selectedTemplate = t;
    // The piece being placed stands out in the list.
    if (e.playerView && t == e.selectedTemplate) {
      int32_t marker = FindTextureQuietly(e, "buttsel");
      if (marker >= 0) Image(e, Row(a, k), marker, 0, 1);
    }
    ++k;
  }
}

// [SECTION] the selected object

// The selection's slot when its link names one; null otherwise (a piece whose template
// was missing at load has none). Such a piece shows empty template texts.
const ObjectTemplate* SlotOf(const Engine& e, const Object& o) {
  if (o.link < 0 || o.link >= kMaxLiveSlots) return nullptr;
  return &e.world.liveSlots[o.link];
}

void RestoreAction(Engine& e, int32_t index, const char* templateName) {
  char line[120];
  Board* board = CurrentBoard(e);
  if (board && SetDefaultAction(e, templateName, index) == 1)
    std::snprintf(line, sizeof(line), "\nObject[%d]'s Action Restored to '%s", index,
                  board->objects[index].act);
  else
    std::snprintf(line, sizeof(line), "\nObject[%d]'s could not be restored", index);
  e.AppendListLog(line);
}

void DeleteSelected(Engine& e, int32_t index, Object& o) {
  if (o.link >= 0 && o.link < kMaxLiveSlots) {
    ObjectTemplate& slot = e.world.liveSlots[o.link];
    slot.used = 0;
    slot.shown = 0;
  }
  o.link = kNone;
  SetActionText(o, "");
  char line[40];
  std::snprintf(line, sizeof(line), "\nObject[%d] Deleted", index);
  e.AppendListLog(line);
  e.selectedObject = kNone;
}

void DrawObjectInfo(Engine& e, const Area& a) {
  DrawBackground(e, a);
  Board* board = CurrentBoard(e);
  int32_t index = e.selectedObject;
  if (!board || index < 0 || index >= kMaxObjects) {
    Label(e, Row(a, 0), Translate(e, "No Object Selected"), 0);
    return;
  }
  Object& o = board->objects[index];
  const ObjectTemplate* slot = SlotOf(e, o);
  // Copied: the buttons below may free the slot.
  char name[sizeof(ObjectTemplate::name)];
  CopyField(name, slot ? slot->name : "");

  char text[256];  // the longest row; cut to the text item when queued
  std::snprintf(text, sizeof(text), Translate(e, "Name: %s"), name);
  Label(e, Row(a, 0), text, 0);
  std::snprintf(text, sizeof(text), Translate(e, "Description: %s"), slot ? slot->desc : "");
  Label(e, Row(a, 1), text, 0);
  std::snprintf(text, sizeof(text), Translate(e, "X Pos: %d  Y Pos: %d  Z Pos: %d"), TruncateToInt(o.x),
                TruncateToInt(o.y), TruncateToInt(o.z));
  Label(e, Row(a, 2), text, 0);
  std::snprintf(text, sizeof(text), Translate(e, "Actions: %s"), o.act);
  Label(e, Row(a, 3), text, 0);

  float middle = (a.left + a.right) / 2.0f;
  if (Button(e, RectF{a.left, a.bottom - 2 * kRowHeight, middle, a.bottom - kRowHeight},
             Translate(e, "Restore Action")))
    RestoreAction(e, index, name);
  if (Button(e, RectF{a.left, a.bottom - kRowHeight, middle, a.bottom}, Translate(e, "Copy"))) {
    // An unused template slot has an empty name: an empty name copies nothing.
    int32_t t = name[0] != '\0' ? FindTemplate(e.world, name) : -1;
    if (t >= 0) e.selectedTemplate = t;
  }
  bool deleteClicked =
      Button(e, RectF{middle, a.bottom - kRowHeight, a.right, a.bottom}, Translate(e, "Delete"));
  if (deleteClicked || KeyDown(e, kVkDelete)) DeleteSelected(e, index, o);
}

// [SECTION] the board set and board

// Row k of the four a player reads: spread over the box inside its frame, each no higher
// than a line of font 1.
RectF PlayerRow(const Area& a, int32_t k) {
  const float pitch = (a.bottom - a.top - 2.0f * kListInset) / 4.0f;
  const float height = pitch < kReplayRowHeight ? pitch : kReplayRowHeight;
  const float top = a.top + kListInset + pitch * static_cast<float>(k) + (pitch - height) / 2.0f;
  return RectF{a.left + kListInset, top, a.right - kListInset, top + height};
}

// The chosen set as a player reads it: its name, what it is, how many boards it has and
// the one it starts with.
void DrawLevelInfoForPlayers(Engine& e, const Area& a, const Boardset* set) {
  char text[256];  // the longest row; cut to the text item when queued
  if (!set || set->used != 1) {
    Label(e, PlayerRow(a, 0), Translate(e, "No board set here"), 0);
    return;
  }
  int32_t boards = 0;
  for (const Board& b : set->boards) boards += b.used == 1;
  Label(e, PlayerRow(a, 0), set->name, 0);
  Label(e, PlayerRow(a, 1), set->desc, 0);
  std::snprintf(text, sizeof(text), Translate(e, "%d boards, starting with \"%s\""), boards,
                set->boards[0].used == 1 ? set->boards[0].name : "");
  Label(e, PlayerRow(a, 2), text, 0);
  Label(e, PlayerRow(a, 3), set->boards[0].used == 1 ? set->boards[0].desc : "", 0);
}

void DrawLevelInfo(Engine& e, const Area& a) {
  DrawBackground(e, a);
  const Boardset* set =
      e.inBoardset >= 0 && e.inBoardset < kMaxBoardsets ? &e.world.boardsets[e.inBoardset] : nullptr;
  if (e.playerView) {
    DrawLevelInfoForPlayers(e, a, set);
    return;
  }
  const Board* board = CurrentBoard(e);
  char text[256];  // the longest row; cut to the text item when queued
  std::snprintf(text, sizeof(text), "BoardSet name: %s  at Boardset[%d]", set ? set->name : "", e.inBoardset);
  Label(e, Row(a, 0), text, 0);
  std::snprintf(text, sizeof(text), "BoardSet desc: %s", set ? set->desc : "");
  Label(e, Row(a, 1), text, 0);
  std::snprintf(text, sizeof(text), "Board name: %s  at Board[%d]", board ? board->name : "", e.inBoard);
  Label(e, Row(a, 2), text, 0);
  std::snprintf(text, sizeof(text), "Board desc: %s", board ? board->desc : "");
  Label(e, Row(a, 3), text, 0);
}

// [SECTION] the list log window

void PlaceLiveLog(Engine& e, const Area& a) {
  DrawBackground(e, a);
  e.listLogWindow = RectF{a.left + 2.0f, a.top + 2.0f, a.right - 2.0f, a.bottom - 2.0f};
}

// [SECTION] the high-score table

// The table as a player reads it: rank, name and score in rows of a readable size, the
// entry made last marked.
constexpr float kRankedRowHeight = 19.0f;
constexpr float kRankColumn = 40.0f;
constexpr float kRankedScoreColumn = 110.0f;

void DrawRankedHighScores(Engine& e, const Area& a, const Boardset& set) {
  int32_t marker = FindTextureQuietly(e, "buttsel");
  int32_t shown = 0;
  for (int32_t i = 0; i < kMaxHighScores; ++i) {
    const HighScoreEntry& entry = set.highscores[i];
    if (entry.score == 0) continue;
    float top = a.top + 4.0f + kRankedRowHeight * static_cast<float>(shown);
    if (top + kRankedRowHeight > a.bottom) break;
    RectF row{a.left + 4.0f, top, a.right - 4.0f, top + kRankedRowHeight};
    if (marker >= 0 && i == e.lastHighScore && e.inBoardset == e.lastHighScoreSet)
      Image(e, row, marker, 0, 1);
    char text[24];
    std::snprintf(text, sizeof(text), "%d.", i + 1);
    Label(e, RectF{row.left + 6.0f, top, row.left + kRankColumn, row.bottom}, text, 1);
    Label(e, RectF{row.left + kRankColumn, top, row.right - kRankedScoreColumn, row.bottom}, entry.name, 1);
    std::snprintf(text, sizeof(text), "%d", entry.score);
    Label(e, RectF{row.right - kRankedScoreColumn, top, row.right - 6.0f, row.bottom}, text, 1);
    ++shown;
  }
  if (shown == 0)
    Label(e, RectF{a.left + 10.0f, a.top + 4.0f, a.right, a.top + 4.0f + kRankedRowHeight},
          Translate(e, "No scores yet"), 1);
}

void DrawHighScoreList(Engine& e, const Area& a) {
  DrawBackground(e, a);
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return;
  const Boardset& set = e.world.boardsets[e.inBoardset];
  if (e.playerView) {
    DrawRankedHighScores(e, a, set);
    return;
  }
  int32_t k = 0;
  for (const HighScoreEntry& entry : set.highscores) {
    if (entry.score == 0) continue;
    float top = a.top + kScoreRowHeight * static_cast<float>(k);
    Label(e, RectF{a.left, top, a.right, top + kScoreTextHeight}, entry.name, 1);
    char score[16];
    std::snprintf(score, sizeof(score), "%d", entry.score);
    Label(e, RectF{a.right - kScoreColumn, top, a.right, top + kScoreTextHeight}, score, 1);
    ++k;
  }
}

// [SECTION] the replays

// Row k of the replay list: inside the list box's frame, a little apart from the next.
RectF ReplayRow(const Area& a, int32_t k) {
  float top = a.top + kListInset + kReplayRowPitch * static_cast<float>(k);
  return RectF{a.left + kListInset, top, a.right - kListInset, top + kReplayRowHeight};
}

// One row per kept replay, newest first: board set, score, date; a click chooses it.
// The rows and the note of an empty list stand inside the box's frame.
void DrawReplayList(Engine& e, const Area& a) {
  DrawBackground(e, a);
  int32_t count = 0;
  const ReplayListEntry* list = ReplayListing(e, &count);
  const int32_t rows = static_cast<int32_t>((a.bottom - a.top - 2.0f * kListInset) / kReplayRowPitch);
  if (count == 0) {
    RectF note = ReplayRow(a, 0);
    note.left += kListInset;
    Label(e, note, Translate(e, "No game recorded yet"), 1);
  }
  for (int32_t k = 0; k < count && k < rows; ++k) {
    const ReplayHeader& h = list[k].header;
    char text[128];
    // The day only ("2026-12-21"): the list then reads the same all day long.
    std::snprintf(text, sizeof(text), "%s%s  %d  %.10s", k == e.replayChoice ? "> " : "", h.boardset, h.score,
                  h.date);
    if (Button(e, ReplayRow(a, k), text)) e.replayChoice = k;
  }
}

// [SECTION] the theme preview

void DrawThemeEdit(Engine& e, const Area& a) {
  DrawBackground(e, a);
  Label(e, RectF{a.left, a.top, a.left + 100.0f, a.top + 13.0f}, "Game Mode", 1);
  e.inPan = SliderH(e, RectF{a.left + 100.0f, a.top, a.right - 8.0f, a.top + 18.0f}, e.inPan, kLastPanel);
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) return;
  if (e.inPan < 0 || e.inPan > kLastPanel) return;
  ProcessPanel(e, a.left + 8.0f, a.top + 18.0f, a.right - 8.0f, a.bottom - 8.0f, kPreviewMode,
               e.themes[e.currentTheme].panels[e.inPan]);
}

// [SECTION] the key bindings

void DrawKeyBindings(Engine& e, const Area& a) { DrawKeyBindingList(e, a.left, a.top, a.right, a.bottom); }

struct SpecialPanel {
  const char* key;
  void (*draw)(Engine& e, const Area& a);
};

// In the order the keys are searched.
const SpecialPanel kSpecialPanels[] = {
    {"Objectlist;", DrawObjectList}, {"Objectinfo;", DrawObjectInfo},       {"Levelinfo;", DrawLevelInfo},
    {"Livelog;", PlaceLiveLog},      {"Highscorelist;", DrawHighScoreList}, {"Themeedit;", DrawThemeEdit},
    {"Replaylist;", DrawReplayList}, {"Keybindings;", DrawKeyBindings},
};
}  // namespace

int32_t DrawSpecialPanel(Engine& e, float left, float top, float right, float bottom, const char* name) {
  if (!name) return 0;
  for (const SpecialPanel& panel : kSpecialPanels) {
    if (!std::strstr(name, panel.key)) continue;
    panel.draw(e, Area{left, top, right, bottom});
    return 1;
  }
  return 0;
}
