// The state lines of a replay. The Engine's fields come from the field registry
// (core/engine_fields.h); the records (panels, messages, bonuses, the pointer, the keys)
// have a line each.
#include "program/replay_state.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/engine_fields.h"
#include "game/bonuses.h"
#include "program/replay_file.h"

namespace {
// Up to n numbers from the words of s; the count read, or -1 for a word that is none.
int32_t Numbers(const char* s, double* out, int32_t n) {
  int32_t count = 0;
  while (*s) {
    while (*s == ' ') ++s;
    if (!*s) break;
    // A word too many counts as a failure, so callers that compare the result with n refuse a line
    // that is too long as well as one too short.
    if (count == n) return -1;
    char* end = nullptr;
    errno = 0;
    out[count] = std::strtod(s, &end);
    // The number must fill its whole word: "12x" stops strtod at the x and is refused.
    if (end == s || (*end != ' ' && *end != '\0')) return -1;
    ++count;
    s = end;
  }
  return count;
}

// A NaN fails the comparison with its own floor and an infinity fails the bounds, so a value that
// passes can be cast to an integer type that holds lo to hi.
bool WholeIn(double v, double lo, double hi) { return v == std::floor(v) && v >= lo && v <= hi; }

// Each number brings its own leading blank, so calls can be chained after a name. Nine significant
// digits bring a float back to exactly the same value; whole numbers are written without a
// fraction.
void AppendNumber(TextBuilder* t, double v, bool isFloat) {
  char n[40];
  if (isFloat)
    std::snprintf(n, sizeof(n), " %.9g", v);
  else
    std::snprintf(n, sizeof(n), " %.0f", v);
  AppendText(t, n);
}

// "state NAME VALUE": a number as the field's type writes it, a text escaped to the end
// of the line.
void AppendField(TextBuilder* t, Engine& e, const EngineField& f) {
  char line[96];
  const void* p = f.at(e);
  switch (f.kind) {
    case FieldKind::kInt32:
      std::snprintf(line, sizeof(line), "state %s %" PRId32 "\n", f.stateName,
                    *static_cast<const int32_t*>(p));
      break;
    case FieldKind::kByte:
      std::snprintf(line, sizeof(line), "state %s %u\n", f.stateName, *static_cast<const uint8_t*>(p));
      break;
    case FieldKind::kFloat:
      std::snprintf(line, sizeof(line), "state %s %.9g\n", f.stateName,
                    static_cast<double>(*static_cast<const float*>(p)));
      break;
    case FieldKind::kInt64:
      std::snprintf(line, sizeof(line), "state %s %" PRId64 "\n", f.stateName,
                    *static_cast<const int64_t*>(p));
      break;
    case FieldKind::kUint32:
      std::snprintf(line, sizeof(line), "state %s %" PRIu32 "\n", f.stateName,
                    *static_cast<const uint32_t*>(p));
      break;
    case FieldKind::kUint64:
      std::snprintf(line, sizeof(line), "state %s %" PRIu64 "\n", f.stateName,
                    *static_cast<const uint64_t*>(p));
      break;
    case FieldKind::kText:
      AppendText(t, "state ");
      AppendText(t, f.stateName);
      AppendText(t, " ");
      AppendEscaped(t, static_cast<const char*>(p), f.size);
      AppendText(t, "\n");
      // The text went out in pieces and line was left unfilled, so the append below the switch
      // must not be reached.
      return;
    case FieldKind::kComputed: return;
  }
  AppendText(t, line);
}

constexpr const char* kBeyondTheGame = "a state value the game cannot reach";

// A state line's value into the field (when e is not null); false for a value that is
// none, with a reason for a number the game cannot reach.
bool ApplyField(const EngineField& f, const char* value, Engine* e, const char** reason) {
  // strtoll and strtoull report an overflow through errno and do not clear it on success, so a
  // value left from an earlier call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  if (f.kind == FieldKind::kText) {
    char text[kListLogSize];
    // Unescaped into a local buffer first: a text that fails leaves the field as it was, and a
    // check without an engine does the same work.
    if (!UnescapeReplayText(value, text, sizeof(text))) return false;
    if (e) CopyField(static_cast<char*>(f.at(*e)), f.size, text);
    return true;
  }
  if (f.kind == FieldKind::kFloat) {
    const float v = std::strtof(value, &end);
    if (end == value || *end != '\0') return false;
    if (e) *static_cast<float*>(f.at(*e)) = v;
    return true;
  }
  if (f.kind == FieldKind::kUint64) {
    // strtoull takes a minus sign and wraps round: "-1" would come back as 18446744073709551615.
    if (value[0] == '-') return false;
    const unsigned long long u = std::strtoull(value, &end, 10);
    if (errno != 0 || end == value || *end != '\0') return false;
    if (e) *static_cast<uint64_t*>(f.at(*e)) = u;
    return true;
  }
  const long long i = std::strtoll(value, &end, 10);
  if (errno != 0 || end == value || *end != '\0') return false;
  // The range comes from the field's registry row and is tested before the narrowing casts below,
  // which would cut off a number too large for the field without a word.
  if (i < f.stateRange.lowest || i > f.stateRange.highest) {
    // An unsigned 32-bit value out of range keeps the general reason the caller has already set;
    // the other kinds get the more telling one.
    if (f.kind != FieldKind::kUint32) *reason = kBeyondTheGame;
    return false;
  }
  // All checks are done by here, so a pass without an engine gives the same answer as the pass
  // that stores the value.
  if (!e) return true;
  void* p = f.at(*e);
  switch (f.kind) {
    case FieldKind::kInt32: *static_cast<int32_t*>(p) = static_cast<int32_t>(i); break;
    case FieldKind::kByte: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(i); break;
    case FieldKind::kInt64: *static_cast<int64_t*>(p) = i; break;
    case FieldKind::kUint32: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(i); break;
    // A computed field has no place to store into: its number is checked and then dropped.
    default: break;
  }
  return true;
}

// "keys NAME vk=value ...": the non-zero bytes of a 256-key state.
void AppendKeys(TextBuilder* t, const char* name, const uint8_t* keys) {
  AppendText(t, "state keys ");
  AppendText(t, name);
  char piece[16];
  for (int32_t k = 0; k < 256; ++k) {
    // Zero bytes are left out, which ApplyKeys relies on: it starts from all zeros, so a key not
    // named comes back as zero. With only key 13 at 128 the line is "state keys NAME 13=128".
    if (!keys[k]) continue;
    std::snprintf(piece, sizeof(piece), " %d=%u", k, keys[k]);
    AppendText(t, piece);
  }
  AppendText(t, "\n");
}

// Reads what AppendKeys wrote. The pairs are gathered in a local array and copied over at the end,
// so a bad pair late in the line changes no key. An empty list is valid and clears all 256 keys;
// of a key named twice the last value stays. With keys null the line is just checked.
bool ApplyKeys(const char* s, uint8_t* keys) {
  uint8_t parsed[256] = {};
  while (*s) {
    while (*s == ' ') ++s;
    if (!*s) break;
    char* end = nullptr;
    const long k = std::strtol(s, &end, 10);
    // The index is checked here, before it is used on the array: 256 is refused.
    if (end == s || *end != '=' || k < 0 || k > 255) return false;
    s = end + 1;
    const long v = std::strtol(s, &end, 10);
    if (end == s || (*end != ' ' && *end != '\0') || v < 0 || v > 255) return false;
    parsed[k] = static_cast<uint8_t>(v);
    s = end;
  }
  if (keys) std::memcpy(keys, parsed, sizeof(parsed));
  return true;
}

// Null when no valid theme is current. The index i is not checked here, so callers keep it below
// kMaxPanels.
Panel* ThemePanel(Engine& e, int32_t i) {
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) return nullptr;
  return &e.themes[e.currentTheme].panels[i];
}

// "sounds": the effects asked for so far, and this frame's starts of each.
void AppendSounds(TextBuilder* t, const SoundBank& s) {
  // ApplySounds finds these numbers by position, so both must change together. With K effects,
  // asked takes places 0 to K-1, startsFrame K, startsOfEffect K+1 to 2K and startsInFrame 2K+1;
  // three effects would make eight numbers.
  AppendText(t, "state sounds");
  for (int32_t i = 0; i < kSoundEffectCount; ++i) AppendNumber(t, s.asked[i], false);
  // As a double the frame number is exact up to 2^53, which is also the highest value ApplySounds
  // accepts.
  AppendNumber(t, static_cast<double>(s.startsFrame), false);
  for (int32_t i = 0; i < kSoundEffectCount; ++i) AppendNumber(t, s.startsOfEffect[i], false);
  AppendNumber(t, s.startsInFrame, false);
  AppendText(t, "\n");
}

void AppendRecords(TextBuilder* t, Engine& e, const ReplayDevices& d) {
  AppendKeys(t, "current", e.keys);
  AppendKeys(t, "previous", e.prevKeys);
  AppendKeys(t, "device", d.keys);
  char line[128];
  // The first four are the engine's mouse buttons, the last four the device's; ApplyRecord splits
  // them the same way.
  std::snprintf(line, sizeof(line), "state buttons %u %u %u %u %u %u %u %u\n", e.mouse.state.buttons[0],
                e.mouse.state.buttons[1], e.mouse.state.buttons[2], e.mouse.state.buttons[3], d.buttons[0],
                d.buttons[1], d.buttons[2], d.buttons[3]);
  AppendText(t, line);
  std::snprintf(line, sizeof(line), "state counter %" PRId64 "\n", d.counter);
  AppendText(t, line);
  // Every slot gets a line, in use or not, so putting the state back also overwrites whatever a
  // slot held in the meantime. The bonuses below do the same.
  for (int32_t i = 0; i < kMaxMessages; ++i) {
    const Message& m = e.messages[i];
    std::snprintf(line, sizeof(line), "state message %d %.9g %.9g %.9g %.9g ", i, static_cast<double>(m.x),
                  static_cast<double>(m.y), static_cast<double>(m.timer), static_cast<double>(m.duration));
    AppendText(t, line);
    AppendEscaped(t, m.text, sizeof(m.text));
    AppendText(t, "\n");
  }
  for (int32_t i = 0; i < kMaxPanels; ++i) {
    Panel* p = ThemePanel(e, i);
    // Whether there is a panel depends on the current theme and not on i, so the first null means
    // that no panel lines are written at all.
    if (!p) break;
    AppendText(t, "state panel");
    AppendNumber(t, i, false);
    AppendNumber(t, p->open, false);
    AppendNumber(t, p->cur.left, true);
    AppendNumber(t, p->cur.top, true);
    AppendNumber(t, p->cur.right, true);
    AppendNumber(t, p->cur.bottom, true);
    for (const Widget& w : p->widgets) AppendNumber(t, w.value, false);
    AppendText(t, "\n");
  }
  for (int32_t i = 0; i < kMaxBonuses; ++i) {
    const Bonus& b = e.world.bonuses[i];
    AppendText(t, "state bonus");
    AppendNumber(t, i, false);
    const float v[] = {b.x, b.y, b.z, b.vx, b.vz};
    for (float f : v) AppendNumber(t, f, true);
    AppendNumber(t, b.type, false);
    AppendNumber(t, b.state, false);
    AppendText(t, "\n");
  }
  AppendSounds(t, e.sounds);
}

// "message i x y timer duration TEXT"
bool ApplyMessage(const char* rest, Engine* e) {
  double n[5];
  // Five numbers, then the text after the fifth blank.
  const char* text = rest;
  // Steps past five blanks, which leaves text at the message however many blanks it holds itself:
  // in "0 1 2 3 4 Hi there" it ends at "Hi there". A doubled blank among the numbers moves the
  // split forward, and the count of five below then fails.
  for (int32_t k = 0; k < 5; ++k) {
    text = std::strchr(text, ' ');
    if (!text) return false;
    ++text;
  }
  char numbers[160];
  // The length takes in the fifth blank, which Numbers skips.
  const size_t len = static_cast<size_t>(text - rest);
  if (len >= sizeof(numbers)) return false;
  std::memcpy(numbers, rest, len);
  numbers[len] = '\0';
  char message[sizeof(Message::text)];
  if (Numbers(numbers, n, 5) != 5 || !WholeIn(n[0], 0, kMaxMessages - 1) ||
      !UnescapeReplayText(text, message, sizeof(message)))
    return false;
  if (!e) return true;
  Message& m = e->messages[static_cast<int32_t>(n[0])];
  m.x = static_cast<float>(n[1]);
  m.y = static_cast<float>(n[2]);
  m.timer = static_cast<float>(n[3]);
  m.duration = static_cast<float>(n[4]);
  CopyField(m.text, message);
  return true;
}

// "panel i open left top right bottom" and the values of its widgets. The panel's sides
// are the theme's own: they never move in a game, so a replay recorded before the theme
// moved a panel sideways shows it where the theme has it now.
bool ApplyPanel(const char* rest, Engine* e) {
  double n[6 + kMaxWidgets];
  // The count is fixed: every widget slot must have its value, so a change of kMaxWidgets makes
  // panel lines written before it unreadable.
  if (Numbers(rest, n, 6 + kMaxWidgets) != 6 + kMaxWidgets || !WholeIn(n[0], 0, kMaxPanels - 1) ||
      !WholeIn(n[1], INT32_MIN, INT32_MAX))
    return false;
  for (int32_t w = 0; w < kMaxWidgets; ++w)
    if (!WholeIn(n[6 + w], INT32_MIN, INT32_MAX)) return false;
  // The panel is looked up in the theme that is current at this moment, so a state line that
  // changes the current theme has to be applied before the panel lines.
  Panel* p = e ? ThemePanel(*e, static_cast<int32_t>(n[0])) : nullptr;
  // A well-formed line is accepted even with no engine or no current theme to put it into.
  if (!p) return true;
  p->open = static_cast<int32_t>(n[1]);
  // The left and right sides in n[2] and n[4] are read to keep the places of the numbers but not
  // used; top and bottom come from the line.
  p->cur = RectF{p->home.left, static_cast<float>(n[3]), p->home.right, static_cast<float>(n[5])};
  for (int32_t w = 0; w < kMaxWidgets; ++w) p->widgets[w].value = static_cast<int32_t>(n[6 + w]);
  return true;
}

bool ApplySounds(const char* rest, Engine* e) {
  constexpr int32_t kCount = 2 * kSoundEffectCount + 2;
  double n[kCount];
  if (Numbers(rest, n, kCount) != kCount) return false;
  // The upper bound is 2^53, up to which a double holds every whole number exactly.
  for (double v : n)
    if (!WholeIn(v, 0, 9007199254740992.0)) return false;
  if (!e) return true;
  SoundBank& s = e->sounds;
  for (int32_t i = 0; i < kSoundEffectCount; ++i) {
    // Counts beyond the 32-bit range are held at its top, since casting them directly would be
    // undefined: 3000000000 becomes 2147483647.
    s.asked[i] = static_cast<int32_t>(std::min(n[i], 2147483647.0));
    s.startsOfEffect[i] = static_cast<int32_t>(std::min(n[kSoundEffectCount + 1 + i], 2147483647.0));
  }
  s.startsFrame = static_cast<uint64_t>(n[kSoundEffectCount]);
  s.startsInFrame = static_cast<int32_t>(std::min(n[kCount - 1], 2147483647.0));
  return true;
}

// "bonus i x y z vx vz type state": a kind of bonus, and the frames of its state (a bomb
// counts up to going off).
bool ApplyBonus(const char* rest, Engine* e) {
  double n[8];
  // Slot, type and state are all checked before the slot is touched, so a refused line leaves the
  // bonus as it was.
  if (Numbers(rest, n, 8) != 8 || !WholeIn(n[0], 0, kMaxBonuses - 1) ||
      !WholeIn(n[6], BonusFree, BonusLife) || !WholeIn(n[7], 0, kBombFrames - 1))
    return false;
  if (!e) return true;
  Bonus& b = e->world.bonuses[static_cast<int32_t>(n[0])];
  b = Bonus{static_cast<float>(n[1]),  static_cast<float>(n[2]), static_cast<float>(n[3]),
            static_cast<float>(n[4]),  static_cast<float>(n[5]), static_cast<int32_t>(n[6]),
            static_cast<int32_t>(n[7])};
  return true;
}

// Handles the lines that are not registry fields. The engine and the devices may each be null
// independently: the values are still checked, and the part without a receiver is dropped.
bool ApplyRecord(const char* name, const char* rest, Engine* e, ReplayDevices* d) {
  double n[8];
  if (std::strcmp(name, "keys") == 0) {
    const char* space = std::strchr(rest, ' ');
    // AppendKeys writes no blank after the name when no key is set, so the name may run to the end
    // of the line. Then keys points at an empty string and ApplyKeys clears the array.
    const size_t len = space ? static_cast<size_t>(space - rest) : std::strlen(rest);
    const char* keys = rest + len;
    if (len == 7 && std::strncmp(rest, "current", 7) == 0) return ApplyKeys(keys, e ? e->keys : nullptr);
    if (len == 8 && std::strncmp(rest, "previous", 8) == 0) return ApplyKeys(keys, e ? e->prevKeys : nullptr);
    if (len == 6 && std::strncmp(rest, "device", 6) == 0) return ApplyKeys(keys, d ? d->keys : nullptr);
    return false;
  }
  if (std::strcmp(name, "buttons") == 0) {
    if (Numbers(rest, n, 8) != 8) return false;
    // All eight are checked before the first is stored, so a bad last button leaves the first ones
    // alone.
    for (int32_t i = 0; i < 8; ++i)
      if (!WholeIn(n[i], 0, 255)) return false;
    for (int32_t i = 0; i < 4; ++i) {
      if (e) e->mouse.state.buttons[i] = static_cast<uint8_t>(n[i]);
      if (d) d->buttons[i] = static_cast<uint8_t>(n[4 + i]);
    }
    return true;
  }
  if (std::strcmp(name, "counter") == 0) {
    char* end = nullptr;
    errno = 0;
    // Read as an integer and not through Numbers, whose doubles would round a large 64-bit
    // reading.
    const long long v = std::strtoll(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '\0' || v < 0 || v > kMaxClockReading) return false;
    if (d) d->counter = v;
    return true;
  }
  if (std::strcmp(name, "message") == 0) return ApplyMessage(rest, e);
  if (std::strcmp(name, "panel") == 0) return ApplyPanel(rest, e);
  if (std::strcmp(name, "bonus") == 0) return ApplyBonus(rest, e);
  if (std::strcmp(name, "sounds") == 0) return ApplySounds(rest, e);
  return false;
}
}  // namespace

// The fields go first and the records after them. Lines are applied in the order they are read,
// and the panel records need the current theme to be in place.
void AppendReplayState(TextBuilder* t, Engine& e, const ReplayDevices& devices) {
  for (int32_t i = 0; i < EngineFieldCount(kReplayState); ++i)
    AppendField(t, e, EngineFieldOf(kReplayState, i));
  AppendRecords(t, e, devices);
}

// Tries the name as a registry field first, then as a record, so a field hides a record of the
// same name. The reason is written before the outcome is known, so it must not be null and means
// something only when the result is 0.
int32_t ApplyReplayStateLine(const char* line, Engine* e, ReplayDevices* devices, const char** reason) {
  char name[32];
  const char* space = std::strchr(line, ' ');
  const size_t len = space ? static_cast<size_t>(space - line) : std::strlen(line);
  // Names of up to 31 characters fit with their terminator; an empty or longer one is refused
  // before the copy.
  if (len == 0 || len >= sizeof(name)) {
    *reason = "bad state line";
    return 0;
  }
  std::memcpy(name, line, len);
  name[len] = '\0';
  const char* rest = space ? space + 1 : "";
  *reason = "bad state value";
  for (int32_t i = 0; i < EngineFieldCount(kReplayState); ++i) {
    const EngineField& f = EngineFieldOf(kReplayState, i);
    if (std::strcmp(f.stateName, name) == 0) return ApplyField(f, rest, e, reason) ? 1 : 0;
  }
  // Here the name is no field. ApplyRecord returns false both for a name it does not know and for
  // values it refuses, so the two share one reason.
  if (ApplyRecord(name, rest, e, devices)) return 1;
  *reason = "bad state line";
  return 0;
}
