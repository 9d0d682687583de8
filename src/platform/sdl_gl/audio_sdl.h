// The SDL2_mixer audio device (see platform/audio.h); the SDL backend hands it to the
// engine as PlatformBackend::audio.
#pragma once
#include "platform/audio.h"

const AudioDevice* SdlAudioDevice();
// Starts opening the device on a thread of its own (SDL must be initialised); the next
// Open takes its answer. Stop waits for it and closes a device that nobody took.
void StartOpeningAudio();
void StopOpeningAudio();
