// The SDL2 backend: a real window, its events as messages, the keyboard state kept from
// key events, relative mouse motion in grabbed mode, SDL's message boxes and counter,
// and the OpenGL device.
#pragma once
#include "platform/backend.h"

PlatformBackend* SdlBackend();
