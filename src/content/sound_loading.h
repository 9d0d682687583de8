// Sound loading at start-up: the audio device is opened, then every effect and music
// track is read from its file in Sounds\ by the game's own WAV reader and made into
// sounds of the device, ready at each of the pan steps (and bonus_catch at each pitch),
// so that playing one in a frame is only starting a voice. A file that is missing or
// broken is logged and its effect is silent; without an audio device the files are
// still read and logged the same way, and nothing is heard.
#pragma once
#include <cstdint>

#include "platform/wav_reader.h"

struct Engine;

// Opens the platform's audio device; without one, one log line and a silent game.
void OpenAudio(Engine& e);
// Loads the folder (a data path ending in a backslash) with its log lines. Returns 1.
int32_t LoadSounds(Engine& e, const char* folder);
// Every sound back to the device and the device closed; the counts stay.
void ReleaseSounds(Engine& e);

// The frames of a sound at kAudioRate played `pitch` times faster.
int32_t ResampledFrames(const DecodedSound& sound, float pitch);
// Fills `frames` stereo frames at kAudioRate, linearly interpolated. A pan step of -1
// keeps the sound's own channels (a mono sound on both); 0 .. kPanSteps - 1 places its
// mono mix from left to right at constant power.
void ResampleToStereo(const DecodedSound& sound, float pitch, int32_t panStep, int16_t* out, int32_t frames);
