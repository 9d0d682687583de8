// The game's sounds: thirteen short effects and two looping music tracks, all synthesised
// from fixed numbers and fixed-seed noise. Effects peak at -3 dBFS, the music at -6 dBFS
// so that it stays under the effects.
#include <cmath>

#include "gen_assets.h"
#include "gen_synth.h"

namespace {
constexpr float kEffectPeakDb = -3.0f;
constexpr float kMusicPeakDb = -6.0f;

// A frequency and an FM index gliding exponentially over `seconds`.
struct Glide {
  float fromHz, toHz, seconds;
  float fromIndex, toIndex;
};
float Share(float t, const Glide& g) { return std::min(t / g.seconds, 1.0f); }
float GlideHz(float t, const void* user) {
  const Glide& g = *static_cast<const Glide*>(user);
  return g.fromHz * std::pow(g.toHz / g.fromHz, Share(t, g));
}
float GlideIndex(float t, const void* user) {
  const Glide& g = *static_cast<const Glide*>(user);
  return g.fromIndex + (g.toIndex - g.fromIndex) * Share(t, g);
}
void AddGlide(Sound* s, float start, float seconds, const Glide& g, float ratio, int32_t shape, float amp,
              float attack, float decay) {
  AddVoice(s, start, seconds, Voice{GlideHz, GlideIndex, ratio, shape, &g}, amp, attack, decay);
}

// A ball on the paddle: a soft, round knock that drops a little in pitch.
Sound Paddle() {
  Sound s = SilenceOf(0.16f);
  AddGlide(&s, 0.0f, 0.16f, Glide{330.0f, 220.0f, 0.08f, 2.0f, 0.2f}, 1.0f, 0, 1.0f, 0.002f, 0.14f);
  Lcg lcg{11};
  AddNoise(&s, &lcg, 0.0f, 0.03f, 2500.0f, 600.0f, 0.7f, 0.5f, 0.001f, 0.02f);
  return s;
}

// A ball on a wall: a dry, higher tick of wood.
Sound Wall() {
  Sound s = SilenceOf(0.09f);
  AddTone(&s, 0.0f, 0.09f, 740.0f, 2.1f, 1.2f, 0, 0.8f, 0.001f, 0.07f);
  Lcg lcg{12};
  AddNoise(&s, &lcg, 0.0f, 0.04f, 5000.0f, 1500.0f, 1.5f, 0.6f, 0.0005f, 0.03f);
  return s;
}

// A ball on a block: a glassy FM ping.
Sound Block() {
  Sound s = SilenceOf(0.3f);
  AddGlide(&s, 0.0f, 0.3f, Glide{1046.5f, 1046.5f, 0.3f, 3.0f, 0.3f}, 1.4f, 0, 0.9f, 0.002f, 0.28f);
  AddTone(&s, 0.0f, 0.2f, 2093.0f, 1.0f, 0.0f, 0, 0.25f, 0.001f, 0.12f);
  return s;
}

// A hard wall or hard block wearing: a metallic clank of inharmonic partials.
Sound Hardwall() {
  Sound s = SilenceOf(0.35f);
  const float partials[][2] = {{392.0f, 1.0f}, {603.0f, 0.7f}, {1017.0f, 0.5f}, {1523.0f, 0.35f}};
  for (const auto& p : partials) AddTone(&s, 0.0f, 0.35f, p[0], 1.41f, 0.8f, 0, p[1], 0.001f, 0.3f);
  Lcg lcg{13};
  AddNoise(&s, &lcg, 0.0f, 0.06f, 6000.0f, 2000.0f, 2.0f, 0.8f, 0.0005f, 0.05f);
  return s;
}

// A block exploding: a noise burst whose cut-off falls, over a low thump.
Sound Explosion() {
  Sound s = SilenceOf(0.65f);
  Lcg lcg{14};
  AddNoise(&s, &lcg, 0.0f, 0.65f, 5000.0f, 150.0f, 1.2f, 1.6f, 0.003f, 0.6f);
  AddGlide(&s, 0.0f, 0.4f, Glide{110.0f, 40.0f, 0.3f, 1.5f, 0.0f}, 0.5f, 0, 0.9f, 0.003f, 0.35f);
  return s;
}

// A bonus appearing: a rising bloop.
Sound BonusDrop() {
  Sound s = SilenceOf(0.22f);
  AddGlide(&s, 0.0f, 0.22f, Glide{300.0f, 900.0f, 0.18f, 1.5f, 0.5f}, 2.0f, 1, 0.8f, 0.01f, 0.2f);
  return s;
}

// A bonus caught: three quick notes up a major triad (the game pitches it by kind).
Sound BonusCatch() {
  Sound s = SilenceOf(0.32f);
  const float notes[] = {72.0f, 76.0f, 79.0f};
  for (int32_t i = 0; i < 3; ++i)
    AddTone(&s, 0.07f * static_cast<float>(i), 0.32f - 0.07f * static_cast<float>(i), NoteHz(notes[i]), 2.0f,
            0.6f, 0, 0.6f, 0.004f, 0.2f);
  return s;
}

// A ball lost: a long falling saw with a wobble, closing filter.
Sound BallLost() {
  Sound s = SilenceOf(0.8f);
  AddGlide(&s, 0.0f, 0.8f, Glide{620.0f, 110.0f, 0.75f, 0.8f, 0.1f}, 0.5f, 1, 0.9f, 0.01f, 0.9f);
  LowPass(&s, 4000.0f, 500.0f, 1.5f);
  return s;
}

// A board starting: two brassy notes, a fourth apart.
Sound BoardStart() {
  Sound s = SilenceOf(0.6f);
  AddTone(&s, 0.0f, 0.25f, NoteHz(67.0f), 1.0f, 2.0f, 1, 0.7f, 0.02f, 0.3f);
  AddTone(&s, 0.2f, 0.4f, NoteHz(72.0f), 1.0f, 2.0f, 1, 0.8f, 0.02f, 0.5f);
  return s;
}

// A board cleared: four notes up a major chord to the octave.
Sound BoardClear() {
  Sound s = SilenceOf(0.9f);
  const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};
  for (int32_t i = 0; i < 4; ++i)
    AddTone(&s, 0.1f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i), NoteHz(notes[i]), 3.0f,
            1.0f, 0, 0.55f, 0.005f, 0.5f);
  return s;
}

// A set finished: a short fanfare, C F G C with its chords.
Sound SetFinished() {
  Sound s = SilenceOf(1.8f);
  const float roots[] = {60.0f, 65.0f, 67.0f, 72.0f};
  const float starts[] = {0.0f, 0.3f, 0.6f, 0.9f};
  for (int32_t i = 0; i < 4; ++i) {
    const float length = i == 3 ? 0.9f : 0.32f;
    for (float interval : {0.0f, 4.0f, 7.0f})
      AddTone(&s, starts[i], length, NoteHz(roots[i] + interval), 1.0f, 1.6f, 1, 0.35f, 0.02f,
              i == 3 ? 0.9f : 0.35f);
  }
  return s;
}

// A button pressed: a short bright tick.
Sound Click() {
  Sound s = SilenceOf(0.04f);
  AddTone(&s, 0.0f, 0.04f, 1800.0f, 1.5f, 1.0f, 0, 0.8f, 0.0005f, 0.03f);
  return s;
}

// A key typed: a softer, shorter tap of noise.
Sound Key() {
  Sound s = SilenceOf(0.03f);
  Lcg lcg{15};
  AddNoise(&s, &lcg, 0.0f, 0.03f, 3500.0f, 2500.0f, 2.5f, 1.0f, 0.0005f, 0.02f);
  return s;
}

// The menu: a calm loop of four pads (Am F C G), three seconds each, with a slow
// arpeggio; every note ends inside the loop so it repeats without a seam.
Sound MenuMusic() {
  constexpr float kBar = 3.0f;
  Sound s = SilenceOf(4.0f * kBar);
  const float chords[4][3] = {
      {57.0f, 60.0f, 64.0f}, {53.0f, 57.0f, 60.0f}, {48.0f, 52.0f, 55.0f}, {55.0f, 59.0f, 62.0f}};
  for (int32_t bar = 0; bar < 4; ++bar) {
    const float at = kBar * static_cast<float>(bar);
    for (float note : chords[bar]) {
      AddTone(&s, at, kBar, NoteHz(note), 1.002f, 0.9f, 1, 0.22f, 0.8f, 6.0f);
      AddTone(&s, at, kBar, NoteHz(note) * 1.004f, 1.0f, 0.5f, 0, 0.12f, 0.9f, 6.0f);
    }
    for (int32_t step = 0; step < 6; ++step)
      AddTone(&s, at + 0.5f * static_cast<float>(step), 0.48f, NoteHz(chords[bar][step % 3] + 12.0f), 2.0f,
              0.4f, 0, 0.12f, 0.01f, 0.45f);
  }
  LowPass(&s, 2200.0f, 2200.0f, 0.8f);
  return s;
}

// Play: a driving eight-second loop at 120 beats a minute, bass, hats and a lead.
Sound PlayMusic() {
  constexpr float kBeat = 0.5f;
  Sound s = SilenceOf(16.0f * kBeat);
  const float bass[] = {45.0f, 45.0f, 52.0f, 45.0f, 41.0f, 41.0f, 48.0f, 41.0f,
                        43.0f, 43.0f, 50.0f, 43.0f, 40.0f, 40.0f, 47.0f, 44.0f};
  const float lead[] = {69.0f, 72.0f, 76.0f, 72.0f, 65.0f, 69.0f, 72.0f, 69.0f,
                        67.0f, 71.0f, 74.0f, 71.0f, 64.0f, 68.0f, 71.0f, 76.0f};
  Lcg lcg{16};
  for (int32_t beat = 0; beat < 16; ++beat) {
    const float at = kBeat * static_cast<float>(beat);
    AddTone(&s, at, kBeat * 0.9f, NoteHz(bass[beat]), 1.0f, 1.5f, 1, 0.5f, 0.005f, 0.45f);
    AddNoise(&s, &lcg, at + kBeat / 2.0f, 0.06f, 9000.0f, 7000.0f, 1.0f, 0.25f, 0.001f, 0.05f);
    if (beat % 4 == 0)
      AddGlide(&s, at, 0.2f, Glide{150.0f, 50.0f, 0.12f, 0.0f, 0.0f}, 1.0f, 0, 0.6f, 0.002f, 0.18f);
    AddTone(&s, at, kBeat * 0.45f, NoteHz(lead[beat]), 2.0f, 0.8f, 0, 0.22f, 0.005f, 0.22f);
    AddTone(&s, at + kBeat / 2.0f, kBeat * 0.45f, NoteHz(lead[(beat + 2) % 16]), 2.0f, 0.8f, 0, 0.15f, 0.005f,
            0.2f);
  }
  return s;
}

struct Made {
  const char* name;
  Sound (*make)();
  float peakDb;
};
const Made kSounds[] = {
    {"paddle", Paddle, kEffectPeakDb},
    {"wall", Wall, kEffectPeakDb},
    {"block", Block, kEffectPeakDb},
    {"hardwall", Hardwall, kEffectPeakDb},
    {"explosion", Explosion, kEffectPeakDb},
    {"bonus_drop", BonusDrop, kEffectPeakDb},
    {"bonus_catch", BonusCatch, kEffectPeakDb},
    {"ball_lost", BallLost, kEffectPeakDb},
    {"board_start", BoardStart, kEffectPeakDb},
    {"board_clear", BoardClear, kEffectPeakDb},
    {"set_finished", SetFinished, kEffectPeakDb},
    {"click", Click, kEffectPeakDb},
    {"key", Key, kEffectPeakDb},
    {"music_menu", MenuMusic, kMusicPeakDb},
    {"music_play", PlayMusic, kMusicPeakDb},
};
}  // namespace

int32_t WriteSounds(const std::string& soundsDir) {
  int32_t failures = 0;
  for (const Made& m : kSounds) {
    Sound s = m.make();
    NormalizePeak(&s, m.peakDb);
    failures += SaveSound(s, soundsDir, m.name);
  }
  return failures;
}
