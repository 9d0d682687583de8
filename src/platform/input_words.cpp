// The table of input-event words, and the parser and writer both input files share.
#include "platform/input_words.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int64_t kPointRange = 1000000;  // motion and positions, either way

// Settles how many words an event takes: one for kNone, three for the other two.
enum class Values { kNone, kTwoIntegers, kCodeAndDownUp };

struct InputWord {
  const char* word;
  int32_t kind;
  Values values;
  int64_t lo, hi;      // the range of the first value (of both, for two integers)
  const char* reason;  // why the values were refused
};

// In the order of InputEventKind.
constexpr InputWord kInputWords[] = {
    {"move", kInputMove, Values::kTwoIntegers, -kPointRange, kPointRange, "want two integers"},
    {"mouse", kInputMouse, Values::kTwoIntegers, -kPointRange, kPointRange, "want two integers"},
    {"button", kInputButton, Values::kCodeAndDownUp, 0, 3, "want a button 0..3 and down or up"},
    {"key", kInputKey, Values::kCodeAndDownUp, 0, 255, "want a key code 0..255 and down or up"},
    {"pause", kInputPause, Values::kNone, 0, 0, ""},
    {"escape", kInputEscape, Values::kNone, 0, 0, ""},
};

// The match is exact and case-sensitive: "Move" finds nothing.
const InputWord* FindWord(const char* word) {
  for (const InputWord& w : kInputWords)
    if (std::strcmp(w.word, word) == 0) return &w;
  return nullptr;
}

const InputWord* FindKind(int32_t kind) {
  for (const InputWord& w : kInputWords)
    if (w.kind == kind) return &w;
  return nullptr;
}

bool ParseDownUp(const char* word, int64_t* out) {
  if (std::strcmp(word, "down") == 0)
    *out = 1;
  else if (std::strcmp(word, "up") == 0)
    *out = 0;
  else
    return false;
  return true;
}

// Reads values[0] and values[1], so the caller must have checked that both exist. On failure *a
// may already be set: "button 2 sideways" stores 2 before the second value is refused.
bool ParseValues(const InputWord& w, char* const* values, int64_t* a, int64_t* b) {
  if (!ParseWordInteger(values[0], w.lo, w.hi, a)) return false;
  if (w.values == Values::kTwoIntegers) return ParseWordInteger(values[1], w.lo, w.hi, b);
  return ParseDownUp(values[1], b);
}
}  // namespace

int32_t SplitWords(char* line, const char* separators, char** words, int32_t maxWords) {
  int32_t count = 0;
  char* p = line;
  for (;;) {
    p += std::strspn(p, separators);
    if (*p == '\0') return count;
    // Tested only once another word has been found, so trailing separators don't count: with
    // maxWords 2, "a b " gives 2 and "a b c" gives -1, by which time the line is already cut up.
    if (count == maxWords) return -1;
    words[count++] = p;
    p += std::strcspn(p, separators);
    // The line's own terminator ends this word; stepping past it would read beyond the string.
    if (*p == '\0') return count;
    *p++ = '\0';
  }
}

bool ParseWordInteger(const char* word, int64_t lo, int64_t hi, int64_t* out) {
  if (!word || !*word) return false;
  // strtoll reports overflow through errno and doesn't reset it on success, so an old error would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(word, &end, 10);
  // The end test refuses "12x" and "0x10", where base 10 stops at the x.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int32_t ParseInputEvent(char* const* words, int32_t count, uint32_t kinds, bool wholeLine,
                        const char* unknownReason, InputEvent* event, const char** reason) {
  const InputWord* w = count > 0 ? FindWord(words[0]) : nullptr;
  if (!w || (kinds & InputKindBit(w->kind)) == 0) {
    *reason = unknownReason;
    return 0;
  }
  const int32_t used = w->values == Values::kNone ? 1 : 3;
  int64_t a = 0, b = 0;
  // The count is tested first, since ParseValues reads words[1] and words[2].
  if (count < used || (wholeLine && count != used) ||
      (w->values != Values::kNone && !ParseValues(*w, words + 1, &a, &b))) {
    *reason = w->reason;
    return 0;
  }
  *event = InputEvent{w->kind, static_cast<int32_t>(a), static_cast<int32_t>(b)};
  // Tells the caller how far to advance: without wholeLine, "move 3 -4 pause" returns 3, and the
  // next call can start at "pause".
  return used;
}

int32_t FormatInputEvent(const InputEvent& event, char* out, size_t outSize) {
  const InputWord* w = FindKind(event.kind);
  if (!w) return std::snprintf(out, outSize, "%s", "");
  switch (w->values) {
    case Values::kNone: return std::snprintf(out, outSize, " %s", w->word);
    case Values::kTwoIntegers: return std::snprintf(out, outSize, " %s %d %d", w->word, event.a, event.b);
    case Values::kCodeAndDownUp:
      // Key 65 with b = 1 becomes " key 65 down"; any other nonzero b also writes "down" and reads
      // back as 1.
      return std::snprintf(out, outSize, " %s %d %s", w->word, event.a, event.b ? "down" : "up");
  }
  return 0;
}
