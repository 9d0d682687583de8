// Key bindings, key names and the binding screen's capture.
#include "render/key_bindings.h"

#include <cstdio>
#include <cstring>

#include "content/translation.h"
#include "core/engine.h"

namespace {
constexpr int32_t kVkEscape = 27, kVkF2 = 113, kVkF3 = 114;
// Both ends are inclusive, so the six codes 160 to 165 are refused.
constexpr int32_t kVkSideShift = 0xA0, kVkSideAlt = 0xA5;

// An entry's index is its PlayerAction value, so a new action needs its entry at the same place as
// in the enum. The variable text also serves as the name that NameBoundKeys looks for between
// braces.
struct ActionInfo {
  const char* name;
  int32_t defaultKey;
  const char* variable;  // the script variable that holds its key
};

// In the order of PlayerAction.
const ActionInfo kActions[kActionCount] = {
    {PlayerText("Paddle left"), 37, "KeyLeft"},    // Left arrow
    {PlayerText("Paddle right"), 39, "KeyRight"},  // Right arrow
    {PlayerText("Pause"), 13, "KeyPause"},         // Enter
    {PlayerText("Serve"), 32, "KeyServe"},         // Space
    {PlayerText("Screenshot"), 0, "KeyShot"},      // none until the game's settings name one
    {PlayerText("Full screen"), 122, "KeyFull"},   // F11
};

// The action whose key variable is named by the n characters at name; -1 for none.
int32_t ActionOfVariable(const char* name, size_t n) {
  // The name is a slice of a longer text with no terminator of its own, so the lengths are
  // compared first. Without that, a slice such as "Key" would match the first entry.
  for (int32_t a = 0; a < kActionCount; ++a)
    if (std::strlen(kActions[a].variable) == n && std::strncmp(kActions[a].variable, name, n) == 0) return a;
  return -1;
}

struct NamedKey {
  int32_t key;
  const char* name;
};

// Keys whose name is not their own character; letters, digits and F keys are made.
const NamedKey kKeyNames[] = {
    {8, PlayerText("Backspace")},
    {9, PlayerText("Tab")},
    {13, PlayerText("Enter")},
    {16, PlayerText("Shift")},
    {17, PlayerText("Control")},
    {18, PlayerText("Alt")},
    {19, PlayerText("Pause")},
    {20, PlayerText("Caps Lock")},
    {27, PlayerText("Escape")},
    {32, PlayerText("Space")},
    {33, PlayerText("Page Up")},
    {34, PlayerText("Page Down")},
    {35, PlayerText("End")},
    {36, PlayerText("Home")},
    {37, PlayerText("Left")},
    {38, PlayerText("Up")},
    {39, PlayerText("Right")},
    {40, PlayerText("Down")},
    {45, PlayerText("Insert")},
    {46, PlayerText("Delete")},
    {110, PlayerText("Keypad .")},
    {0xA0, PlayerText("Left Shift")},
    {0xA1, PlayerText("Right Shift")},
    {0xA2, PlayerText("Left Control")},
    {0xA3, PlayerText("Right Control")},
    {0xA4, PlayerText("Left Alt")},
    {0xA5, PlayerText("Right Alt")},
    {186, ";"},
    {187, "="},
    {188, ","},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "`"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
};

// Code 0 stands for no key and never counts as down, which lets callers pass an unbound action's
// key straight in.
bool Down(const uint8_t* keys, int32_t key) { return key > 0 && key < 256 && (keys[key] & 0x80) != 0; }

// Keys the engine gives a meaning of its own, and the side-specific forms of Shift,
// Control and Alt, which come with their common code (bound instead, so either side works).
bool Bindable(int32_t key) {
  if (key == kVkEscape || key == kVkF2 || key == kVkF3) return false;
  // With one Shift held, pressing the other makes only its side code newly down; this test keeps
  // RunKeyCapture from binding that code.
  return key < kVkSideShift || key > kVkSideAlt;
}
}  // namespace

int32_t BoundKey(const Engine& e, int32_t action) {
  if (action < 0 || action >= kActionCount) return 0;
  const int32_t key = e.keyBindings[action];
  // A stored code outside 1 to 255 reads as unbound, so a nonzero result can index the key states
  // directly.
  return key > 0 && key < 256 ? key : 0;
}

bool ActionKeyDown(const Engine& e, int32_t action) { return Down(e.keys, BoundKey(e, action)); }

// PollKeyboard copies keys to prevKeys before reading the new state, so a held key counts as
// pressed for one poll only. Keys held by a gamepad are merged into the same state and count too.
bool ActionKeyPressed(const Engine& e, int32_t action) {
  const int32_t key = BoundKey(e, action);
  return Down(e.keys, key) && !Down(e.prevKeys, key);
}

void SetDefaultKeyBindings(Engine& e) {
  for (int32_t a = 0; a < kActionCount; ++a) e.keyBindings[a] = kActions[a].defaultKey;
  e.keyCapture = 0;
}

const char* ActionName(int32_t action) {
  return action >= 0 && action < kActionCount ? kActions[action].name : "";
}

namespace {
// The key's name in English (no Engine) or in the player's language.
void NameKey(const Engine* e, int32_t key, char* out, int32_t outSize) {
  if (outSize < 1) return;
  auto said = [e](const char* english) { return e ? Translate(*e, english) : english; };
  const size_t size = static_cast<size_t>(outSize);
  if (key <= 0 || key > 255) {
    std::snprintf(out, size, "%s", said(PlayerText("none")));
  } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    std::snprintf(out, size, "%c", static_cast<char>(key));
  } else if (key >= 112 && key <= 123) {
    std::snprintf(out, size, "F%d", key - 111);
  } else if (key >= 96 && key <= 105) {
    std::snprintf(out, size, said(PlayerText("Keypad %d")), key - 96);
  } else {
    // The decimal code is written first and a table entry overwrites it: 186 ends as ";", while
    // 144 has no entry and stays "144".
    std::snprintf(out, size, "%d", key);
    for (const NamedKey& k : kKeyNames)
      if (k.key == key) std::snprintf(out, size, "%s", said(k.name));
  }
}
}  // namespace

void NameOfKey(int32_t key, char* out, int32_t outSize) { NameKey(nullptr, key, out, outSize); }

void PlayerKeyName(const Engine& e, int32_t key, char* out, int32_t outSize) {
  NameKey(&e, key, out, outSize);
}

void NameBoundKeys(const Engine& e, const char* text, char* out, size_t outSize) {
  if (outSize == 0) return;
  size_t n = 0;
  for (const char* p = text; *p != '\0' && n + 1 < outSize;) {
    // When the slice up to the nearest closing brace names no variable, only the opening brace is
    // copied and the scan goes on behind it. In "{a{KeyPause}" the second brace is therefore still
    // recognised.
    const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
    const int32_t action = close ? ActionOfVariable(p + 1, static_cast<size_t>(close - p - 1)) : -1;
    if (action < 0) {
      out[n++] = *p++;
      continue;
    }
    char name[24];
    PlayerKeyName(e, BoundKey(e, action), name, sizeof(name));
    for (const char* c = name; *c != '\0' && n + 1 < outSize;) out[n++] = *c++;
    // Scanning resumes after the closing brace in the source text, so an inserted key name is
    // never itself searched for braces.
    p = close + 1;
  }
  out[n] = '\0';
}

void StartKeyCapture(Engine& e, int32_t action) {
  // Stored one higher than the action, because 0 means no capture and action 0 is valid. An action
  // out of range leaves a running capture as it was.
  if (action >= 0 && action < kActionCount) e.keyCapture = action + 1;
}

void CancelKeyCapture(Engine& e) { e.keyCapture = 0; }

int32_t KeyCaptureAction(const Engine& e) {
  return e.keyCapture > 0 && e.keyCapture <= kActionCount ? e.keyCapture - 1 : -1;
}

int32_t RunKeyCapture(Engine& e) {
  const int32_t action = KeyCaptureAction(e);
  if (action < 0) return 0;
  for (int32_t key = 1; key < 256; ++key) {
    // A key already down when the capture starts must be released and pressed again to count. If
    // several go down in one frame, the lowest bindable code wins.
    if (!Down(e.keys, key) || Down(e.prevKeys, key) || !Bindable(key)) continue;
    // With Pause on 13 and Serve on 32, capturing Serve and pressing Enter gives Pause 32 and
    // Serve 13. If the captured action had no key, old is 0 and the other action ends up unbound.
    const int32_t old = e.keyBindings[action];
    for (int32_t other = 0; other < kActionCount; ++other)
      if (other != action && e.keyBindings[other] == key) e.keyBindings[other] = old;
    e.keyBindings[action] = key;
    e.keyCapture = 0;
    return 1;
  }
  return 0;
}
