// Fuzz target: the WAV reader on arbitrary bytes, and what the game does with a sound it
// read: resampling it to the device's rate at a pan step and in its own channels. A sound
// read must have a sane format and every sample written (the sums read each one, so
// uninitialised samples show under the sanitizers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/sound_loading.h"
#include "platform/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedSound sound;
  char why[80];
  if (DecodeWav(data, size, &sound, why, sizeof(why)) != 1) {
    if (sound.samples != nullptr || sound.frames != 0 || why[0] == '\0') abort();
    return 0;
  }
  if (sound.frames < 1 || sound.channels < 1 || sound.channels > 2 || sound.rate < kMinSoundRate ||
      sound.rate > kMaxSoundRate || sound.samples == nullptr)
    abort();
  int64_t sum = 0;
  for (int32_t i = 0; i < sound.frames * sound.channels; ++i) sum += sound.samples[i];
  for (int32_t pan : {0, -1}) {
    const int32_t frames = ResampledFrames(sound, 1.5f);
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    ResampleToStereo(sound, 1.5f, pan, out.data(), frames);
    for (int16_t v : out) sum += v;
  }
  if (sum == INT64_MIN) abort();  // keeps the loops from being optimised away
  FreeDecodedSound(&sound);
  return 0;
}
