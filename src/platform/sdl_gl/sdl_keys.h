// SDL key codes as the game's virtual-key codes (Windows numbering).
#pragma once
#include <SDL.h>

#include <cstdint>

// The virtual-key code of a key, 0 when the game has none for it. Side-specific Shift,
// Control and Alt keys also set the common code (16, 17, 18) in the key state.
int32_t VirtualKeyOf(SDL_Keycode key);
