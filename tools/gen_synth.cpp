// Sound synthesis for the asset generator.
#include "gen_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Builds sounds by adding voices and noise bursts into one mono float buffer, then filters, scales
// and writes them as 16-bit WAV. Layers simply sum and may exceed 1 along the way, so the peak is
// set last, just before saving. Times in seconds become sample positions first, and layers are
// clipped to the length the buffer was created with. Plain tones go through the same FM voice loop
// as glides, with callbacks that return constants.
constexpr float kDt = 1.0f / static_cast<float>(kSynthRate);

// Rounds to the nearest sample, so a product such as 0.07f * 3 cannot lose a sample to truncation.
int32_t SampleIndex(float seconds) { return static_cast<int32_t>(std::lround(seconds * kSynthRate)); }

float Wave(float phase, int32_t shape) {
  if (shape == 0) return std::sin(phase);
  // A soft saw: its first four harmonics.
  return (std::sin(phase) + std::sin(2.0f * phase) / 2.0f + std::sin(3.0f * phase) / 3.0f +
          std::sin(4.0f * phase) / 4.0f) *
         0.6f;
}

// A state-variable filter's low-pass output, one sample at a time.
struct Svf {
  // Both values carry over from sample to sample, so each sound or burst needs its own filter.
  float low = 0.0f, band = 0.0f;
  float Step(float in, float cutHz, float resonance) {
    // The cap at a sixth of the sample rate keeps f at or below 2 * sin(pi / 6) = 1, within the
    // range where this filter stays stable.
    const float f = 2.0f * std::sin(3.1415927f * std::min(cutHz, kSynthRate / 6.0f) * kDt);
    const float q = 1.0f / std::max(resonance, 0.5f);
    low += f * band;
    const float high = in - low - q * band;
    band += f * high;
    return low;
  }
};

// Moves by equal ratios, not equal steps: from 5000 to 150, halfway gives about 866. Both ends
// must be above zero.
float Sweep(float from, float to, float share) { return from * std::pow(to / from, share); }

// Lowest byte first, as WAV requires: 0x1234 in two bytes becomes 34 12.
void PutLe(std::vector<uint8_t>* out, uint32_t v, int32_t bytes) {
  for (int32_t i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

Sound SilenceOf(float seconds) {
  return Sound{std::vector<float>(static_cast<size_t>(SampleIndex(seconds)), 0.0f)};
}
float SecondsOf(const Sound& sound) { return static_cast<float>(sound.s.size()) / kSynthRate; }

// The constant is ln 1000, so the level is down to a thousandth (-60 dB) `decay` seconds after the
// attack ends. With an attack of 0 the ramp is skipped and nothing divides by it.
float Envelope(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-6.9077554f * (t - attack) / decay);
}

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

void AddVoice(Sound* sound, float start, float seconds, const Voice& voice, float amp, float attack,
              float decay) {
  const int32_t first = SampleIndex(start);
  const int32_t count = SampleIndex(seconds);
  // Phases are accumulated per sample instead of computed as hz * t, so a gliding pitch stays
  // continuous.
  float carrier = 0.0f, modulator = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at = first + i;
    if (at < 0 || at >= static_cast<int32_t>(sound->s.size())) break;
    const float t = static_cast<float>(i) * kDt;
    const float hz = voice.hz(t, voice.user);
    const float index = voice.index ? voice.index(t, voice.user) : 0.0f;
    // A short fade at the very end, so a cut voice does not click.
    const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.004f * kSynthRate));
    sound->s[static_cast<size_t>(at)] +=
        amp * tail * Envelope(t, attack, decay) * Wave(carrier + index * std::sin(modulator), voice.shape);
    // Wrapping at whole turns leaves the sines unchanged and keeps the float small enough to stay
    // precise.
    carrier = std::fmod(carrier + kTwoPi * hz * kDt, kTwoPi * 64.0f);
    modulator = std::fmod(modulator + kTwoPi * hz * voice.ratio * kDt, kTwoPi * 64.0f);
  }
}

namespace {
struct FixedTone {
  float hz, index;
};
float FixedHz(float, const void* user) { return static_cast<const FixedTone*>(user)->hz; }
float FixedIndex(float, const void* user) { return static_cast<const FixedTone*>(user)->index; }
}  // namespace

void AddTone(Sound* sound, float start, float seconds, float hz, float ratio, float index, int32_t shape,
             float amp, float attack, float decay) {
  // Lives on the stack; the voice only needs it until AddVoice returns.
  const FixedTone tone{hz, index};
  AddVoice(sound, start, seconds, Voice{FixedHz, FixedIndex, ratio, shape, &tone}, amp, attack, decay);
}

void AddNoise(Sound* sound, Lcg* lcg, float start, float seconds, float cutFrom, float cutTo, float resonance,
              float amp, float attack, float decay) {
  const int32_t first = SampleIndex(start);
  const int32_t count = SampleIndex(seconds);
  Svf filter;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at = first + i;
    if (at < 0 || at >= static_cast<int32_t>(sound->s.size())) break;
    const float t = static_cast<float>(i) * kDt;
    // One draw per rendered sample, so later bursts sharing the generator continue its sequence
    // and differ.
    const float white = NextRandom01(lcg) * 2.0f - 1.0f;
    const float cut = Sweep(cutFrom, cutTo, static_cast<float>(i) / static_cast<float>(count));
    const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.004f * kSynthRate));
    sound->s[static_cast<size_t>(at)] +=
        amp * tail * Envelope(t, attack, decay) * filter.Step(white, cut, resonance);
  }
}

// Filters the whole buffer in place, so only layers already added are affected.
void LowPass(Sound* sound, float cutFrom, float cutTo, float resonance) {
  Svf filter;
  const size_t n = sound->s.size();
  for (size_t i = 0; i < n; ++i)
    sound->s[i] = filter.Step(
        sound->s[i], Sweep(cutFrom, cutTo, static_cast<float>(i) / static_cast<float>(n)), resonance);
}

void NormalizePeak(Sound* sound, float peakDb) {
  float peak = 0.0f;
  for (float v : sound->s) peak = std::max(peak, std::fabs(v));
  // Silence has no peak to scale and would divide by zero.
  if (peak <= 0.0f) return;
  // For -6 dB the target is about 0.501, so a buffer peaking at 2 gets a gain of about 0.25.
  const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& v : sound->s) v *= gain;
}

float PeakDb(const Sound& sound) {
  float peak = 0.0f;
  // Measures the value rounded to a 16-bit step, as it will be stored.
  for (float v : sound.s) peak = std::max(peak, std::fabs(std::round(v * 32767.0f) / 32767.0f));
  return peak > 0.0f ? 20.0f * std::log10(peak) : -120.0f;
}

float RmsDb(const Sound& sound) {
  // Summed in double so small squares are not lost against a large total.
  double sum = 0.0;
  for (float v : sound.s) sum += static_cast<double>(v) * v;
  const double rms = sound.s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(sound.s.size()));
  return rms > 0.0 ? static_cast<float>(20.0 * std::log10(rms)) : -120.0f;
}

int32_t SaveSound(const Sound& sound, const std::string& folder, const std::string& name) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.s.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 100 samples give 236.
  PutLe(&out, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  PutLe(&out, 16, 4);
  PutLe(&out, 1, 2);  // PCM
  PutLe(&out, 1, 2);  // mono
  PutLe(&out, kSynthRate, 4);
  PutLe(&out, kSynthRate * 2, 4);
  PutLe(&out, 2, 2);
  PutLe(&out, 16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  PutLe(&out, dataBytes, 4);
  for (float v : sound.s) {
    // Clamping before the narrowing cast stops an overshoot from wrapping to the opposite sign.
    const long q = std::clamp(std::lround(v * 32767.0f), -32767L, 32767L);
    PutLe(&out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
  }
  const std::string path = folder + "/" + name + ".wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first in the condition so the file is closed even after a failed write; it can
  // also report a late flush error.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s %.3f s, peak %.1f dBFS, loudness %.1f dBFS RMS\n", path.c_str(), SecondsOf(sound),
              PeakDb(sound), RmsDb(sound));
  return 0;
}
