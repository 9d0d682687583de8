// The registry of the Engine's fields: the table, the checks the compiler makes of it, each
// role's order, and the script variables' conversions.
#include "core/engine_fields.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "core/engine.h"
#include "core/frame_timer.h"
#include "platform/saturating.h"

namespace {
// The kind of each C++ type a field may have; a member of any other type has no kind and
// its row does not compile.
template <typename T>
struct KindOf;
// The primary template above is only declared, so the specializations here are the whole list of
// types a row may point at. The range in each becomes the row's starting stateRange in Member; a
// StateRange call in the table narrows it for one field, as buttonState does with -1 to 3.
template <>
struct KindOf<int32_t> {
  static constexpr FieldKind kKind = FieldKind::kInt32;
  static constexpr FieldRange kRange = kAnyInt32;
};
template <>
struct KindOf<uint8_t> {
  static constexpr FieldKind kKind = FieldKind::kByte;
  static constexpr FieldRange kRange{0, 1};  // the Engine's bytes are flags
};
// Equal bounds of 0 mean no limit here, not the single value 0, so a range can only be read
// together with its kind.
template <>
struct KindOf<float> {
  static constexpr FieldKind kKind = FieldKind::kFloat;
  static constexpr FieldRange kRange{0, 0};  // any float
};
template <>
struct KindOf<int64_t> {
  static constexpr FieldKind kKind = FieldKind::kInt64;
  static constexpr FieldRange kRange{INT64_MIN, INT64_MAX};
};
// The full unsigned range fits because FieldRange's bounds also hold INT64_MIN and INT64_MAX.
// randState uses this kind.
template <>
struct KindOf<uint32_t> {
  static constexpr FieldKind kKind = FieldKind::kUint32;
  static constexpr FieldRange kRange{0, UINT32_MAX};
};
// Bounds wide enough for INT64_MIN and INT64_MAX do not reach the top half of a uint64_t, so the
// range is left at 0, 0 and carries no limit. frameCount64 is such a field.
template <>
struct KindOf<uint64_t> {
  static constexpr FieldKind kKind = FieldKind::kUint64;
  static constexpr FieldRange kRange{0, 0};  // any value
};
// Matches a char array of any length. N is not kept here; Member records it through sizeof, so
// hsName gets a size of 20, its terminator included.
template <size_t N>
struct KindOf<char[N]> {
  static constexpr FieldKind kKind = FieldKind::kText;
  static constexpr FieldRange kRange{0, 0};
};

constexpr EngineField NoRoles() {
  EngineField f{};
  f.scriptRange = kAnyInt32;
  f.stateOrder = f.settingOrder = f.optionOrder = f.dumpOrder = -1;
  return f;
}

// A row for the member that `access` points at in an Engine; its kind and size from the
// member's type.
template <typename Access>
constexpr EngineField Member(const char* path, Access) {
  using T = std::remove_reference_t<decltype(*Access{}(std::declval<Engine&>()))>;
  EngineField f = NoRoles();
  f.member = path;
  // Only the type of the access lambda is used, which is why Member's second parameter has no
  // name. The lambda captures nothing, so a fresh one can be made inside this one, and the row
  // needs no state of its own to reach the member: for score, at(e) gives &e.score.
  f.at = [](Engine& e) -> void* { return Access{}(e); };
  // Dereferencing the pointer gives a reference type such as int32_t&, so T has the reference
  // taken off; KindOf is specialized for the plain types only.
  f.kind = KindOf<T>::kKind;
  f.size = sizeof(T);
  // A default only: the calls chained after ENGINE_MEMBER run on the returned row and can replace
  // it.
  f.stateRange = KindOf<T>::kRange;
  return f;
}
// The member's path, written once: the row's text and the code that reaches it.
#define ENGINE_MEMBER(path) Member(#path, [](Engine& e) { return &e.path; })

// A script variable worked out from the game.
constexpr EngineField Computed(const char* name, ScriptReading reading) {
  // member and at stay null, which RowFitsItsRoles demands of this kind. ScriptFieldValue
  // therefore answers kUnknownValue for such a row and SetScriptFieldValue ignores it; whoever
  // reads the variable has to work it out from reading.
  EngineField f = NoRoles();
  f.kind = FieldKind::kComputed;
  f.reading = reading;
  return f.Script(name);
}

// The top of a state range whose only real limit is that the number is not negative.
constexpr int64_t kCounts = INT32_MAX;

// The script variables first, in the order they are listed; then the fields with other
// roles only.
constexpr EngineField kFields[] = {
    ENGINE_MEMBER(score).Script("Score").State("score", 9),
    ENGINE_MEMBER(lives).Script("Lives").State("lives", 10),
    ENGINE_MEMBER(camMoveX).Script("cam.x").State("camMoveX", 15),
    ENGINE_MEMBER(camera.y).Script("cam.y").State("camera.y", 34).Dump("camera.y", 17),
    ENGINE_MEMBER(camMoveZ).Script("cam.z").State("camMoveZ", 16),
    ENGINE_MEMBER(gamemode).Script("Gamemode").Alias("g").State("gamemode", 2),
    ENGINE_MEMBER(quality).Script("Quality").State("quality", 0).Setting(2).Option(0, 0, 10),
    ENGINE_MEMBER(aQuality).Script("AQuality").State("aQuality", 3).Setting(3).Option(1, 0, 1),
    ENGINE_MEMBER(mousespeed).Script("Mousespeed").State("mousespeed", 4).Setting(0).Option(2, 0, 1000),
    ENGINE_MEMBER(mouse.speed)
        .Script("EMSpeed")
        .Form(ScriptForm::kHundredths)
        .State("mouse.speed", 53)
        .Setting(1)
        .Option(3, 0, 1000),
    ENGINE_MEMBER(pannAnim).Script("PannAnim").State("pannAnim", 5).Setting(4).Option(4, 0, 1),
    ENGINE_MEMBER(loopCheck).Script("LoopCheck").State("loopCheck", 6).Setting(5),
    ENGINE_MEMBER(warnLevel).Script("WarnLevel").State("warnLevel", 7),
    ENGINE_MEMBER(inPan).Script("in_pan").State("inPan", 14),
    ENGINE_MEMBER(inBoard)
        .Script("in_board")
        .ScriptRange(0, kMaxBoards - 2)
        .State("inBoard", 13)
        .StateRange(0, kCounts),
    ENGINE_MEMBER(inBoardset).Script("in_boardset").ScriptRange(0, kMaxBoardsets - 2),
    ENGINE_MEMBER(mType).Script("m.type").State("mType", 8),
    ENGINE_MEMBER(paused).Script("paused").State("paused", 11),
    ENGINE_MEMBER(lighting).Script("Lighting"),
    ENGINE_MEMBER(serve).Script("Serve").State("serve", 66).Setting(6),
    Computed("Serving", ScriptReading::kServing),
    Computed("TimeLeft", ScriptReading::kTimeLeft),
    ENGINE_MEMBER(showFps).Script("ShowFps").State("showFps", 70).Option(5, 0, 1),
    ENGINE_MEMBER(confirmQuit).Script("ConfirmQuit").State("confirmQuit", 71).Setting(9),
    ENGINE_MEMBER(escape).Script("Escape").State("escape", 72),
    ENGINE_MEMBER(paddleFollow).Script("PaddleFollow").State("paddleFollow", 68).Setting(7),
    ENGINE_MEMBER(camBound).Script("CamBound").State("camBound", 69).Setting(8),
    ENGINE_MEMBER(frameArena).Script("FrameArena").State("frameArena", 93).Setting(13),
    ENGINE_MEMBER(soundVolume).Script("SoundVolume").ScriptRange(0, 100).Option(6, 0, 100),
    ENGINE_MEMBER(musicVolume).Script("MusicVolume").ScriptRange(0, 100).Option(7, 0, 100),
    ENGINE_MEMBER(recordReplays).Script("Replays"),
    ENGINE_MEMBER(replayChoice).Script("ReplayChoice"),
    ENGINE_MEMBER(replayWatch).Script("ReplayWatch"),
    // The player's controls and options.
    ENGINE_MEMBER(keyBindings[kActionLeft])
        .Script("KeyLeft")
        .State("keyBindings.left", 78)
        .Option(11, 0, 255),
    ENGINE_MEMBER(keyBindings[kActionRight])
        .Script("KeyRight")
        .State("keyBindings.right", 79)
        .Option(12, 0, 255),
    ENGINE_MEMBER(keyBindings[kActionPause])
        .Script("KeyPause")
        .State("keyBindings.pause", 80)
        .Option(13, 0, 255),
    ENGINE_MEMBER(keyBindings[kActionServe])
        .Script("KeyServe")
        .State("keyBindings.serve", 81)
        .Option(14, 0, 255),
    ENGINE_MEMBER(keyBindings[kActionScreenshot])
        .Script("KeyShot")
        .State("keyBindings.screenshot", 82)
        .Option(15, 0, 255),
    ENGINE_MEMBER(keyBindings[kActionFullScreen])
        .Script("KeyFull")
        .State("keyBindings.fullScreen", 83)
        .Option(16, 0, 255),
    ENGINE_MEMBER(windowed)
        .Script("FullScreen")
        .Form(ScriptForm::kNegated)
        .Option(8, 0, 1)
        .Dump("engine.windowed", 3),
    ENGINE_MEMBER(windowWidth).Script("WinWidth").Option(9, 0, 16384),
    ENGINE_MEMBER(windowHeight).Script("WinHeight").Option(10, 0, 16384),
    ENGINE_MEMBER(padDeadZone).Script("PadDeadZone").Option(17, 0, 90),
    ENGINE_MEMBER(padBack).Script("PadBack"),
    ENGINE_MEMBER(saveOptions).Script("SaveOptions"),
    ENGINE_MEMBER(autoFocus).Script("AutoFocus"),
    ENGINE_MEMBER(playerView).Script("PlayerView"),
    ENGINE_MEMBER(showCatch).Script("ShowCatch"),
    ENGINE_MEMBER(backdrop).Script("Backdrop"),
    ENGINE_MEMBER(setLooks).Script("SetLooks"),
    ENGINE_MEMBER(setFinished).Script("SetFinished"),
    ENGINE_MEMBER(pannSnap).Script("PannSnap").State("pannSnap", 84).Setting(10),
    Computed("Boardset.used", ScriptReading::kBoardsetUsed),
    Computed("HSPlace", ScriptReading::kHighScorePlace),
    ENGINE_MEMBER(quietFix).Script("QuietFix"),
    ENGINE_MEMBER(panelClicks).Script("PanelClicks"),
    ENGINE_MEMBER(saveAsCopy).Script("SaveAsCopy"),
    ENGINE_MEMBER(editorTest).Script("EditorTest"),
    ENGINE_MEMBER(pannClose).Script("PannClose").State("pannClose", 86).Setting(11),
    ENGINE_MEMBER(cursorTrack).Script("CursorTrack"),
    ENGINE_MEMBER(pannSteady).Script("PannSteady").State("pannSteady", 87).Setting(12),
    Computed("LivesLeft", ScriptReading::kLivesLeft),
    ENGINE_MEMBER(scoreInMenus).Script("ScoreInMenus"),
    ENGINE_MEMBER(enterEnds).Script("EnterEnds"),
    Computed("Entered", ScriptReading::kEntered),
    ENGINE_MEMBER(keyTexts).Script("KeyTexts"),
    ENGINE_MEMBER(shading).Script("Shading"),
    ENGINE_MEMBER(reflections).Script("Reflections"),
    ENGINE_MEMBER(colourParts).Script("ColourParts"),
    ENGINE_MEMBER(centredTexts).Script("CentredTexts"),
    ENGINE_MEMBER(wholeLines).Script("WholeLines"),
    ENGINE_MEMBER(sliderTrack).Script("SliderTrack"),
    ENGINE_MEMBER(plainMessages).Script("PlainMessages"),
    ENGINE_MEMBER(translate).Script("Translate"),
    ENGINE_MEMBER(sceneCap).Script("SceneCap"),

    // The device and the settings' size.
    ENGINE_MEMBER(deviceWidth).Dump("engine.deviceWidth", 0),
    ENGINE_MEMBER(deviceHeight).Dump("engine.deviceHeight", 1),
    ENGINE_MEMBER(aspect).Dump("engine.aspect", 2),
    ENGINE_MEMBER(multiSampling).Dump("engine.multiSampling", 4),
    ENGINE_MEMBER(logMode).Dump("engine.logMode", 5),
    // The game's own state from one frame to the next.
    ENGINE_MEMBER(currentTheme)
        .State("currentTheme", 1)
        .StateRange(0, kMaxThemes - 1)
        .Dump("engine.currentTheme", 6),
    ENGINE_MEMBER(boardTime).State("boardTime", 12).Dump("engine.boardTime", 9),
    ENGINE_MEMBER(frameCount64).State("frameCount64", 17).Dump("engine.frameCount64", 7),
    ENGINE_MEMBER(selectedObject)
        .State("selectedObject", 18)
        .StateRange(0, kNone)
        .Dump("engine.selectedObject", 10),
    ENGINE_MEMBER(selectedTemplate)
        .State("selectedTemplate", 19)
        .StateRange(0, kNone)
        .Dump("engine.selectedTemplate", 11),
    ENGINE_MEMBER(blockCount).State("blockCount", 20).StateRange(0, kCounts),
    ENGINE_MEMBER(ballCount).State("ballCount", 21).StateRange(0, kCounts),
    ENGINE_MEMBER(worldMouse.x).State("worldMouse.x", 22),
    ENGINE_MEMBER(worldMouse.y).State("worldMouse.y", 23),
    ENGINE_MEMBER(worldMouse.z).State("worldMouse.z", 24),
    ENGINE_MEMBER(previewSlot).State("previewSlot", 25).StateRange(0, kMaxLiveSlots - 1),
    ENGINE_MEMBER(buttonState).State("buttonState", 26).StateRange(-1, 3).Dump("guiMouse.buttonState", 25),
    ENGINE_MEMBER(trackPointer).State("trackPointer", 27),
    ENGINE_MEMBER(loopCount).State("loopCount", 28).StateRange(0, kCounts),
    ENGINE_MEMBER(fpsPrevious).State("fpsPrevious", 29),
    ENGINE_MEMBER(fpsCurrent).State("fpsCurrent", 30),
    ENGINE_MEMBER(fpsAverage).State("fpsAverage", 31).Dump("engine.fps", 13),
    ENGINE_MEMBER(frameCounter)
        .State("frameCounter", 32)
        .StateRange(0, kCounts)
        .Dump("engine.frameCounter", 8),
    ENGINE_MEMBER(camera.x).State("camera.x", 33).Dump("camera.x", 16),
    ENGINE_MEMBER(camera.z).State("camera.z", 35).Dump("camera.z", 18),
    ENGINE_MEMBER(camera.a).State("camera.a", 36).Dump("camera.a", 19),
    ENGINE_MEMBER(camera.b).State("camera.b", 37).Dump("camera.b", 20),
    ENGINE_MEMBER(listLogWindow.left).State("listLogWindow.left", 38),
    ENGINE_MEMBER(listLogWindow.top).State("listLogWindow.top", 39),
    ENGINE_MEMBER(listLogWindow.right).State("listLogWindow.right", 40),
    ENGINE_MEMBER(listLogWindow.bottom).State("listLogWindow.bottom", 41),
    ENGINE_MEMBER(infoPanelShown).State("infoPanelShown", 42).Dump("engine.infoPanelShown", 12),
    ENGINE_MEMBER(forceDraw).State("forceDraw", 43),
    ENGINE_MEMBER(randState).State("randState", 44),
    ENGINE_MEMBER(timer.frequency).State("timer.frequency", 45).StateRange(0, kMaxClockReading),
    ENGINE_MEMBER(timer.now).State("timer.now", 46).StateRange(0, kMaxClockReading),
    ENGINE_MEMBER(timer.last).State("timer.last", 47).StateRange(0, kMaxClockReading),
    ENGINE_MEMBER(timer.deadline).State("timer.deadline", 48).StateRange(0, kMaxClockReading),
    ENGINE_MEMBER(timer.fps).State("timer.fps", 49),
    ENGINE_MEMBER(timer.started).State("timer.started", 50).StateRange(0, 1),
    ENGINE_MEMBER(mouse.x).State("mouse.x", 51).Dump("mouse.x", 21),
    ENGINE_MEMBER(mouse.y).State("mouse.y", 52).Dump("mouse.y", 22),
    ENGINE_MEMBER(mouse.maxX).State("mouse.maxX", 54).StateRange(0, kCounts),
    ENGINE_MEMBER(mouse.maxY).State("mouse.maxY", 55).StateRange(0, kCounts),
    ENGINE_MEMBER(mouse.state.dx).State("mouse.dx", 56),
    ENGINE_MEMBER(mouse.state.dy).State("mouse.dy", 57),
    ENGINE_MEMBER(mouse.state.dz).State("mouse.dz", 58),
    ENGINE_MEMBER(guiMouse.x).State("gui.x", 59).Dump("guiMouse.x", 23),
    ENGINE_MEMBER(guiMouse.y).State("gui.y", 60).Dump("guiMouse.y", 24),
    ENGINE_MEMBER(guiMouse.prevX).State("gui.prevX", 61),
    ENGINE_MEMBER(guiMouse.prevY).State("gui.prevY", 62),
    ENGINE_MEMBER(guiMouse.pressX).State("gui.pressX", 63),
    ENGINE_MEMBER(guiMouse.pressY).State("gui.pressY", 64),
    ENGINE_MEMBER(world.bonusCounter).State("bonusCounter", 65).StateRange(0, kCounts),
    ENGINE_MEMBER(serving).State("serving", 67),
    ENGINE_MEMBER(escapeTapped).State("escapeTapped", 73),
    ENGINE_MEMBER(quitAskSeconds).State("quitAskSeconds", 74),
    ENGINE_MEMBER(mouse.restX).State("mouse.restX", 75),
    ENGINE_MEMBER(mouse.restY).State("mouse.restY", 76),
    ENGINE_MEMBER(mouse.movedX).State("mouse.movedX", 77),
    ENGINE_MEMBER(messagesMode).State("messagesMode", 85),
    // The texts, written escaped to the end of their lines.
    ENGINE_MEMBER(hsName).State("text.hsName", 88),
    ENGINE_MEMBER(MessageQueue).State("text.messageQueue", 89).Dump("engine.MessageQueue", 14),
    ENGINE_MEMBER(ListLog).State("text.listLog", 90).Dump("engine.ListLog", 15),
    ENGINE_MEMBER(keyToken).State("text.keyToken", 91),
    ENGINE_MEMBER(lastKeyToken).State("text.lastKeyToken", 92),
};
#undef ENGINE_MEMBER
// A new action needs a row with all three roles. Places must stay without gaps, so its row would
// take the next free ones: state 94 and option 18 as the table stands.
static_assert(kActionCount == 6, "every action's key is a script variable, a state value and an option");

constexpr int32_t kRowCount = static_cast<int32_t>(std::size(kFields));

// The place a row takes in a role: the script variables keep the rows' order.
constexpr int32_t OrderIn(const EngineField& f, FieldRole role) {
  switch (role) {
    case kReplayState: return f.stateOrder;
    case kReplaySetting: return f.settingOrder;
    case kOption: return f.optionOrder;
    case kDumped: return f.dumpOrder;
    // Script variables have no stored place, so they end at -1. RowsInOrder numbers them as it
    // meets them, and PlacesAreWhole must not be asked about this role, as it takes -1 for a
    // mistake.
    case kScriptVariable: break;
  }
  return -1;
}

// roles is a set of bits, so a row with several roles is counted once in each. The result also
// sizes the arrays of RowsInOrder.
constexpr int32_t CountIn(FieldRole role) {
  int32_t n = 0;
  for (const EngineField& f : kFields) n += (f.roles & role) != 0 ? 1 : 0;
  return n;
}

// Every row of the role has a place from 0 to the role's count less one, and no two the same.
constexpr bool PlacesAreWhole(FieldRole role) {
  // With count rows, all places different and all below count, every place from 0 up must be
  // taken, so gaps need no check of their own. Three rows at 0, 1 and 3 fail because 3 is not
  // below 3; rows at 0, 1 and 1 fail in the inner loop.
  const int32_t count = CountIn(role);
  for (int32_t i = 0; i < kRowCount; ++i) {
    if ((kFields[i].roles & role) == 0) continue;
    const int32_t place = OrderIn(kFields[i], role);
    if (place < 0 || place >= count) return false;
    // Looking back at earlier rows only still compares each pair once.
    for (int32_t j = 0; j < i; ++j)
      if ((kFields[j].roles & role) != 0 && OrderIn(kFields[j], role) == place) return false;
  }
  return true;
}
static_assert(CountIn(kOption) <= kMaxOptions, "raise kMaxOptions");
static_assert(PlacesAreWhole(kReplayState), "the state lines' places must run 0, 1, 2 ... once each");
static_assert(PlacesAreWhole(kReplaySetting), "the settings' places must run 0, 1, 2 ... once each");
static_assert(PlacesAreWhole(kOption), "the options' places must run 0, 1, 2 ... once each");
static_assert(PlacesAreWhole(kDumped), "the dumped fields' places must run 0, 1, 2 ... once each");

// Each role asks of its rows what it can read and write.
constexpr bool RowFitsItsRoles(const EngineField& f) {
  const bool script = (f.roles & kScriptVariable) != 0;
  const bool computed = f.kind == FieldKind::kComputed;
  // The role bit and the name must come together, since the name index takes its names from the
  // rows that have the bit. A second name without a first is refused too.
  if (script != (f.scriptName != nullptr) || (f.scriptAlias && !script)) return false;
  // A script reads and sets whole numbers: from an int32_t, a byte flag or a float.
  if (script && f.kind != FieldKind::kInt32 && f.kind != FieldKind::kByte && f.kind != FieldKind::kFloat &&
      !computed)
    return false;
  // ScriptFieldValue and SetScriptFieldValue look at this form only in their float case; on
  // another kind it would be ignored without a word.
  if (f.form == ScriptForm::kHundredths && f.kind != FieldKind::kFloat) return false;
  // Likewise, only the int32_t cases of the two conversions negate.
  if (f.form == ScriptForm::kNegated && f.kind != FieldKind::kInt32) return false;
  // A narrowed script range is for whole numbers only. A byte flag needs none, as any value other
  // than 0 is stored as 1.
  if ((f.scriptRange.lowest != INT32_MIN || f.scriptRange.highest != INT32_MAX) &&
      f.kind != FieldKind::kInt32)
    return false;
  // The computed kind, a reading and the absence of a member go together: a row has all three or
  // none of them.
  if (computed != (f.reading != ScriptReading::kNone) || computed != (f.member == nullptr)) return false;
  // The other roles need a member; the settings and options are read as script variables.
  if (computed && (f.roles & ~kScriptVariable) != 0) return false;
  if ((f.roles & (kReplaySetting | kOption)) != 0 && !script) return false;
  if (((f.roles & kReplayState) != 0) != (f.stateName != nullptr)) return false;
  if (((f.roles & kDumped) != 0) != (f.dumpName != nullptr)) return false;
  // Script values travel as int32_t, so an option bound outside that type could never be met by a
  // value. Rows that are no option pass with the bounds they started with.
  return f.optionRange.lowest >= INT32_MIN && f.optionRange.highest <= INT32_MAX;
}

constexpr bool RowsFitTheirRoles() {
  for (const EngineField& f : kFields)
    if (!RowFitsItsRoles(f)) return false;
  return true;
}
static_assert(RowsFitTheirRoles(), "a row has a role its member cannot take (see RowFitsItsRoles)");

// Folds A to Z only and takes no notice of the locale, and it can run in constant expressions. 'S'
// (83) becomes 's' (115); digits, dots and underscores stay as they are.
constexpr char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The loop stops at the end of a or at the first difference, and a shorter b counts as a
// difference, so neither string is read past its end. The last comparison then tells whether both
// ended together: "Score" against "Scores" compares the terminator with 's' and gives false.
constexpr bool SameIgnoringCase(const char* a, const char* b) {
  while (*a && Folded(*a) == Folded(*b)) ++a, ++b;
  return Folded(*a) == Folded(*b);
}

// Exact comparison, for the names of state lines and dumped fields, where case counts.
constexpr bool SameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The script variables' names (and second names) differ ignoring case, the names of state
// lines and of dumped fields differ, and every name is plain ASCII (the lookup folds A-Z).
constexpr bool NamesAreApart() {
  // Compares every row with the rows before it. The cost falls on the build alone, as this is only
  // called from the static_assert below.
  for (int32_t i = 0; i < kRowCount; ++i) {
    const EngineField& a = kFields[i];
    // A row may lack either name; the null test in the inner loop passes over it. The cast to
    // unsigned char matters where char is signed, since bytes above 127 would be negative there
    // and slip past the test.
    for (const char* name : {a.scriptName, a.scriptAlias})
      for (const char* c = name; c && *c; ++c)
        if (static_cast<unsigned char>(*c) > 127 || *c == ' ') return false;
    for (int32_t j = 0; j < i; ++j) {
      const EngineField& b = kFields[j];
      // All four pairings are tried, because a second name shares one lookup with the first names:
      // no other variable may be called "g" or "G" while Gamemode answers to it.
      for (const char* x : {a.scriptName, a.scriptAlias})
        for (const char* y : {b.scriptName, b.scriptAlias})
          if (x && y && SameIgnoringCase(x, y)) return false;
      if (a.scriptAlias && SameIgnoringCase(a.scriptName, a.scriptAlias)) return false;
      // State names are held against state names and dump names against dump names, so one text
      // may serve in both roles, as "camera.y" does.
      if (a.stateName && b.stateName && SameText(a.stateName, b.stateName)) return false;
      if (a.dumpName && b.dumpName && SameText(a.dumpName, b.dumpName)) return false;
    }
  }
  return true;
}
static_assert(NamesAreApart(), "two rows share a name");

// Each role's rows in its order.
template <FieldRole kRole>
constexpr std::array<int16_t, CountIn(kRole)> RowsInOrder() {
  // The role is a template parameter because the array's length depends on it. Every element gets
  // written: PlacesAreWhole has shown that the stored places fill the range, and the script rows
  // are counted up from 0.
  std::array<int16_t, CountIn(kRole)> rows{};
  int32_t next = 0;
  for (int32_t i = 0; i < kRowCount; ++i) {
    if ((kFields[i].roles & kRole) == 0) continue;
    // Turns the table around, from row to place into place to row. quality is row 6 with state
    // place 0, so kStateRows[0] is 6; its setting place is 2, so kSettingRows[2] is 6 as well.
    const int32_t place = kRole == kScriptVariable ? next++ : OrderIn(kFields[i], kRole);
    // Row numbers are kept as int16_t, which holds as long as the table has no more than 32768
    // rows.
    rows[static_cast<size_t>(place)] = static_cast<int16_t>(i);
  }
  return rows;
}
constexpr auto kScriptRows = RowsInOrder<kScriptVariable>();
constexpr auto kStateRows = RowsInOrder<kReplayState>();
constexpr auto kSettingRows = RowsInOrder<kReplaySetting>();
constexpr auto kOptionRows = RowsInOrder<kOption>();
constexpr auto kDumpRows = RowsInOrder<kDumped>();

// One type for the five arrays above, whose std::array types differ by length. It only points at
// them and owns nothing.
struct RoleRows {
  const int16_t* rows;
  int32_t count;
};

constexpr RoleRows RowsOf(FieldRole role) {
  switch (role) {
    case kScriptVariable: return {kScriptRows.data(), static_cast<int32_t>(kScriptRows.size())};
    case kReplayState: return {kStateRows.data(), static_cast<int32_t>(kStateRows.size())};
    case kReplaySetting: return {kSettingRows.data(), static_cast<int32_t>(kSettingRows.size())};
    case kOption: return {kOptionRows.data(), static_cast<int32_t>(kOptionRows.size())};
    case kDumped: return {kDumpRows.data(), static_cast<int32_t>(kDumpRows.size())};
  }
  // Reached by a value that is not exactly one role, such as two roles joined. The count of 0
  // keeps a loop over the rows from starting, but rows is null and must not be indexed.
  return {nullptr, 0};
}

// Scripts, texts and the options look names up a thousand times a frame. For every first
// byte of a name the script rows whose names (folded) begin so, as bits in the rows'
// order; a lookup then compares only those names, and only when the length agrees. Made
// by the compiler.
constexpr size_t kNameCount = 2 * std::size(kScriptRows);  // each name and second name
// One bit per name, rounded up to whole words. The 75 script variables give 150 slots and (150 +
// 63) / 64 = 3 words; that leaves room for every row to gain a second name.
constexpr size_t kNameWords = (kNameCount + 63) / 64;

// The first three arrays run side by side: slot n holds one name, its length and the table row it
// belongs to. Bit n % 64 of word n / 64 in byFirst stands for the same slot. The names are the
// table's own literals, not copies.
struct NameIndex {
  const char* name[kNameCount];
  size_t length[kNameCount];
  int16_t row[kNameCount];
  uint64_t byFirst[256][kNameWords];
};

// Does the work of strlen in a constant expression, where strlen itself cannot be counted on.
constexpr size_t Length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

constexpr NameIndex MakeNameIndex() {
  NameIndex index{};
  size_t n = 0;
  // Slots are handed out in the rows' order, a second name right after its first. Gamemode takes
  // slot 5 and "g" slot 6, both with row 5, and Quality follows in slot 7.
  for (int16_t row : kScriptRows)
    for (const char* name : {kFields[row].scriptName, kFields[row].scriptAlias}) {
      // A missing name takes no slot, so the used slots have no gaps. The slots left over at the
      // end hold null names, and no bit ever points at them.
      if (!name) continue;
      index.name[n] = name;
      index.length[n] = Length(name);
      index.row[n] = row;
      // The bit is set under both the capital and the small letter, so a lookup need not fold its
      // first byte. NamesAreApart keeps names to ASCII, so 128 values are enough; the lists from
      // 128 to 255 stay empty.
      for (int b = 0; b < 128; ++b)
        if (Folded(static_cast<char>(b)) == Folded(name[0]))
          index.byFirst[b][n / 64] |= uint64_t{1} << (n % 64);
      ++n;
    }
  return index;
}
// Being constexpr, the index is complete before any code runs and never changes, so lookups need
// no set-up call and no lock.
constexpr NameIndex kNameIndex = MakeNameIndex();
}  // namespace

// Gives the whole table in row order, whatever the roles. The pointer is to constant storage that
// lasts for the whole run and is not to be freed; count may be null.
const EngineField* EngineFieldRows(int32_t* count) {
  if (count) *count = kRowCount;
  return kFields;
}

int32_t EngineFieldCount(FieldRole role) { return RowsOf(role).count; }

// i is a place in the role's order, not a row number: for kReplayState, 9 gives score, which is
// row 0. Nothing checks it, so it must lie from 0 to EngineFieldCount(role) - 1.
const EngineField& EngineFieldOf(FieldRole role, int32_t i) { return kFields[RowsOf(role).rows[i]]; }

const EngineField* FindScriptField(const char* name) {
  // name must not be null. An empty one ends in the null answer, because no script name starts
  // with the terminator and its list has no bits.
  const size_t length = std::strlen(name);
  // The cast keeps the index between 0 and 255 where char is signed; without it a byte above 127
  // would index before the array.
  const uint64_t* words = kNameIndex.byFirst[static_cast<unsigned char>(name[0])];
  // Visits the set bits from the lowest up, bits &= bits - 1 clearing the one just tried. For "g"
  // the first word is 96 (bits 5 and 6): slot 5 comes first, then 96 & 95 leaves 64, which is slot
  // 6.
  for (size_t w = 0; w < kNameWords; ++w)
    for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      // Back from word and bit to the slot: bit 3 of word 1 is slot 67. The loop never calls this
      // with bits at 0, for which __builtin_ctzll has no defined result.
      const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
      // The length test spares most string comparisons. Looking up "g", slot 5 ("Gamemode", 8
      // letters) is dropped by length alone, and slot 6 matches and leads to row 5.
      if (kNameIndex.length[i] == length && strcasecmp(kNameIndex.name[i], name) == 0)
        return &kFields[kNameIndex.row[i]];
    }
  return nullptr;
}

int32_t ScriptFieldValue(Engine& e, const EngineField& f) {
  void* at = f.at ? f.at(e) : nullptr;
  // Computed rows end here. The answer is an ordinary int32_t, so a field that really holds -9000
  // looks the same to the caller.
  if (!at) return kUnknownValue;
  switch (f.kind) {
    case FieldKind::kInt32: {
      const int32_t v = *static_cast<int32_t*>(at);
      // With kNegated the script sees the opposite of the member: windowed at 0 reads as
      // FullScreen 1, and any other value of windowed reads as 0.
      return f.form == ScriptForm::kNegated ? (v == 0 ? 1 : 0) : v;
    }
    case FieldKind::kByte: return *static_cast<uint8_t*>(at) != 0 ? 1 : 0;
    case FieldKind::kFloat: {
      const float v = *static_cast<float*>(at);
      // Scripts get whole numbers, so the fraction is lost. With kHundredths a mouse.speed of 1.5
      // reads as 150, which keeps two decimals of it.
      return TruncateToInt(f.form == ScriptForm::kHundredths ? v * 100.0f : v);
    }
    default: break;
  }
  // For the kinds no script variable can have, such as texts and 64-bit numbers; a caller can
  // still pass such a row from EngineFieldRows.
  return kUnknownValue;
}

void SetScriptFieldValue(Engine& e, const EngineField& f, int32_t value) {
  void* at = f.at ? f.at(e) : nullptr;
  // A value out of range is dropped, not clamped: SoundVolume set to 101 keeps its old value. The
  // range is held against the script's value, before the form converts it.
  if (!at || value < f.scriptRange.lowest || value > f.scriptRange.highest) return;
  switch (f.kind) {
    // With kNegated any value but 0 stores 0: FullScreen set to 5 makes windowed 0 and then reads
    // back as 1, not 5.
    case FieldKind::kInt32:
      *static_cast<int32_t*>(at) = f.form == ScriptForm::kNegated ? (value != 0 ? 0 : 1) : value;
      break;
    // Keeps the byte to 0 or 1, the state range KindOf gives to flags; storing the value itself
    // would turn 256 into 0.
    case FieldKind::kByte: *static_cast<uint8_t*>(at) = value != 0 ? 1 : 0; break;
    // The reverse of the reading above: with kHundredths 150 is stored as 1.5. Without a form the
    // whole number is stored as it is, so a fraction the member had is gone even if a script
    // writes back what it read.
    case FieldKind::kFloat:
      *static_cast<float*>(at) =
          f.form == ScriptForm::kHundredths ? static_cast<float>(value) / 100.0f : static_cast<float>(value);
      break;
    default: break;
  }
}
