// Playing the game's sounds: counting each request, choosing the pan step, and the caps
// that keep many effects in one frame (40 blocks exploding at once) from piling up.
#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/engine.h"

const char* const kSoundEffectNames[kSoundEffectCount] = {
    "paddle",    "wall",        "block",       "hardwall",     "explosion", "bonus_drop", "bonus_catch",
    "ball_lost", "board_start", "board_clear", "set_finished", "click",     "key"};
const char* const kMusicTrackNames[kMusicTrackCount] = {"music_menu", "music_play"};

namespace {
constexpr float kBoardRight = kGridLastCentre;
constexpr float kGuiWidth = 800.0f;

int32_t VolumeOf(int32_t percent, float share) {
  const int32_t p = std::clamp(percent, 0, 100);
  return static_cast<int32_t>(static_cast<float>(p * kAudioVolumeMax) / 100.0f * share);
}

// The frame's starts so far; a new frame starts from none.
void BeginFrameCounts(Engine& e) {
  SoundBank& bank = e.sounds;
  if (bank.startsFrame == e.frameCount64) return;
  bank.startsFrame = e.frameCount64;
  bank.startsInFrame = 0;
  for (int32_t& n : bank.startsOfEffect) n = 0;
}

void Start(Engine& e, SoundEffect effect, AudioSound* sound) {
  SoundBank& bank = e.sounds;
  if (bank.asked[effect] < INT32_MAX) bank.asked[effect] += 1;  // a count that cannot wrap
  BeginFrameCounts(e);
  if (!bank.device || !sound) return;
  const int32_t volume = VolumeOf(e.soundVolume, 1.0f);
  if (volume == 0) return;
  if (bank.startsOfEffect[effect] >= kMaxStartsPerEffect || bank.startsInFrame >= kMaxEffectVoices) return;
  if (!bank.device->PlayEffect(sound, volume)) return;
  bank.startsOfEffect[effect] += 1;
  bank.startsInFrame += 1;
}
}  // namespace

int32_t PanStepOf(float boardX) {
  if (!(boardX > 0.0f)) return 0;  // also a value that is not a number
  if (boardX >= kBoardRight) return kPanSteps - 1;
  return static_cast<int32_t>(std::lround(boardX / kBoardRight * static_cast<float>(kPanSteps - 1)));
}

void PlaySound(Engine& e, SoundEffect effect, float boardX) {
  if (effect < 0 || effect >= kSoundEffectCount) return;
  if (effect == kSoundBonusCatch) {
    PlayBonusCatch(e, 0, boardX);
    return;
  }
  Start(e, effect, e.sounds.effects[effect][PanStepOf(boardX)]);
}

void PlayBonusCatch(Engine& e, int32_t kind, float boardX) {
  const int32_t pitch = kind >= 0 && kind < kCatchPitches ? kind : 0;
  Start(e, kSoundBonusCatch, e.sounds.catches[pitch][PanStepOf(boardX)]);
}

void PlayGuiSound(Engine& e, SoundEffect effect) {
  PlaySound(e, effect, static_cast<float>(e.guiMouse.x) / kGuiWidth * kBoardRight);
}

void UpdateMusic(Engine& e) {
  const SoundBank& bank = e.sounds;
  if (!bank.device) return;
  const bool playing = e.gamemode == 1;
  AudioSound* track = bank.music[playing ? kMusicPlay : kMusicMenu];
  const int32_t volume = VolumeOf(e.musicVolume, playing && e.paused ? kPausedMusicShare : 1.0f);
  bank.device->SetMusic(volume > 0 ? track : nullptr, volume);
}
