// The SDL2_mixer audio device. Voice 0 is kept for the music; effects take the first idle
// voice of the others. Sounds come as 16-bit stereo at kAudioRate and are converted once
// to whatever the device opened with, then played straight from that copy.
//
// Opening the device can take a tenth of a second and more (a sound server that is slow to
// answer, or none, which the drivers each try in turn). The backend starts opening it on a
// thread of its own as soon as SDL is up (StartOpeningAudio), so it opens while the window,
// the fonts and the pictures are made; the game's Open then only takes the answer, at the
// same place of its start-up as before. Nothing else of SDL's audio is touched meanwhile.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/sdl_gl/audio_sdl.h"

namespace {
// The device's sounds; AudioSound is only their handle.
struct MixerSound {
  Mix_Chunk* chunk;
  Uint8* samples;  // the chunk plays from these; freed after the chunk
};
MixerSound* Of(AudioSound* sound) { return reinterpret_cast<MixerSound*>(sound); }

constexpr int kMusicVoice = 0;
constexpr int kChunkBytes = 1024;

char s_why[256];
bool s_open = false;
int s_rate = 0, s_channels = 0;
Uint16 s_format = 0;
const AudioSound* s_music = nullptr;
// The opening started ahead, and whether the game has taken its answer yet.
std::thread s_opening;
const char* s_openingAnswer = nullptr;
bool s_answerWaiting = false;

const char* Failed(const char* what) {
  std::snprintf(s_why, sizeof(s_why), "%s: %s", what, SDL_GetError());
  return s_why;
}

// ALSA writes every step of a failed opening to standard error (eight lines where there
// is no sound card) before SDL gets the failure; the game's own line in the log and on
// standard error says it. SDL loads the library by the same name, so the handler set here
// is the one its calls see: the library stays loaded for that.
extern "C" void DropAlsaText(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(DropAlsaText);
}

const char* OpenNow() {
  if (s_open) return nullptr;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed("no audio driver");
  if (Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, 2, kChunkBytes) != 0) {
    const char* why = Failed("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  Mix_QuerySpec(&s_rate, &s_format, &s_channels);
  Mix_AllocateChannels(kMaxEffectVoices + 1);
  Mix_ReserveChannels(1);
  s_music = nullptr;
  s_open = true;
  return nullptr;
}

// The answer of the opening started ahead, once it is there; else the device opened now.
const char* Open() {
  if (s_opening.joinable()) s_opening.join();
  if (!s_answerWaiting) return OpenNow();
  s_answerWaiting = false;
  return s_openingAnswer;
}

void Close() {
  if (s_opening.joinable()) s_opening.join();
  s_answerWaiting = false;
  if (!s_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_music = nullptr;
  s_open = false;
}

AudioSound* CreateSound(const int16_t* stereo, int32_t frames) {
  if (!s_open || !stereo || frames <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, kAudioRate, s_format, static_cast<Uint8>(s_channels), s_rate) <
      0)
    return nullptr;
  cvt.len = frames * 4;
  Uint8* samples = new (std::nothrow) Uint8[static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)];
  if (!samples) return nullptr;
  std::memcpy(samples, stereo, static_cast<size_t>(cvt.len));
  cvt.buf = samples;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    delete[] samples;
    return nullptr;
  }
  const Uint32 bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples, bytes);
  MixerSound* sound = chunk ? new (std::nothrow) MixerSound{chunk, samples} : nullptr;
  if (!sound) {
    if (chunk) Mix_FreeChunk(chunk);
    delete[] samples;
  }
  return reinterpret_cast<AudioSound*>(sound);
}

void ReleaseSound(AudioSound* handle) {
  if (!handle) return;
  if (s_music == handle) s_music = nullptr;
  MixerSound* sound = Of(handle);
  Mix_FreeChunk(sound->chunk);  // stops every voice that plays it
  delete[] sound->samples;
  delete sound;
}

int32_t PlayEffect(AudioSound* sound, int32_t volume) {
  if (!s_open || !sound) return 0;
  for (int voice = kMusicVoice + 1; voice <= kMaxEffectVoices; ++voice) {
    if (Mix_Playing(voice)) continue;
    Mix_Volume(voice, volume);
    return Mix_PlayChannel(voice, Of(sound)->chunk, 0) == voice ? 1 : 0;
  }
  return 0;
}

void SetMusic(AudioSound* sound, int32_t volume) {
  if (!s_open) return;
  Mix_Volume(kMusicVoice, volume);
  if (sound == s_music) return;
  Mix_HaltChannel(kMusicVoice);
  s_music = sound;
  if (sound) Mix_PlayChannel(kMusicVoice, Of(sound)->chunk, -1);
}

const AudioDevice kDevice = {"SDL2_mixer", Open, Close, CreateSound, ReleaseSound, PlayEffect, SetMusic};
}  // namespace

const AudioDevice* SdlAudioDevice() { return &kDevice; }

void StartOpeningAudio() {
  if (s_open || s_opening.joinable() || s_answerWaiting) return;
  s_answerWaiting = true;
  try {
    s_opening = std::thread([] {
      s_openingAnswer = OpenNow();
      SDL_TLSCleanup();  // SDL keeps per-thread data (its error text) for threads it did not make
    });
  } catch (const std::system_error&) {
    s_answerWaiting = false;  // no thread to be had (an address-space limit): Open opens it then
  }
}

void StopOpeningAudio() {
  if (!s_opening.joinable() && !s_answerWaiting) return;
  Close();  // an answer nobody took: the device is closed again
}
