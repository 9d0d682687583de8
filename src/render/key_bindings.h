// The player's controls: the keys bound to the game's actions (paddle left and right,
// pause, serve, screenshot, full screen), the names keys are shown by, and the "press a
// key" capture of the key binding screen. Every place that acts on a bound key asks
// BoundKey, so a key the player chose replaces the old one everywhere.
#pragma once
#include <cstddef>
#include <cstdint>

struct Engine;

enum PlayerAction : int32_t {
  kActionLeft = 0,
  kActionRight,
  kActionPause,
  kActionServe,
  kActionScreenshot,
  kActionFullScreen,
  kActionCount
};

// The virtual-key code bound to an action; 0 when none is.
int32_t BoundKey(const Engine& e, int32_t action);
// Whether the action's key is down now, or went down in this frame's key state.
bool ActionKeyDown(const Engine& e, int32_t action);
bool ActionKeyPressed(const Engine& e, int32_t action);
// The bindings of a fresh engine: the arrow keys, Enter, Space and F11; no screenshot key.
void SetDefaultKeyBindings(Engine& e);
// The action's name as the binding screen shows it ("Paddle left").
const char* ActionName(int32_t action);
// The name a key is shown by ("Left", "Enter", "F12", "A"); "none" for 0, and the code
// in decimal for a key without a name.
void NameOfKey(int32_t key, char* out, int32_t outSize);
// The same in the player's language (content/translation.h).
void PlayerKeyName(const Engine& e, int32_t key, char* out, int32_t outSize);

// A text with the bound keys named: "{KeyPause}" (or another action's key variable in
// braces: KeyLeft, KeyRight, KeyServe, KeyShot, KeyFull) becomes the name of the key
// bound to it ("Enter", or "P" once the player chose P); the rest, other braces too,
// stays as it is. Cut to the buffer.
void NameBoundKeys(const Engine& e, const char* text, char* out, size_t outSize);

// The binding screen's capture: the next key to go down is bound to the action. Keys
// with a fixed meaning (Escape, F2, F3) cannot be bound and are passed over. A key that
// another action has swaps places: that action gets the old key.
void StartKeyCapture(Engine& e, int32_t action);
void CancelKeyCapture(Engine& e);
// The action waiting for a key, or -1.
int32_t KeyCaptureAction(const Engine& e);
// Looks at this frame's key state once per frame: binds the first key newly down. 1 when
// a key was bound.
int32_t RunKeyCapture(Engine& e);
