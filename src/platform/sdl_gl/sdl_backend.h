// The SDL2 backend: a real window, its events as messages, the keyboard state kept from
// key events, relative mouse motion in grabbed mode, gamepads (hot-plugged), SDL's message
// boxes and counter, and the OpenGL device. The window can be resized; Alt+Enter switches
// it between window and full screen (the game never sees it), and so does the game when
// asked (its full-screen key). Without the keyboard focus
// the mouse is let go (kMsgFocusLost) and grabbed again when the focus comes back
// (kMsgFocusGained). Mouse motion is scaled from window pixels to back-buffer pixels.
#pragma once
#include "platform/backend.h"

PlatformBackend* SdlBackend();
