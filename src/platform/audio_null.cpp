// The null audio device: every sound is kept as given and every request counted; nothing
// is heard. Its voices never run out, since nothing plays for any length of time.
#include <cstring>
#include <new>

#include "platform/audio.h"

namespace {
// The device's sounds; AudioSound is only their handle.
struct NullSound {
  int32_t frames;
  // Interleaved left/right samples, frames * 2 of them, owned by this struct and freed in
  // ReleaseSound.
  int16_t* stereo;
};
NullSound* Of(AudioSound* sound) { return reinterpret_cast<NullSound*>(sound); }
const NullSound* Of(const AudioSound* sound) { return reinterpret_cast<const NullSound*>(sound); }
AudioSound* Handle(NullSound* sound) { return reinterpret_cast<AudioSound*>(sound); }

NullAudioControl s_control;

const char* Open() {
  // The two failure switches survive the reset, so they can be set before Open; every count and
  // remembered sound starts again from zero.
  const NullAudioControl kept = s_control;
  s_control = NullAudioControl{};
  s_control.openFails = kept.openFails;
  s_control.createFails = kept.createFails;
  return s_control.openFails ? "the null audio device was told to fail" : nullptr;
}

// Only the remembered handles are dropped: sounds stay allocated until ReleaseSound, and the
// counts can still be read.
void Close() {
  s_control.music = nullptr;
  s_control.lastEffect = nullptr;
}

AudioSound* CreateSound(const int16_t* stereo, int32_t frames) {
  if (s_control.createFails || !stereo || frames <= 0) return nullptr;
  // Widening frames to size_t before doubling keeps a large count from overflowing int32_t; 3
  // frames take 6 samples, 12 bytes.
  NullSound* sound = new (std::nothrow) NullSound{frames, new (std::nothrow) int16_t[size_t(frames) * 2]};
  if (!sound) return nullptr;
  if (!sound->stereo) {
    delete sound;
    return nullptr;
  }
  std::memcpy(sound->stereo, stereo, size_t(frames) * 2 * sizeof(int16_t));
  ++s_control.soundsMade;
  return Handle(sound);
}

void ReleaseSound(AudioSound* handle) {
  if (!handle) return;
  // Forget the handle before its memory goes, so the control block never points at a freed sound.
  if (s_control.music == handle) s_control.music = nullptr;
  if (s_control.lastEffect == handle) s_control.lastEffect = nullptr;
  NullSound* sound = Of(handle);
  delete[] sound->stereo;
  delete sound;
  --s_control.soundsMade;
}

int32_t PlayEffect(AudioSound* sound, int32_t volume) {
  if (!sound) return 0;
  ++s_control.effectsStarted;
  s_control.lastEffect = sound;
  // Recorded as given, without clamping to kAudioVolumeMax.
  s_control.lastVolume = volume;
  return 1;
}

void SetMusic(AudioSound* sound, int32_t volume) {
  s_control.music = sound;
  // Silence always reads as volume 0, whatever was passed.
  s_control.musicVolume = sound ? volume : 0;
}

const AudioDevice kDevice = {"null", Open, Close, CreateSound, ReleaseSound, PlayEffect, SetMusic};
}  // namespace

const AudioDevice* NullAudioDevice() { return &kDevice; }
NullAudioControl* NullAudioDeviceControl() { return &s_control; }

int32_t NullAudioSoundFrames(const AudioSound* sound) { return sound ? Of(sound)->frames : 0; }

void NullAudioSoundFrame(const AudioSound* sound, int32_t frame, int16_t* left, int16_t* right) {
  *left = *right = 0;
  // The outputs are already zero here, so a null sound or an outside frame reads as silence; with
  // 3 frames, frame 2 reads samples 4 and 5.
  if (!sound || frame < 0 || frame >= Of(sound)->frames) return;
  *left = Of(sound)->stereo[frame * 2];
  *right = Of(sound)->stereo[frame * 2 + 1];
}
