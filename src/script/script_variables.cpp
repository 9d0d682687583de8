// Script variables: the numeric ones are the script rows of the Engine's field registry
// (core/engine_fields.h), with the conversions scripts see there, and the values worked
// out from the game here; the panels' open flags and the string variables are here too.
#include "script/script_variables.h"

#include <cstdio>
#include <cstring>

#include "content/action_text.h"
#include "content/translation.h"
#include "core/engine.h"
#include "core/engine_fields.h"
#include "game/serve.h"

namespace {
int32_t ReadServing(Engine& e) { return BallsWait(e) ? 1 : 0; }
int32_t ReadTimeLeft(Engine& e) { return BoardSecondsLeft(e); }

// 1 when the slot in_boardset holds a board set, so a chooser never stops on an empty one.
int32_t BoardsetUsed(Engine& e) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return 0;
  return e.world.boardsets[e.inBoardset].used == 1 ? 1 : 0;
}

// 1 in the frame after a box bound to a string variable took Enter (with EnterEnds), so
// the panel scripts, which run before the widgets, see it once.
int32_t ReadEntered(Engine& e) { return e.enteredFrame != 0 && e.enteredFrame == e.frameCount64 ? 1 : 0; }

// The place (1 to 20) Score would take in the table of the current board set, 0 when it
// would not enter it; the same strict comparison as the insertion.
int32_t HighScorePlace(Engine& e) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets) return 0;
  const Boardset& set = e.world.boardsets[e.inBoardset];
  for (int32_t i = 0; i < kMaxHighScores; ++i)
    if (set.highscores[i].score < e.score) return i + 1;
  return 0;
}

// Lives as a player counts them: the -1 that ends the game shows as none left.
int32_t LivesLeft(Engine& e) { return e.lives > 0 ? e.lives : 0; }

// p0 .. p13: the open flag of that panel of the current theme; -1 when the name is none.
int32_t PanelIndex(const char* name) {
  if (name[0] != 'p' && name[0] != 'P') return -1;
  const char* digits = name + 1;
  size_t n = std::strlen(digits);
  if (n < 1 || n > 2) return -1;
  for (size_t i = 0; i < n; ++i)
    if (digits[i] < '0' || digits[i] > '9') return -1;
  if (n == 2 && digits[0] == '0') return -1;
  int32_t index = digits[0] - '0';
  if (n == 2) index = index * 10 + (digits[1] - '0');
  return index <= 13 ? index : -1;
}

Panel* ThemePanel(Engine& e, int32_t index) {
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) return nullptr;
  return &e.themes[e.currentTheme].panels[index];
}

// The value of a variable worked out from the game.
int32_t ComputedValue(Engine& e, ScriptReading reading) {
  switch (reading) {
    case ScriptReading::kServing: return ReadServing(e);
    case ScriptReading::kTimeLeft: return ReadTimeLeft(e);
    case ScriptReading::kBoardsetUsed: return BoardsetUsed(e);
    case ScriptReading::kHighScorePlace: return HighScorePlace(e);
    case ScriptReading::kLivesLeft: return LivesLeft(e);
    case ScriptReading::kEntered: return ReadEntered(e);
    case ScriptReading::kNone: break;
  }
  return kUnknownValue;
}

Object* SelectedObject(Engine& e) {
  if (e.selectedObject < 0 || e.selectedObject >= kMaxObjects) return nullptr;
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets || e.inBoard < 0 || e.inBoard >= kMaxBoards)
    return nullptr;
  return &e.world.boardsets[e.inBoardset].boards[e.inBoard].objects[e.selectedObject];
}

// The string variables: a value is read into a buffer; a variable without set is read-only.
struct StringVariable {
  const char* name;
  void (*get)(Engine& e, char* buffer, size_t size);
  int32_t (*set)(Engine& e, const char* value);  // 0 when there is nothing to set
};

const StringVariable kStrings[] = {
    {"HSName", [](Engine& e, char* buffer, size_t size) { CopyField(buffer, size, e.hsName); },
     [](Engine& e, const char* value) -> int32_t {
       CopyField(e.hsName, value);
       return 1;
     }},
    {"OAct",
     [](Engine& e, char* buffer, size_t size) {
       Object* o = SelectedObject(e);
       CopyField(buffer, size, o ? o->act : "No Object Selected");
     },
     [](Engine& e, const char* value) -> int32_t {
       Object* o = SelectedObject(e);
       if (!o) return 0;
       SetActionText(*o, value);
       return 1;
     }},
    {"Boardset.name",
     [](Engine& e, char* buffer, size_t size) {
       const Boardset* set =
           (e.inBoardset >= 0 && e.inBoardset < kMaxBoardsets) ? &e.world.boardsets[e.inBoardset] : nullptr;
       if (!set || set->used != 1)
         CopyField(buffer, size, Translate(e, "Board Not Available"));
       else if (set->name[0] == '\0')
         CopyField(buffer, size, Translate(e, "No Name"));
       else
         CopyField(buffer, size, set->name);
     },
     nullptr},
    // The place Score would take in the table, in words, or that it takes none.
    {"HSPlace.text",
     [](Engine& e, char* buffer, size_t size) {
       int32_t place = HighScorePlace(e);
       if (place == 0)
         CopyField(buffer, size, Translate(e, "This score does not reach the high-score table."));
       else
         std::snprintf(buffer, size, Translate(e, "It takes place %d in the high-score table."), place);
     },
     nullptr},
};

const StringVariable* FindString(const char* name) {
  for (const StringVariable& v : kStrings)
    if (std::strcmp(v.name, name) == 0) return &v;
  return nullptr;
}
}  // namespace

int32_t GetScriptValue(Engine& e, const char* name) {
  int32_t panel = PanelIndex(name);
  if (panel >= 0) {
    Panel* p = ThemePanel(e, panel);
    return p ? p->open : 0;
  }
  const EngineField* v = FindScriptField(name);
  if (!v) return kUnknownValue;
  return v->kind == FieldKind::kComputed ? ComputedValue(e, v->reading) : ScriptFieldValue(e, *v);
}

int32_t SetScriptValue(Engine& e, int32_t value, const char* name) {
  int32_t panel = PanelIndex(name);
  if (panel >= 0) {
    if (Panel* p = ThemePanel(e, panel)) p->open = value;
    return 1;
  }
  const EngineField* v = FindScriptField(name);
  if (!v) return 0;
  // A read-only name is still a variable: the write is refused, as in_board refuses.
  if (v->kind != FieldKind::kComputed) SetScriptFieldValue(e, *v, value);
  return 1;
}

int32_t GetScriptString(Engine& e, char* buffer, int32_t bufferSize) {
  const StringVariable* v = FindString(buffer);
  if (!v) return 0;
  v->get(e, buffer, static_cast<size_t>(bufferSize));
  return 1;
}

int32_t SetScriptString(Engine& e, const char* name, const char* value) {
  const StringVariable* v = FindString(name);
  return v && v->set ? v->set(e, value) : 0;
}

void ForEachNumericVariable(ScriptVariableVisit visit, void* user) {
  for (int32_t i = 0; i < EngineFieldCount(kScriptVariable); ++i)
    visit(user, EngineFieldOf(kScriptVariable, i).scriptName);
}

void ForEachStringVariable(ScriptVariableVisit visit, void* user) {
  for (const StringVariable& v : kStrings) visit(user, v.name);
}
