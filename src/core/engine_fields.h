// The registry of the Engine's fields: one row for each field that something outside the
// code reaches by a name, saying every role it has and its name in each:
//
//   script variable   a panel script reads and sets it by name (script/script_variables.h)
//   replay state      a replay's "state" line puts it back before the first frame
//   replay setting    a replay's header names its value ("setting NAME VALUE"): the
//                     variables that change play (pointer speeds, the quality, the
//                     panels' slide, stop and close zones, the loop check, the play feel)
//   option            options.txt keeps it for the player (content/options_file.h)
//   dumped            the state file (--state) writes it outside "vars"
//
// A row's kind comes from the member's C++ type, so it cannot disagree with the field. The
// script variables also hold a few values worked out from the game (Serving, TimeLeft ...):
// rows without a member, which the script layer reads. Each role keeps its own order,
// which the files and the outside checks rely on: the script variables in the rows'
// order (the state file's "vars" follow it, so a new variable goes at the end), every
// other role by the number its row gives (a new one takes the next number).
#pragma once
#include <cstddef>
#include <cstdint>

struct Engine;

// How a field is stored, from its C++ type.
enum class FieldKind : uint8_t {
  kInt32,     // int32_t
  kByte,      // uint8_t, a flag to scripts
  kFloat,     // float
  kInt64,     // int64_t
  kUint32,    // uint32_t
  kUint64,    // uint64_t
  kText,      // char[N]
  kComputed,  // no member: a value the script layer works out
};

enum FieldRole : uint8_t {
  kScriptVariable = 1,
  kReplayState = 2,
  kReplaySetting = 4,
  kOption = 8,
  kDumped = 16,
};

// How a script sees a member. As stored: an int32_t as it is, a byte as 0 or 1, a float
// truncated toward zero (set from the whole number).
enum class ScriptForm : uint8_t {
  kAsStored,
  kHundredths,  // a float a script reads and sets in hundredths (EMSpeed)
  kNegated,     // an int32_t flag a script sees the other way round (FullScreen: windowed 0)
};

// The values worked out from the game that scripts read (and cannot set).
enum class ScriptReading : uint8_t {
  kNone,
  kServing,         // balls wait for the serve
  kTimeLeft,        // whole seconds left on the board
  kBoardsetUsed,    // the slot in_boardset holds a board set
  kHighScorePlace,  // the place Score would take in the set's table, 0 none
  kLivesLeft,       // lives as a player counts them
  kEntered,         // a box bound to a string variable took Enter in the last frame
};

constexpr int32_t kMaxOptions = 40;  // option rows the options' records have room for

struct FieldRange {
  int64_t lowest, highest;
};
constexpr FieldRange kAnyInt32{INT32_MIN, INT32_MAX};

struct EngineField {
  const char* member;  // the member's path in the Engine ("camera.y"); null when computed
  void* (*at)(Engine& e);
  FieldKind kind;
  uint32_t size;  // of the member, in bytes
  uint8_t roles;  // FieldRole bits

  // Script variable: its name (compared ignoring case), a second name for it, its form,
  // the values a write may give (others are refused), or what a computed one reads.
  const char* scriptName;
  const char* scriptAlias;
  ScriptForm form;
  ScriptReading reading;
  FieldRange scriptRange;
  // Replay state: the line's name, its place among the lines, the values a replay may give.
  const char* stateName;
  int16_t stateOrder;
  FieldRange stateRange;
  // Replay setting and option: the place in the header's settings and in options.txt, and
  // the values options.txt may give (it holds the script variable's value).
  int16_t settingOrder;
  int16_t optionOrder;
  FieldRange optionRange;
  // Dumped: "section.key" of the state file, and its place among them.
  const char* dumpName;
  int16_t dumpOrder;

  // The table's rows are written as a member followed by its roles.
  constexpr EngineField Script(const char* name) const {
    EngineField f = *this;
    f.roles |= kScriptVariable;
    f.scriptName = name;
    return f;
  }
  constexpr EngineField Alias(const char* name) const {
    EngineField f = *this;
    f.scriptAlias = name;
    return f;
  }
  constexpr EngineField Form(ScriptForm form) const {
    EngineField f = *this;
    f.form = form;
    return f;
  }
  constexpr EngineField ScriptRange(int64_t lowest, int64_t highest) const {
    EngineField f = *this;
    f.scriptRange = {lowest, highest};
    return f;
  }
  constexpr EngineField State(const char* name, int16_t order) const {
    EngineField f = *this;
    f.roles |= kReplayState;
    f.stateName = name;
    f.stateOrder = order;
    return f;
  }
  constexpr EngineField StateRange(int64_t lowest, int64_t highest) const {
    EngineField f = *this;
    f.stateRange = {lowest, highest};
    return f;
  }
  constexpr EngineField Setting(int16_t order) const {
    EngineField f = *this;
    f.roles |= kReplaySetting;
    f.settingOrder = order;
    return f;
  }
  constexpr EngineField Option(int16_t order, int64_t lowest, int64_t highest) const {
    EngineField f = *this;
    f.roles |= kOption;
    f.optionOrder = order;
    f.optionRange = {lowest, highest};
    return f;
  }
  constexpr EngineField Dump(const char* name, int16_t order) const {
    EngineField f = *this;
    f.roles |= kDumped;
    f.dumpName = name;
    f.dumpOrder = order;
    return f;
  }
};

// Every row, in the table's order.
const EngineField* EngineFieldRows(int32_t* count);
// The rows of one role, in that role's order.
int32_t EngineFieldCount(FieldRole role);
const EngineField& EngineFieldOf(FieldRole role, int32_t i);

// The row of the script variable of this name or second name (ignoring case), or null.
const EngineField* FindScriptField(const char* name);
// A member's value as scripts read it, and a script's write (refused outside its range).
// Not for a computed row.
int32_t ScriptFieldValue(Engine& e, const EngineField& f);
void SetScriptFieldValue(Engine& e, const EngineField& f, int32_t value);
