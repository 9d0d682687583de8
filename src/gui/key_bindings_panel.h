// The key binding screen's list, a special panel ("Keybindings;"): one row per action
// with its name and a button showing its key by name. A click on the button waits for
// the next key ("press a key"), which becomes the action's key; a second click, or the
// screen going away, stops waiting.
#pragma once

struct Engine;

void DrawKeyBindingList(Engine& e, float left, float top, float right, float bottom);
