// Audio operations the game relies on: a device opened once at start-up, sounds made from
// PCM at start-up, effects started on a fixed set of voices and one looping music voice.
// Two backends fill the table: SDL2_mixer (sdl_gl/audio_sdl.cpp) and the null device
// (audio_null.cpp), which plays nothing, counts what was asked and can be told to fail.
// Nothing here allocates once the sounds are made: playing is starting a voice.
#pragma once
#include <cstdint>

constexpr int32_t kAudioRate = 44100;    // every sound handed to the device: 16-bit stereo
constexpr int32_t kMaxEffectVoices = 8;  // effects heard at once; one more voice plays music
constexpr int32_t kAudioVolumeMax = 128;

struct AudioSound;

struct AudioDevice {
  const char* name;
  // 0 when the device is open; otherwise a text that says why not (for the log).
  const char* (*Open)();
  void (*Close)();
  // A sound from interleaved stereo samples at kAudioRate; null when it cannot be made.
  // The device keeps its own copy.
  AudioSound* (*CreateSound)(const int16_t* stereo, int32_t frames);
  void (*ReleaseSound)(AudioSound* sound);
  // Starts the sound on a free effect voice at volume 0..kAudioVolumeMax; 0 when every
  // voice is busy (the sound is then not heard).
  int32_t (*PlayEffect)(AudioSound* sound, int32_t volume);
  // The music voice loops this sound (null: silence); a call with the sound already
  // playing only sets the volume.
  void (*SetMusic)(AudioSound* sound, int32_t volume);
};

// The null device and what a test can tell it or read from it.
struct NullAudioControl {
  int32_t openFails;       // Open refuses
  int32_t createFails;     // CreateSound gives nothing
  int32_t soundsMade;      // live sounds
  int32_t effectsStarted;  // PlayEffect calls that took a voice
  int32_t lastVolume;      // of the last effect started
  const AudioSound* lastEffect;
  const AudioSound* music;
  int32_t musicVolume;
};
const AudioDevice* NullAudioDevice();
NullAudioControl* NullAudioDeviceControl();
// The frames a sound of the null device holds (0 for null), so tests can tell sounds apart.
int32_t NullAudioSoundFrames(const AudioSound* sound);
// The left and right sample of a frame of a null device sound.
void NullAudioSoundFrame(const AudioSound* sound, int32_t frame, int16_t* left, int16_t* right);
