// Script variables: each name maps onto one field of the engine, the game state or a
// record, with the conversions scripts see (byte flags read 0 or 1, camera floats
// truncated, EMSpeed in hundredths of the mouse speed factor).
#include "script/script_variables.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "content/action_text.h"
#include "content/translation.h"
#include "core/engine.h"
#include "game/serve.h"
#include "platform/saturating.h"

namespace {
enum VarKind { kInt, kFlag, kCamera, kMouseSpeed, kRangedInt, kReadOnly, kFullScreen };

struct NumericVariable {
  const char* name;
  VarKind kind;
  void* (*field)(Engine& e);
  int32_t limit;                         // for kRangedInt: accepted values are 0 .. limit
  int32_t (*read)(Engine& e) = nullptr;  // for kReadOnly: the value; writing changes nothing
};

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

// The numeric variables, in the order they are tested and listed (the state dump's
// "vars" follow this order: a new variable goes at the end).
const NumericVariable kNumeric[] = {
    {"Score", kInt, [](Engine& e) -> void* { return &e.score; }, 0},
    {"Lives", kInt, [](Engine& e) -> void* { return &e.lives; }, 0},
    {"cam.x", kCamera, [](Engine& e) -> void* { return &e.camMoveX; }, 0},
    {"cam.y", kCamera, [](Engine& e) -> void* { return &e.camera.y; }, 0},
    {"cam.z", kCamera, [](Engine& e) -> void* { return &e.camMoveZ; }, 0},
    {"Gamemode", kInt, [](Engine& e) -> void* { return &e.gamemode; }, 0},
    {"g", kInt, [](Engine& e) -> void* { return &e.gamemode; }, 0},
    {"Quality", kInt, [](Engine& e) -> void* { return &e.quality; }, 0},
    {"AQuality", kFlag, [](Engine& e) -> void* { return &e.aQuality; }, 0},
    {"Mousespeed", kInt, [](Engine& e) -> void* { return &e.mousespeed; }, 0},
    {"EMSpeed", kMouseSpeed, [](Engine& e) -> void* { return &e.mouse.speed; }, 0},
    {"PannAnim", kFlag, [](Engine& e) -> void* { return &e.pannAnim; }, 0},
    {"LoopCheck", kFlag, [](Engine& e) -> void* { return &e.loopCheck; }, 0},
    {"WarnLevel", kInt, [](Engine& e) -> void* { return &e.warnLevel; }, 0},
    {"in_pan", kInt, [](Engine& e) -> void* { return &e.inPan; }, 0},
    {"in_board", kRangedInt, [](Engine& e) -> void* { return &e.inBoard; }, kMaxBoards - 2},
    {"in_boardset", kRangedInt, [](Engine& e) -> void* { return &e.inBoardset; }, kMaxBoardsets - 2},
    {"m.type", kInt, [](Engine& e) -> void* { return &e.mType; }, 0},
    {"paused", kFlag, [](Engine& e) -> void* { return &e.paused; }, 0},
    {"Lighting", kFlag, [](Engine& e) -> void* { return &e.lighting; }, 0},
    {"Serve", kFlag, [](Engine& e) -> void* { return &e.serve; }, 0},
    {"Serving", kReadOnly, nullptr, 0, ReadServing},
    {"TimeLeft", kReadOnly, nullptr, 0, ReadTimeLeft},
    {"ShowFps", kFlag, [](Engine& e) -> void* { return &e.showFps; }, 0},
    {"ConfirmQuit", kFlag, [](Engine& e) -> void* { return &e.confirmQuit; }, 0},
    {"Escape", kInt, [](Engine& e) -> void* { return &e.escape; }, 0},
    {"PaddleFollow", kFlag, [](Engine& e) -> void* { return &e.paddleFollow; }, 0},
    {"CamBound", kFlag, [](Engine& e) -> void* { return &e.camBound; }, 0},
    {"FrameArena", kFlag, [](Engine& e) -> void* { return &e.frameArena; }, 0},
    {"SoundVolume", kRangedInt, [](Engine& e) -> void* { return &e.soundVolume; }, 100},
    {"MusicVolume", kRangedInt, [](Engine& e) -> void* { return &e.musicVolume; }, 100},
    {"Replays", kFlag, [](Engine& e) -> void* { return &e.recordReplays; }, 0},
    {"ReplayChoice", kInt, [](Engine& e) -> void* { return &e.replayChoice; }, 0},
    {"ReplayWatch", kInt, [](Engine& e) -> void* { return &e.replayWatch; }, 0},
    // The player's controls and options.
    {"KeyLeft", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionLeft]; }, 0},
    {"KeyRight", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionRight]; }, 0},
    {"KeyPause", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionPause]; }, 0},
    {"KeyServe", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionServe]; }, 0},
    {"KeyShot", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionScreenshot]; }, 0},
    {"KeyFull", kInt, [](Engine& e) -> void* { return &e.keyBindings[kActionFullScreen]; }, 0},
    {"FullScreen", kFullScreen, [](Engine& e) -> void* { return &e.windowed; }, 0},
    {"WinWidth", kInt, [](Engine& e) -> void* { return &e.windowWidth; }, 0},
    {"WinHeight", kInt, [](Engine& e) -> void* { return &e.windowHeight; }, 0},
    {"PadDeadZone", kInt, [](Engine& e) -> void* { return &e.padDeadZone; }, 0},
    {"PadBack", kFlag, [](Engine& e) -> void* { return &e.padBack; }, 0},
    {"SaveOptions", kFlag, [](Engine& e) -> void* { return &e.saveOptions; }, 0},
    {"AutoFocus", kFlag, [](Engine& e) -> void* { return &e.autoFocus; }, 0, nullptr},
    {"PlayerView", kFlag, [](Engine& e) -> void* { return &e.playerView; }, 0, nullptr},
    {"ShowCatch", kFlag, [](Engine& e) -> void* { return &e.showCatch; }, 0, nullptr},
    {"Backdrop", kFlag, [](Engine& e) -> void* { return &e.backdrop; }, 0, nullptr},
    {"SetLooks", kFlag, [](Engine& e) -> void* { return &e.setLooks; }, 0, nullptr},
    {"SetFinished", kFlag, [](Engine& e) -> void* { return &e.setFinished; }, 0, nullptr},
    {"PannSnap", kFlag, [](Engine& e) -> void* { return &e.pannSnap; }, 0, nullptr},
    {"Boardset.used", kReadOnly, nullptr, 0, BoardsetUsed},
    {"HSPlace", kReadOnly, nullptr, 0, HighScorePlace},
    {"QuietFix", kFlag, [](Engine& e) -> void* { return &e.quietFix; }, 0, nullptr},
    {"PanelClicks", kFlag, [](Engine& e) -> void* { return &e.panelClicks; }, 0, nullptr},
    {"SaveAsCopy", kFlag, [](Engine& e) -> void* { return &e.saveAsCopy; }, 0, nullptr},
    {"EditorTest", kInt, [](Engine& e) -> void* { return &e.editorTest; }, 0, nullptr},
    {"PannClose", kFlag, [](Engine& e) -> void* { return &e.pannClose; }, 0, nullptr},
    {"CursorTrack", kFlag, [](Engine& e) -> void* { return &e.cursorTrack; }, 0, nullptr},
    {"PannSteady", kFlag, [](Engine& e) -> void* { return &e.pannSteady; }, 0, nullptr},
    {"LivesLeft", kReadOnly, nullptr, 0, LivesLeft},
    {"ScoreInMenus", kFlag, [](Engine& e) -> void* { return &e.scoreInMenus; }, 0, nullptr},
    {"EnterEnds", kFlag, [](Engine& e) -> void* { return &e.enterEnds; }, 0, nullptr},
    {"Entered", kReadOnly, nullptr, 0, ReadEntered},
    {"KeyTexts", kFlag, [](Engine& e) -> void* { return &e.keyTexts; }, 0, nullptr},
    {"Shading", kFlag, [](Engine& e) -> void* { return &e.shading; }, 0, nullptr},
    {"Reflections", kFlag, [](Engine& e) -> void* { return &e.reflections; }, 0, nullptr},
    {"ColourParts", kFlag, [](Engine& e) -> void* { return &e.colourParts; }, 0, nullptr},
    {"SceneCap", kInt, [](Engine& e) -> void* { return &e.sceneCap; }, 0, nullptr},
    {"CentredTexts", kFlag, [](Engine& e) -> void* { return &e.centredTexts; }, 0, nullptr},
    {"WholeLines", kFlag, [](Engine& e) -> void* { return &e.wholeLines; }, 0, nullptr},
    {"SliderTrack", kFlag, [](Engine& e) -> void* { return &e.sliderTrack; }, 0, nullptr},
    {"PlainMessages", kFlag, [](Engine& e) -> void* { return &e.plainMessages; }, 0, nullptr},
    {"Translate", kFlag, [](Engine& e) -> void* { return &e.translate; }, 0, nullptr},
};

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

// Scripts, texts and the options look names up a thousand times a frame. For every first
// byte of a name the variables whose names may begin so are noted once, in table order,
// with their lengths; a lookup then compares only names of its first letter and length.
constexpr size_t kNumericCount = sizeof(kNumeric) / sizeof(kNumeric[0]);
constexpr size_t kNumericWords = (kNumericCount + 63) / 64;

struct NumericIndex {
  uint64_t byFirst[256][kNumericWords];  // bit i: variable i may begin with this byte
  size_t length[kNumericCount];
};

NumericIndex MakeNumericIndex() {
  NumericIndex index{};
  for (size_t i = 0; i < kNumericCount; ++i) {
    index.length[i] = std::strlen(kNumeric[i].name);
    for (int b = 0; b < 256; ++b)
      if (FirstLettersMayMatch(kNumeric[i].name[0], static_cast<char>(b)))
        index.byFirst[b][i / 64] |= uint64_t{1} << (i % 64);
  }
  return index;
}

const NumericVariable* FindNumeric(const char* name) {
  static const NumericIndex index = MakeNumericIndex();
  const size_t length = std::strlen(name);
  const uint64_t* words = index.byFirst[static_cast<unsigned char>(name[0])];
  for (size_t w = 0; w < kNumericWords; ++w)
    for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
      if (index.length[i] == length && strcasecmp(kNumeric[i].name, name) == 0) return &kNumeric[i];
    }
  return nullptr;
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
  const NumericVariable* v = FindNumeric(name);
  if (!v) return kUnknownValue;
  if (v->kind == kReadOnly) return v->read(e);
  void* field = v->field(e);
  switch (v->kind) {
    case kInt:
    case kRangedInt: return *static_cast<int32_t*>(field);
    case kFlag: return *static_cast<uint8_t*>(field) != 0 ? 1 : 0;
    case kCamera: return TruncateToInt(*static_cast<float*>(field));
    case kMouseSpeed: return TruncateToInt(*static_cast<float*>(field) * 100.0f);
    case kReadOnly: break;
    case kFullScreen: return *static_cast<int32_t*>(field) == 0 ? 1 : 0;
  }
  return kUnknownValue;
}

int32_t SetScriptValue(Engine& e, int32_t value, const char* name) {
  int32_t panel = PanelIndex(name);
  if (panel >= 0) {
    if (Panel* p = ThemePanel(e, panel)) p->open = value;
    return 1;
  }
  const NumericVariable* v = FindNumeric(name);
  if (!v) return 0;
  // A read-only name is still a variable: the write is refused, as in_board refuses.
  if (v->kind == kReadOnly) return 1;
  void* field = v->field(e);
  switch (v->kind) {
    case kInt: *static_cast<int32_t*>(field) = value; break;
    case kRangedInt:
      if (value >= 0 && value <= v->limit) *static_cast<int32_t*>(field) = value;
      break;
    case kFlag: *static_cast<uint8_t*>(field) = value != 0 ? 1 : 0; break;
    case kCamera: *static_cast<float*>(field) = static_cast<float>(value); break;
    case kMouseSpeed: *static_cast<float*>(field) = static_cast<float>(value) / 100.0f; break;
    case kReadOnly: break;
    // The settings' windowed field: full screen is windowed 0.
    case kFullScreen: *static_cast<int32_t*>(field) = value != 0 ? 0 : 1; break;
  }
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

void ForEachNumericVariable(Engine& e, ScriptVariableVisit visit, void* user) {
  for (const NumericVariable& v : kNumeric) {
    bool alias = false;
    for (const NumericVariable* earlier = kNumeric; earlier != &v && !alias; ++earlier)
      alias = earlier->field && v.field && earlier->field(e) == v.field(e);  // a read-only one has no field
    if (!alias) visit(user, v.name);
  }
}

void ForEachStringVariable(ScriptVariableVisit visit, void* user) {
  for (const StringVariable& v : kStrings) visit(user, v.name);
}
