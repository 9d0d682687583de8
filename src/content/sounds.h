// The game's sounds: the effects it plays by name on game events, and the music tracks.
// The bank is filled at start-up from Sounds\ (sound_loading.cpp) and released at
// shut-down; every effect the game asks for is counted, heard or not (the counts are
// the run's record for --state), so the headless run counts exactly what a window plays.
#pragma once
#include <cstdint>

#include "content/world.h"
#include "platform/audio.h"

enum SoundEffect : int32_t {
  kSoundPaddle,
  kSoundWall,
  kSoundBlock,
  kSoundHardwall,
  kSoundExplosion,
  kSoundBonusDrop,
  kSoundBonusCatch,
  kSoundBallLost,
  kSoundBoardStart,
  kSoundBoardClear,
  kSoundSetFinished,
  kSoundClick,
  kSoundKey,
  kSoundEffectCount
};
// The names of the effects, which are also their files' names (Sounds\<name>.wav).
extern const char* const kSoundEffectNames[kSoundEffectCount];

enum MusicTrack : int32_t { kMusicMenu, kMusicPlay, kMusicTrackCount };
extern const char* const kMusicTrackNames[kMusicTrackCount];

constexpr int32_t kPanSteps = 5;            // each effect is made at five places, left to right
constexpr int32_t kCatchPitches = 8;        // bonus_catch at one pitch for each bonus kind 0 .. 7
constexpr int32_t kMaxStartsPerEffect = 2;  // one effect starts at most twice in a frame
constexpr float kPausedMusicShare = 0.35f;  // the music is ducked to this while paused
constexpr int32_t kDefaultSoundVolume = 80;
constexpr int32_t kDefaultMusicVolume = 60;
constexpr float kBoardCentreX = kGridMiddle;  // where events of the whole board are heard

// Filled at start-up, cleared (after release) at shut-down; the counts from the first
// frame on.
struct SoundBank {
  const AudioDevice* device;                          // null: no audio device, the game is silent
  AudioSound* effects[kSoundEffectCount][kPanSteps];  // bonus_catch lives in catches
  AudioSound* catches[kCatchPitches][kPanSteps];
  AudioSound* music[kMusicTrackCount];
  int32_t asked[kSoundEffectCount];  // every request of the run
  uint64_t startsFrame;              // the game frame the two counts below belong to
  int32_t startsOfEffect[kSoundEffectCount];
  int32_t startsInFrame;
};

struct Engine;

// The place on the board (its x, 0 to 49) as one of the pan steps, left to right.
int32_t PanStepOf(float boardX);
// Counts the effect and starts it at the board's x, unless the frame has already started
// it twice or started as many effects as there are voices.
void PlaySound(Engine& e, SoundEffect effect, float boardX);
// bonus_catch at the pitch of the bonus kind.
void PlayBonusCatch(Engine& e, int32_t kind, float boardX);
// A sound of the GUI: placed by the pointer's x on the 800 units of the screen.
void PlayGuiSound(Engine& e, SoundEffect effect);
// Once a game frame: the menu track outside play, the play track in play, ducked while
// paused, at MusicVolume.
void UpdateMusic(Engine& e);
