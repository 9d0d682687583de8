// The virtual clock of scripted runs: with F frames per second the counter runs at
// F x 1000 ticks per second and reads 1000 x (1 + frames presented since it was
// installed), so every frame lasts exactly 1/F s whatever the machine does.
#pragma once
#include "platform/backend.h"

void InstallVirtualClock(PlatformBackend* backend, double framesPerSecond);
