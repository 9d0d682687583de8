// The keyboard poll, once per rendered frame after the frame is presented: the current
// and previous key states, F3 (info panel) and Escape, and the key token, the text of the
// key just pressed, taken from the key-name table in its order. A key yields its token
// once, on the first frame it is seen down; the text boxes of the next pass consume it.
#include <strings.h>

#include <cstring>

#include "core/engine.h"
#include "render/gamepad_input.h"
#include "render/keyboard.h"

namespace {
constexpr int32_t kVkShift = 16;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkF3 = 114;

struct KeyName {
  int32_t key;  // virtual-key code
  const char* text;
  const char* shifted;  // the text while Shift is down; null: the same as text
};

// In the order they are tested: when several keys are down, the first one here wins.
const KeyName kKeyNames[] = {
    {8, "^", nullptr},     // Backspace
    {9, "\t", nullptr},    // Tab
    {13, "\n", nullptr},   // Enter
    {20, "CL", nullptr},   // Caps Lock
    {32, " ", nullptr},    // Space
    {33, "PU", nullptr},   // Page Up
    {34, "PD", nullptr},   // Page Down
    {35, "EN", nullptr},   // End
    {36, "HM", nullptr},   // Home
    {46, "del", nullptr},  // Delete
    {48, "0", ")"},        {49, "1", "!"},        {50, "2", "@"},        {51, "3", "#"},
    {52, "4", "$"},        {53, "5", "%"},        {54, "6", "^"},        {55, "7", "&"},
    {56, "8", "*"},        {57, "9", "("},        {65, "a", "A"},        {66, "b", "B"},
    {67, "c", "C"},        {68, "d", "D"},        {69, "e", "E"},        {70, "f", "F"},
    {71, "g", "G"},        {72, "h", "H"},        {73, "i", "I"},        {74, "j", "J"},
    {75, "k", "K"},        {76, "l", "L"},        {77, "m", "M"},        {78, "n", "N"},
    {79, "o", "O"},        {80, "p", "P"},        {81, "q", "Q"},        {82, "r", "R"},
    {83, "s", "S"},        {84, "t", "T"},        {85, "u", "U"},        {86, "v", "V"},
    {87, "w", "W"},        {88, "x", "X"},        {89, "y", "Y"},        {90, "z", "Z"},
    {112, "F1", nullptr},  {113, "F2", nullptr},  {114, "F3", nullptr},  {115, "F4", nullptr},
    {116, "F5", nullptr},  {117, "F6", nullptr},  {118, "F7", nullptr},  {119, "F8", nullptr},
    {120, "F9", nullptr},  {121, "F10", nullptr}, {122, "F11", nullptr}, {123, "F12", nullptr},
    {139, "139", nullptr}, {186, ";", ":"},  // semicolon key
    {187, "=", "+"},                         // equals key
    {188, ",", "<"},                         // comma key
    {189, "-", "_"},                         // minus key
    {190, ".", ">"},                         // full-stop key
    {191, "/", "?"},                         // slash key
    {192, "`", "~"},                         // back-quote key
    {222, "'", "\""},                        // quote key
    {219, "[", "{"},                         // left bracket key
    {220, "\\", "|"},                        // backslash key
    {221, "]", "}"},                         // right bracket key
    {110, ".", nullptr},                     // keypad point
};

bool Down(const uint8_t* keys, int32_t key) { return (keys[key] & 0x80) != 0; }
}  // namespace

void PollKeyboard(Engine& e) {
  std::memcpy(e.prevKeys, e.keys, sizeof(e.keys));
  // F3 toggles the info panel once per press: only a poll that finds it newly down.
  if (!Down(e.keys, kVkF3)) {
    g_platform->GetKeyboardState(e.keys);
    if (Down(e.keys, kVkF3)) {
      e.infoPanelShown = e.infoPanelShown ? 0 : 1;
      if (!e.infoPanelShown) e.listLogWindow.right = 0.0f;
    }
  } else {
    g_platform->GetKeyboardState(e.keys);
  }
  // The pads hold the keys of the actions their buttons stand for.
  ReadGamepadsWithKeyboard(e);
  // With ConfirmQuit the game frame asks first (game/quit_question.cpp).
  if (Down(e.keys, kVkEscape) && !e.confirmQuit) g_platform->PostQuit(0);

  if (e.keyToken[0] != '\0') CopyField(e.lastKeyToken, e.keyToken);
  e.keyToken[0] = '\0';
  const bool shift = Down(e.keys, kVkShift);
  for (const KeyName& k : kKeyNames) {
    if (!Down(e.keys, k.key)) continue;
    CopyField(e.keyToken, shift && k.shifted ? k.shifted : k.text);
    break;
  }
  // A key held down yields nothing more, whatever Shift does meanwhile.
  if (e.keyToken[0] == '\0')
    e.lastKeyToken[0] = '\0';
  else if (strcasecmp(e.keyToken, e.lastKeyToken) == 0)
    e.keyToken[0] = '\0';
}
