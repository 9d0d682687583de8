// Scripted mouse and keyboard for test and benchmark runs (--input): one event a line,
//   F mouse X Y | F move DX DY | F button N down|up | F key VK down|up
// '#' starts a comment and blank lines are ignored. An event of frame F changes the device
// state just before game frame F; the engine sees it at its next poll.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend.h"

// Parses the whole text; 1 on success, else 0 with a one-line reason ("line N: ...").
int32_t ParseInputScript(const char* text, size_t size, char* error, size_t errorSize);
int32_t LoadInputScript(const char* path, char* error, size_t errorSize);
// Puts the scripted devices, cleared, in their place over the backend's mouse and keyboard.
void InstallScriptedInput(PlatformBackend* backend);
// The scripted devices as a source (a replay that plays gives its input through them),
// and their state back to nothing held.
InputSource ScriptedDevices();
void ClearScriptedDevices();
// Applies the events of one frame. Returns 1 and the position when a "mouse" event set
// the pointer.
int32_t ApplyInputEvents(int64_t frame, int32_t* mouseX, int32_t* mouseY);
int32_t ScriptedEventCount();
// Changes the scripted devices directly, as an event of the coming frame would.
void AddScriptedMotion(int32_t dx, int32_t dy);
void SetScriptedButton(int32_t button, int32_t down);
void SetScriptedKey(int32_t key, int32_t down);
// The key's state only, with no key press reaching the window procedure (a key already
// held when a replay begins).
void SetScriptedKeyQuietly(int32_t key, int32_t down);
