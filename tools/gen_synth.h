// Sound synthesis for the asset generator: a mono buffer of float samples at a fixed
// rate, and the pieces the game's sounds are built from (oscillators with FM, envelopes,
// noise from the game's own random numbers, resonant filters with swept cut-off),
// measurements, and a 16-bit PCM WAV writer with no time stamps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gen_paint.h"

constexpr int32_t kSynthRate = 22050;
constexpr float kTwoPi = 6.2831853f;

struct Sound {
  std::vector<float> s;  // -1 .. 1 once scaled
};

Sound SilenceOf(float seconds);
float SecondsOf(const Sound& sound);

// Attack to 1 in `attack` seconds, then an exponential fall that loses 60 dB in `decay`.
float Envelope(float t, float attack, float decay);
// The frequency in Hz of a note, 69 = A4 = 440 Hz.
float NoteHz(float note);

// A voice whose frequency follows hz(t), with a modulator at ratio x the carrier and an
// index following index(t); its phase is carried from sample to sample, so sweeps are
// smooth. `shape` 0 sine, 1 a soft saw (first four harmonics).
struct Voice {
  float (*hz)(float t, const void* user);
  float (*index)(float t, const void* user);
  float ratio;
  int32_t shape;
  const void* user;
};
// Adds amp x envelope x voice into sound from `start` seconds for `seconds` seconds.
void AddVoice(Sound* sound, float start, float seconds, const Voice& voice, float amp, float attack,
              float decay);
// A tone at a fixed frequency: FM with a constant index, for notes of the music.
void AddTone(Sound* sound, float start, float seconds, float hz, float ratio, float index, int32_t shape,
             float amp, float attack, float decay);
// White noise from the game's random numbers, through a resonant low-pass whose cut-off
// goes from cutFrom to cutTo Hz (exponentially), shaped by the envelope.
void AddNoise(Sound* sound, Lcg* lcg, float start, float seconds, float cutFrom, float cutTo, float resonance,
              float amp, float attack, float decay);
// A resonant low-pass over the whole sound, its cut-off swept like AddNoise's.
void LowPass(Sound* sound, float cutFrom, float cutTo, float resonance);

// Scales the sound so that its peak is `peakDb` dBFS (below 0).
void NormalizePeak(Sound* sound, float peakDb);
float PeakDb(const Sound& sound);
float RmsDb(const Sound& sound);

// Writes folder/name.wav (16-bit mono PCM) and prints its length, peak and loudness;
// 0 on success, 1 on failure.
int32_t SaveSound(const Sound& sound, const std::string& folder, const std::string& name);
