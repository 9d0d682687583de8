// Sound loading at start-up. Everything here runs before the first frame; the buffers it
// needs come and go here.
#include "content/sound_loading.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "content/sounds.h"
#include "core/engine.h"
#include "platform/files.h"
#include "platform/parallel_jobs.h"

namespace {
constexpr size_t kPathChars = 600;
// An effect is made at every pan step (bonus_catch at every pitch too), so its length is
// held to this; the music may be as long as the reader takes.
constexpr int32_t kMaxEffectSeconds = 5;
// The pitch of bonus_catch for each bonus kind, in semitones above the file's own.
constexpr int32_t kCatchSemitones[kCatchPitches] = {0, 0, 2, 4, 5, 7, 9, 12};
// The pan steps spread over this part of the quarter circle, so the outer ones keep a
// little of the other side.
constexpr float kPanSpread = 0.7f;

const AudioDevice* Device() { return g_platform ? g_platform->audio : nullptr; }

// Rounded to the nearest sample value and held within the 16-bit range.
int16_t Clip(float v) {
  const float held = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<int16_t>(held < 0.0f ? held - 0.5f : held + 0.5f);
}

// The sample of one channel (or of the mono mix, channel -1) at a place between frames.
float SampleAt(const DecodedSound& s, double place, int32_t channel) {
  const int32_t i = static_cast<int32_t>(place);
  const float t = static_cast<float>(place - i);
  const int32_t j = i + 1 < s.frames ? i + 1 : i;
  auto at = [&](int32_t frame) {
    const int16_t* f = s.samples + frame * s.channels;
    if (channel < 0)
      return s.channels == 2 ? (static_cast<float>(f[0]) + f[1]) * 0.5f : static_cast<float>(f[0]);
    return static_cast<float>(f[channel < s.channels ? channel : 0]);
  };
  return at(i) + (at(j) - at(i)) * t;
}

// One sound the device is given, made from a decoded file at a pitch and a pan step (-1:
// the file's own channels).
struct SoundVariant {
  const DecodedSound* decoded;
  float pitch;
  int32_t panStep;
  int32_t frames;
  int16_t* stereo;  // null when there is no memory
  AudioSound** slot;
};

void ResampleVariant(int32_t index, void* user) {
  SoundVariant& v = static_cast<SoundVariant*>(user)[index];
  v.frames = ResampledFrames(*v.decoded, v.pitch);
  v.stereo = new (std::nothrow) int16_t[static_cast<size_t>(v.frames) * 2];
  if (v.stereo) ResampleToStereo(*v.decoded, v.pitch, v.panStep, v.stereo, v.frames);
}

// Makes the device's sounds of these variants into their slots (null where there is no
// device or no memory). The resampling, the costly part, runs on a few threads at once;
// the device gets the sounds one by one, in order.
void MakeSounds(const AudioDevice* device, SoundVariant* variants, int32_t count) {
  if (!device) return;
  RunJobs(count, ResampleVariant, variants);
  for (int32_t i = 0; i < count; ++i) {
    SoundVariant& v = variants[i];
    *v.slot = v.stereo ? device->CreateSound(v.stereo, v.frames) : nullptr;
    delete[] v.stereo;
    v.stereo = nullptr;
  }
}

// Reads Sounds\<name>.wav with its log line; 1 and the sound decoded, or 0.
int32_t ReadSoundFile(Engine& e, const char* folder, const char* name, int32_t maxSeconds,
                      DecodedSound* decoded) {
  char path[kPathChars], host[kPathChars + 100], line[kPathChars + 200];
  std::snprintf(path, sizeof(path), "%s%s.wav", folder, name);
  ReadableHostPath(path, host, sizeof(host));
  struct stat info {};
  if (stat(host, &info) != 0) {
    std::snprintf(line, sizeof(line), "Sound '%s' not found, '%s' is silent", path, name);
    e.Log(line);
    return 0;
  }
  std::snprintf(line, sizeof(line), "Found '%s'", path);
  e.Log(line);
  char why[120];
  if (DecodeWavFile(host, decoded, why, sizeof(why)) &&
      int64_t{decoded->frames} > int64_t{decoded->rate} * maxSeconds) {
    std::snprintf(why, sizeof(why), "longer than %d seconds", maxSeconds);
    FreeDecodedSound(decoded);
  }
  if (!decoded->samples) {
    std::snprintf(line, sizeof(line), " Error: %s, '%s' is silent", why, name);
    e.Log(line);
    return 0;
  }
  e.Log(" Done.");
  return 1;
}

void LoadEffect(Engine& e, const char* folder, int32_t effect) {
  DecodedSound decoded;
  if (!ReadSoundFile(e, folder, kSoundEffectNames[effect], kMaxEffectSeconds, &decoded)) return;
  SoundBank& bank = e.sounds;
  SoundVariant variants[kCatchPitches * kPanSteps];
  int32_t count = 0;
  for (int32_t pan = 0; pan < kPanSteps; ++pan) {
    if (effect != kSoundBonusCatch) {
      variants[count++] = SoundVariant{&decoded, 1.0f, pan, 0, nullptr, &bank.effects[effect][pan]};
      continue;
    }
    for (int32_t kind = 0; kind < kCatchPitches; ++kind)
      variants[count++] = SoundVariant{
          &decoded, std::exp2(kCatchSemitones[kind] / 12.0f), pan, 0, nullptr, &bank.catches[kind][pan]};
  }
  MakeSounds(bank.device, variants, count);
  FreeDecodedSound(&decoded);
}
}  // namespace

int32_t ResampledFrames(const DecodedSound& sound, float pitch) {
  if (sound.frames <= 0 || sound.rate <= 0 || !(pitch > 0.0f)) return 0;
  const double step = static_cast<double>(sound.rate) * pitch / kAudioRate;
  return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(sound.frames / step)));
}

void ResampleToStereo(const DecodedSound& sound, float pitch, int32_t panStep, int16_t* out, int32_t frames) {
  const double step = static_cast<double>(sound.rate) * pitch / kAudioRate;
  float left = 1.0f, right = 1.0f;
  if (panStep >= 0) {
    const float share = static_cast<float>(std::clamp(panStep, 0, kPanSteps - 1)) / (kPanSteps - 1);
    const float angle = ((1.0f - kPanSpread) / 2.0f + kPanSpread * share) * 1.5707964f;
    left = std::cos(angle);
    right = std::sin(angle);
  }
  for (int32_t i = 0; i < frames; ++i) {
    const double place = std::min(i * step, static_cast<double>(sound.frames - 1));
    if (panStep >= 0) {
      const float v = SampleAt(sound, place, -1);
      out[i * 2] = Clip(v * left);
      out[i * 2 + 1] = Clip(v * right);
    } else {
      out[i * 2] = Clip(SampleAt(sound, place, 0));
      out[i * 2 + 1] = Clip(SampleAt(sound, place, 1));
    }
  }
}

void OpenAudio(Engine& e) {
  e.sounds.device = nullptr;
  const AudioDevice* device = Device();
  if (!device) return;
  const char* why = device->Open();
  if (why) {
    char line[400];
    std::snprintf(line, sizeof(line), "No audio device (%s), the game runs silently", why);
    e.Log(line);
    // One line for a player who started the game in a terminal.
    std::fprintf(stderr, "pellix: no sound: %s; the game runs silently\n", why);
    return;
  }
  e.sounds.device = device;
}

int32_t LoadSounds(Engine& e, const char* folder) {
  char line[kPathChars + 20];
  e.Log("Loading Sounds");
  std::snprintf(line, sizeof(line), "Loading from '%s'", folder);
  e.Log(line);
  for (int32_t effect = 0; effect < kSoundEffectCount; ++effect) LoadEffect(e, folder, effect);
  // The tracks are read (and logged) in turn, then made together.
  DecodedSound tracks[kMusicTrackCount];
  SoundVariant variants[kMusicTrackCount];
  int32_t count = 0;
  for (int32_t track = 0; track < kMusicTrackCount; ++track) {
    if (!ReadSoundFile(e, folder, kMusicTrackNames[track], kMaxSoundSeconds, &tracks[track])) continue;
    variants[count++] = SoundVariant{&tracks[track], 1.0f, -1, 0, nullptr, &e.sounds.music[track]};
  }
  MakeSounds(e.sounds.device, variants, count);
  for (DecodedSound& track : tracks) FreeDecodedSound(&track);
  e.Log("Done Loading Sounds");
  return 1;
}

void ReleaseSounds(Engine& e) {
  SoundBank& bank = e.sounds;
  if (!bank.device) return;
  bank.device->SetMusic(nullptr, 0);
  auto release = [&](AudioSound*& sound) {
    bank.device->ReleaseSound(sound);
    sound = nullptr;
  };
  for (auto& row : bank.effects) std::for_each(std::begin(row), std::end(row), release);
  for (auto& row : bank.catches) std::for_each(std::begin(row), std::end(row), release);
  std::for_each(std::begin(bank.music), std::end(bank.music), release);
  bank.device->Close();
  bank.device = nullptr;
}
