// The words of one input event, as the --input file and the replay's frame lines write
// them:
//   move DX DY | mouse X Y | button N down|up | key VK down|up | pause | escape
// One table of the words (input_words.cpp), one parser and one writer, so the two files
// cannot come to read an event differently. pause and escape are the replay's own: a
// caller says which kinds it takes.
#pragma once
#include <cstddef>
#include <cstdint>

enum InputEventKind : int32_t {
  kInputMove = 1,  // a = dx, b = dy
  kInputMouse,     // a = x, b = y
  kInputButton,    // a = button, b = down
  kInputKey,       // a = key code, b = down
  kInputPause,     // the window lost the focus while a game was in play
  kInputEscape,    // an Escape press reached the window procedure (ConfirmQuit on)
};

constexpr uint32_t InputKindBit(int32_t kind) { return 1u << kind; }
// The kinds of the --input file; a replay takes every kind.
constexpr uint32_t kDeviceInputKinds = InputKindBit(kInputMove) | InputKindBit(kInputMouse) |
                                       InputKindBit(kInputButton) | InputKindBit(kInputKey);
constexpr uint32_t kAllInputKinds =
    kDeviceInputKinds | InputKindBit(kInputPause) | InputKindBit(kInputEscape);

struct InputEvent {
  int32_t kind;
  int32_t a, b;
};

// Splits line into its words in place: each run of separators ends a word (its first
// character becomes '\0'). The number of words, or -1 when there are more than maxWords.
int32_t SplitWords(char* line, const char* separators, char** words, int32_t maxWords);

// A decimal integer of the whole word within [lo, hi].
bool ParseWordInteger(const char* word, int64_t lo, int64_t hi, int64_t* out);

// One event from words[0 .. count): the number of words it took, or 0 and a reason.
// A first word of no kind in `kinds` gives `unknownReason`; with wholeLine set, words left
// after the event are a fault of that event.
int32_t ParseInputEvent(char* const* words, int32_t count, uint32_t kinds, bool wholeLine,
                        const char* unknownReason, InputEvent* event, const char** reason);

// The event's words as ParseInputEvent reads them, after one space ("" for a kind that has
// no word); snprintf's result.
int32_t FormatInputEvent(const InputEvent& event, char* out, size_t outSize);
