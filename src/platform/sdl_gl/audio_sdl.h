// The SDL2_mixer audio device (see platform/audio.h); the SDL backend hands it to the
// engine as PlatformBackend::audio.
#pragma once
#include "platform/audio.h"

const AudioDevice* SdlAudioDevice();
