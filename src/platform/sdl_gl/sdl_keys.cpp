// SDL key codes to virtual-key codes.
#include "platform/sdl_gl/sdl_keys.h"

namespace {
// Turns an SDL key code into the virtual-key code under which the backend keeps key state. Digits,
// letters and F1 to F12 are worked out from their place in a run; other keys are looked up in a
// table.
struct KeyMapping {
  SDL_Keycode key;
  int32_t vk;
};
// Both Enter keys give 13, while left and right modifiers stay apart so that TrackKey can combine
// them.
constexpr KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},      {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},      {SDLK_END, 35},          {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},          {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
    {SDLK_LSHIFT, 0xA0},      {SDLK_RSHIFT, 0xA1},     {SDLK_LCTRL, 0xA2},
    {SDLK_RCTRL, 0xA3},       {SDLK_LALT, 0xA4},       {SDLK_RALT, 0xA5},
    {SDLK_SEMICOLON, 186},    {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},        {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},       {SDLK_KP_PERIOD, 110},
    {SDLK_KP_0, 96},          {SDLK_KP_1, 97},         {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},          {SDLK_KP_4, 100},        {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},         {SDLK_KP_7, 103},        {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
};
}  // namespace

int32_t VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
  // SDL's letter codes are lower-case ASCII, the results upper-case: c (99) gives 65 + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  for (const KeyMapping& m : kKeys)
    if (m.key == key) return m.vk;
  // SetKey ignores 0, so an unmapped key leaves the key state alone.
  return 0;
}
