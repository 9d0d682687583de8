// Cues that tell the player what just happened or what is chosen, each drawn only when the
// theme asks for it: the name of a caught bonus over the paddle for a moment, the mark on
// the piece selected in the editor, and the menus cleared of the board's greetings.
#pragma once
#include <cstdint>

#include "core/engine.h"

// A bonus of the type was caught at the screen point (GUI units); with ShowCatch on, its
// name is shown there for a moment.
void NoteCatch(Engine& e, int32_t type, float sx, float sy);
// Draws the name of the bonus caught last while its moment lasts; once a play frame.
void DrawCatch(Engine& e);
// With PlayerView on: a marker around the selected piece of the editor.
void DrawSelectionMarker(Engine& e);
// With PlayerView on, in the frame the game comes back to the menus (Gamemode 0 or 3 after
// any other) the message boxes a board start put up are closed, so they never cover a
// menu screen; boxes raised in the menus show as anywhere else. Once a game frame.
void CloseMessagesInMenus(Engine& e);
