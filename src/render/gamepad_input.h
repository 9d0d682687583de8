// Gamepads as the player's second pair of hands. The pads are read with the keyboard,
// once per rendered frame, and speak through the devices the game already reads:
// - the left stick moves the pointer as the mouse would (in play the mouse's motion
//   steers the paddle, so the stick does too); a dead zone (PadDeadZone, percent of the
//   stick's travel) keeps a stick at rest from drifting;
// - in play the d-pad holds the paddle keys, A the serve key and Start the pause key,
//   whatever keys the player bound to them;
// - in the menus the d-pad moves the pointer and A is the left mouse button;
// - Back reads as the script variable PadBack (1 in the frame after it went down), so
//   the theme decides what going back means.
#pragma once
#include <cstdint>

#include "platform/backend.h"

struct Engine;

// A stick axis (-32768 .. 32767) as -1 .. 1 with the dead zone taken off: 0 inside it,
// then growing from 0 to 1 over the rest of the travel.
float StickValue(int32_t axis, int32_t deadZonePercent);
// Reads the pads and holds the keys they stand for in the key state just read.
void ReadGamepadsWithKeyboard(Engine& e);
// Adds the pads' pointer motion and buttons to a mouse device state just read.
void AddGamepadsToMouse(Engine& e, MouseDeviceState* state);
