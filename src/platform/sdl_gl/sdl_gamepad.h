// Gamepads through SDL's game controller layer, connected and gone at any time: up to
// four are open at once and read together (a button is down when it is down on any of
// them, an axis is the one farthest from rest). For the SDL backend only.
#pragma once
#include <SDL.h>

#include "platform/backend.h"

// Starts and stops the game controller layer; pads already plugged in arrive as
// connection events.
void StartGamepads();
void StopGamepads();
// A connection or disconnection event as a message (kMsgGamepadAdded, kMsgGamepadRemoved);
// false for any other event, or for a pad already open or not known.
bool TakeGamepadEvent(const SDL_Event& event, PlatformMessage* message);
void ReadSdlGamepads(GamepadState* state);
// The name of the pad in a slot, kept after it went; "" for a slot never used.
const char* SdlGamepadName(int32_t slot);
