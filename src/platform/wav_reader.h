// Sound files: a reader of RIFF/WAVE files of our own, shared by both backends, so a
// broken file behaves the same in the window and in the headless run. It takes
// uncompressed PCM (plain or "extensible" format) of 8, 16 or 24 bits, one or two
// channels, and gives 16-bit samples at the file's own rate.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kMinSoundRate = 4000;
constexpr int32_t kMaxSoundRate = 192000;
constexpr int32_t kMaxSoundSeconds = 60;  // longer files are refused, not cut
constexpr size_t kMaxSoundFileBytes = size_t{64} << 20;

// Samples interleaved by channel; frames = samples per channel.
struct DecodedSound {
  int32_t rate = 0;
  int32_t channels = 0;
  int32_t frames = 0;
  int16_t* samples = nullptr;
};

// 1 and the sound in out, or 0, out empty and what is wrong in error (cut to fit).
int32_t DecodeWav(const uint8_t* data, size_t size, DecodedSound* out, char* error, size_t errorSize);
// The same for a file (a host path); only a regular file is read.
int32_t DecodeWavFile(const char* path, DecodedSound* out, char* error, size_t errorSize);
void FreeDecodedSound(DecodedSound* sound);
