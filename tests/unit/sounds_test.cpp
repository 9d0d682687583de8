// The game's sounds: loading from Sounds\ (shipped files, missing and broken ones, no
// audio device), the pan steps and resampling, the caps of one frame, the music by game
// mode, and which game events are heard as which effect.
#include "content/sounds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sound_loading.h"
#include "game/balls.h"
#include "game/bonuses.h"
#include "game/game_messages.h"
#include "game/play_frame.h"
#include "game_fixture.h"
#include "platform/wav_reader.h"
#include "test_support.h"

namespace {
NullAudioControl& Device() { return *NullAudioDeviceControl(); }

// A folder with a copy of the shipped sounds, the current folder for the test's life.
struct SoundFolder {
  // The folder is made before the next member enters it, since members are initialised in the
  // order they are declared; swapping the two would hand over an unset path.
  std::string dir = MakeTempFolder("sounds");
  ScopedFolder in{dir};
  SoundFolder() {
    // The target folder already exists, so cp puts the copy inside it as Sounds, which is the
    // relative name the loader is given.
    const std::string copy = "cp -r " + ShippedContent() + "/Sounds " + dir;
    EXPECT_EQ(std::system(copy.c_str()), 0);
  }
};

void OpenAndLoad() {
  StartGameLog();
  OpenAudio(TheEngine());
  LoadSounds(TheEngine(), "Sounds\\");
}

// Counts requests, not starts: an effect that is capped, muted or has no sound loaded still adds
// one here. What was really played is read from Device().effectsStarted.
int32_t Asked(SoundEffect s) { return TheEngine().sounds.asked[s]; }

// A WAV file of 8-bit mono silence.
std::string SilentWav(int32_t rate, int32_t frames) {
  // Writes numbers low byte first, as RIFF wants them whatever the host's byte order.
  std::string b = "RIFF";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus one byte per frame.
  put(36 + frames, 4);
  b += "WAVEfmt ";
  // Five 32-bit words fill the format chunk, two of them packing a pair of 16-bit fields: length
  // 16, PCM with one channel, the rate, the bytes per second (equal to the rate at one byte a
  // frame), then block size 1 with 8 bits.
  for (uint32_t v :
       {16u, 1u | (1u << 16), static_cast<uint32_t>(rate), static_cast<uint32_t>(rate), 1u | (8u << 16)})
    put(v, 4);
  b += "data";
  put(frames, 4);
  // Samples of 8 bits are unsigned in a WAV file, so silence is the middle value 0x80 and not
  // zero.
  return b + std::string(static_cast<size_t>(frames), '\x80');
}

struct SoundLoading : ::testing::Test {
  void SetUp() override { StartCleanEngine(); }
  // The device's control outlives a test, so a failure asked for in one test has to be switched
  // off here or the next would open no device.
  void TearDown() override {
    ReleaseSounds(TheEngine());
    Device().openFails = 0;
  }
};

TEST_F(SoundLoading, EveryShippedSoundIsMadeAtEachPanAndPitch) {
  SoundFolder folder;
  OpenAndLoad();
  const SoundBank& bank = TheEngine().sounds;
  // The bonus catch has no sound in the effects table; its sounds lie in the catches table, by
  // pitch and pan.
  for (int32_t s = 0; s < kSoundEffectCount; ++s)
    for (int32_t pan = 0; pan < kPanSteps; ++pan)
      EXPECT_EQ(bank.effects[s][pan] != nullptr, s != kSoundBonusCatch) << kSoundEffectNames[s] << " " << pan;
  for (const auto& row : bank.catches)
    for (AudioSound* sound : row) EXPECT_NE(sound, nullptr);
  for (AudioSound* track : bank.music) EXPECT_NE(track, nullptr);
  // Twelve effects at each pan, the catch at each pitch and pan, and the music once per track, as
  // it is not panned. The 12 leaves out the bonus catch and has to grow with a new effect.
  EXPECT_EQ(Device().soundsMade, 12 * kPanSteps + kCatchPitches * kPanSteps + kMusicTrackCount);
  // A higher kind catches higher: the same sound in fewer frames.
  EXPECT_GT(NullAudioSoundFrames(bank.catches[1][0]), NullAudioSoundFrames(bank.catches[7][0]));
  const std::string log = ReadFile(folder.dir + "/Log.txt");
  EXPECT_NE(log.find("\nLoading Sounds\nLoading from 'Sounds\\'\nFound 'Sounds\\paddle.wav' Done.\n"
                     "Found 'Sounds\\wall.wav' Done.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Found 'Sounds\\music_play.wav' Done.\nDone Loading Sounds"), std::string::npos) << log;

  // Made on several threads at once, each sound is its file resampled on its own.
  struct Made {
    const char* file;
    const AudioSound* sound;
    float pitch;
    int32_t pan;
  };
  // The rows cover both ends of the pan range, a pitched catch and a music track. Catch row 7 is
  // 12 semitones up, a factor of 2, so it has half the frames; pan -1 keeps the track's own
  // channels.
  const Made made[] = {{"paddle", bank.effects[kSoundPaddle][0], 1.0f, 0},
                       {"paddle", bank.effects[kSoundPaddle][kPanSteps - 1], 1.0f, kPanSteps - 1},
                       {"bonus_catch", bank.catches[7][2], std::exp2(12 / 12.0f), 2},
                       {"music_play", bank.music[kMusicPlay], 1.0f, -1}};
  for (const Made& m : made) {
    DecodedSound decoded;
    char why[120];
    ASSERT_EQ(DecodeWavFile((folder.dir + "/Sounds/" + m.file + ".wav").c_str(), &decoded, why, sizeof why),
              1);
    const int32_t frames = ResampledFrames(decoded, m.pitch);
    // Two samples a frame, left then right.
    std::vector<int16_t> alone(static_cast<size_t>(frames) * 2);
    ResampleToStereo(decoded, m.pitch, m.pan, alone.data(), frames);
    ASSERT_EQ(NullAudioSoundFrames(m.sound), frames) << m.file;
    // Differences are counted and checked once, so a wrong sound gives one failure and not one for
    // each frame.
    int32_t differing = 0;
    for (int32_t f = 0; f < frames; ++f) {
      int16_t left, right;
      NullAudioSoundFrame(m.sound, f, &left, &right);
      differing += left != alone[f * 2] || right != alone[f * 2 + 1];
    }
    EXPECT_EQ(differing, 0) << m.file;
    FreeDecodedSound(&decoded);
  }

  // soundsMade counts the sounds still alive, so it must fall back to 0. TearDown releases once
  // more, so a second release has to do no harm.
  ReleaseSounds(TheEngine());
  EXPECT_EQ(Device().soundsMade, 0);
}

TEST_F(SoundLoading, AMissingOrBrokenFileIsLoggedAndItsEffectIsSilent) {
  SoundFolder folder;
  // A format chunk that claims more bytes than the file has.
  WriteFile(folder.dir + "/Sounds/paddle.wav", std::string("RIFF\x10\0\0\0WAVEfmt \x40\0\0\0", 20));
  std::remove((folder.dir + "/Sounds/wall.wav").c_str());
  std::remove((folder.dir + "/Sounds/music_menu.wav").c_str());
  // The file has to go first, as mkdir fails on a name already taken.
  std::remove((folder.dir + "/Sounds/block.wav").c_str());
  mkdir((folder.dir + "/Sounds/block.wav").c_str(), 0755);
  WriteFile(folder.dir + "/Sounds/explosion.wav", SilentWav(8000, 8000 * 5 + 1));  // one sample too long
  // 40000 frames at 8000 a second are exactly 5 seconds, which is still allowed; the 40001 of the
  // explosion are not.
  WriteFile(folder.dir + "/Sounds/click.wav", SilentWav(8000, 8000 * 5));
  OpenAndLoad();
  const std::string log = ReadFile(folder.dir + "/Log.txt");
  for (const char* line :
       {"Found 'Sounds\\paddle.wav' Error: chunk runs past the end of the file, 'paddle' is silent\n",
        "Sound 'Sounds\\wall.wav' not found, 'wall' is silent\n",
        "Found 'Sounds\\block.wav' Error: not a regular file, 'block' is silent\n",
        "Sound 'Sounds\\music_menu.wav' not found, 'music_menu' is silent\n",
        "Found 'Sounds\\explosion.wav' Error: longer than 5 seconds, 'explosion' is silent\n",
        "Found 'Sounds\\click.wav' Done.\n", "Found 'Sounds\\hardwall.wav' Done.\n", "Done Loading Sounds"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;

  Engine& e = TheEngine();
  for (SoundEffect s : {kSoundPaddle, kSoundWall, kSoundBlock, kSoundExplosion})
    for (AudioSound* sound : e.sounds.effects[s]) EXPECT_EQ(sound, nullptr) << kSoundEffectNames[s];
  EXPECT_EQ(e.sounds.music[kMusicMenu], nullptr);
  // The silent effects are still counted; the others play.
  PlaySound(e, kSoundPaddle, 10.0f);
  EXPECT_EQ(Asked(kSoundPaddle), 1);
  EXPECT_EQ(Device().effectsStarted, 0);
  PlaySound(e, kSoundHardwall, 10.0f);
  EXPECT_EQ(Device().effectsStarted, 1);
  // Mode 0 asks for the menu track, whose file was removed above, so no music may start.
  e.gamemode = 0;
  UpdateMusic(e);
  EXPECT_EQ(Device().music, nullptr);
}

TEST_F(SoundLoading, WithoutAnAudioDeviceOneLineIsLoggedAndTheFilesAreStillRead) {
  SoundFolder folder;
  // Must be set before OpenAndLoad, which is where the device is opened.
  Device().openFails = 1;
  OpenAndLoad();
  Engine& e = TheEngine();
  EXPECT_EQ(e.sounds.device, nullptr);
  EXPECT_EQ(Device().soundsMade, 0);
  const std::string log = ReadFile(folder.dir + "/Log.txt");
  // The second search starts just past the first hit, so it finds something only if the line was
  // logged twice.
  size_t first = log.find("No audio device");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("No audio device", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("No audio device (the null audio device was told to fail), the game runs silently\n"
                     "Loading Sounds\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Found 'Sounds\\key.wav' Done.\n"), std::string::npos) << log;
  PlaySound(e, kSoundKey, 3.0f);
  UpdateMusic(e);
  EXPECT_EQ(Asked(kSoundKey), 1);
  EXPECT_EQ(Device().effectsStarted, 0);
}

TEST(Sounds, ThePanStepFollowsTheBoardX) {
  // Positions off the board are held to the end steps, and NaN gives 0, so the result can be used
  // as an index without a check. The first change of step lies between 6.0 and 6.2.
  const struct {
    float x;
    int32_t step;
  } cases[] = {{-5.0f, 0}, {0.0f, 0},  {6.0f, 0},   {6.2f, 1}, {24.5f, 2},
               {36.0f, 3}, {49.0f, 4}, {300.0f, 4}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(PanStepOf(c.x), c.step) << c.x;
}

TEST(Sounds, ResamplingPlacesTheMonoMixAtConstantPower) {
  int16_t stereo[8] = {10000, 2000, 10000, 2000, 10000, 2000, 10000, 2000};
  const DecodedSound source{22050, 2, 4, stereo};
  // Four frames at 22050 become eight, so the output runs at twice this source's rate; pitch 2
  // halves that to four.
  ASSERT_EQ(ResampledFrames(source, 1.0f), 8);
  EXPECT_EQ(ResampledFrames(source, 2.0f), 4);
  int16_t out[16];
  // Starts above any 16-bit sample, so the first pan passes; after that the left side must fall at
  // each step.
  float previousLeft = 1e9f;
  for (int32_t pan = 0; pan < kPanSteps; ++pan) {
    ResampleToStereo(source, 1.0f, pan, out, 8);
    const float l = out[6], r = out[7];
    EXPECT_NEAR(std::sqrt(l * l + r * r), 6000.0f, 2.0f) << pan;  // the mix of 10000 and 2000
    EXPECT_LT(l, previousLeft) << pan;
    previousLeft = l;
  }
  ResampleToStereo(source, 1.0f, 0, out, 8);
  EXPECT_GT(out[0], 3 * out[1]);
  ResampleToStereo(source, 1.0f, kPanSteps / 2, out, 8);
  EXPECT_EQ(out[0], out[1]);
  // Its own channels, interpolated between frames.
  ResampleToStereo(source, 1.0f, -1, out, 8);
  EXPECT_EQ(out[2], 10000);
  EXPECT_EQ(out[3], 2000);
  // Three output frames over two source frames land at 0, one half and 1, giving 0, 500 and 1000,
  // the same on both sides as the source is mono.
  int16_t ramp[2] = {0, 1000};
  ResampleToStereo(DecodedSound{22050, 1, 2, ramp}, 1.0f, -1, out, 3);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[3], 500);
  EXPECT_EQ(out[4], 1000);
}

TEST_F(SoundLoading, OneFrameStartsAnEffectTwiceAndNoMoreThanTheVoices) {
  SoundFolder folder;
  OpenAndLoad();
  Engine& e = TheEngine();
  // The caps are kept per frame number, so the asks up to the next change of it share one
  // allowance.
  e.frameCount64 = 5;
  for (int32_t i = 0; i < 40; ++i) PlaySound(e, kSoundExplosion, static_cast<float>(i));
  EXPECT_EQ(Asked(kSoundExplosion), 40);
  EXPECT_EQ(Device().effectsStarted, kMaxStartsPerEffect);
  // Only the asks at x 0 and 1 got through. The last one, at x 39, would have had another pan
  // step.
  EXPECT_EQ(Device().lastEffect, e.sounds.effects[kSoundExplosion][PanStepOf(1.0f)]);
  EXPECT_EQ(Device().lastVolume, kDefaultSoundVolume * kAudioVolumeMax / 100);
  // One ask for each effect takes the frame to its total cap; the explosion is already at its own.
  for (int32_t s = 0; s < kSoundEffectCount; ++s) PlaySound(e, static_cast<SoundEffect>(s), 40.0f);
  EXPECT_EQ(Device().effectsStarted, kMaxEffectVoices);
  // The next frame starts afresh; SoundVolume 0 mutes, and the effect is still counted.
  e.frameCount64 = 6;
  PlayBonusCatch(e, 6, 49.0f);
  EXPECT_EQ(Device().lastEffect, e.sounds.catches[6][kPanSteps - 1]);
  e.soundVolume = 0;
  PlaySound(e, kSoundWall, 0.0f);
  // Only the catch was added in this frame, as the wall was muted.
  EXPECT_EQ(Device().effectsStarted, kMaxEffectVoices + 1);
  EXPECT_EQ(Asked(kSoundWall), 2);
}

TEST_F(SoundLoading, TheMusicFollowsTheGameModeAndIsDuckedWhilePaused) {
  SoundFolder folder;
  OpenAndLoad();
  Engine& e = TheEngine();
  // Volume is a percentage of 128, cut to a whole number: 60 gives 76.8, so 76. The pause lowers
  // it in mode 1 only, as mode 3 stays at 76 when paused. Music volume 0 stops the track instead
  // of playing it at zero.
  const struct {
    int32_t gamemode, paused, musicVolume;
    int32_t track;  // -1: silence
    int32_t volume;
  } cases[] = {
      {0, 0, 60, kMusicMenu, 76},   {1, 0, 60, kMusicPlay, 76}, {1, 1, 60, kMusicPlay, 26},
      {2, 0, 100, kMusicMenu, 128}, {3, 1, 60, kMusicMenu, 76}, {1, 0, 0, -1, 0},
  };
  for (const auto& c : cases) {
    e.gamemode = c.gamemode;
    e.paused = static_cast<uint8_t>(c.paused);
    e.musicVolume = c.musicVolume;
    UpdateMusic(e);
    EXPECT_EQ(Device().music, c.track < 0 ? nullptr : e.sounds.music[c.track]) << c.gamemode << c.paused;
    EXPECT_EQ(Device().musicVolume, c.volume) << c.gamemode << c.paused;
  }
}

// Which hit is heard as what: the ball at (10.2, 10.2) moving +x meets the cell (11, 10).
class GameSounds : public GameFixture {
 protected:
  void TearDown() override { ReleaseSounds(e); }
};

TEST_F(GameSounds, EachHitOfABallIsHeardAsItsEffect) {
  // Equal values in the last two columns mean that one effect is expected; the Dest block is heard
  // as two.
  const struct {
    const char* name;
    const char* act;
    int32_t cellType;
    SoundEffect heard;
    SoundEffect alsoHeard;
  } cases[] = {
      {"Wall", "Standalone;", CellStandalone, kSoundWall, kSoundWall},
      {"Block", "Dest;NFNL;", CellDest, kSoundBlock, kSoundExplosion},
      {"Paddle", "Paddle;", CellPaddle, kSoundPaddle, kSoundPaddle},
      {"HWall", "HWall;Standalone;", CellHWall, kSoundHardwall, kSoundHardwall},
      {"HBlock", "HBlock;NFNL;Standalone;", CellHBlock, kSoundHardwall, kSoundHardwall},
  };
  for (const auto& c : cases) {
    for (const char* ball : {"Ball;", "Iball;"}) {
      // Runs the fixture's set-up again, so that each pair of piece and ball gets a fresh board.
      SetUp();
      int32_t piece = Place(c.name, c.act, 11.0f, 10.0f);
      int32_t b = Place(ball[0] == 'I' ? "IBall" : "Ball", ball, 10.2f, 10.2f);
      Start();
      SlotOf(b).vx = 0.6f;
      SlotOf(b).vz = 0.8f;
      Cell(11, 10) = GridCell{c.cellType, piece};
      // Taken after Start, which itself asks for the board start sound. The sum over all effects
      // then shows that nothing else was heard.
      int32_t before[kSoundEffectCount];
      for (int32_t s = 0; s < kSoundEffectCount; ++s) before[s] = Asked(static_cast<SoundEffect>(s));
      if (ball[0] == 'I')
        IballStep(e, b, SlotOf(b));
      else
        BallStep(e, b, SlotOf(b));
      int32_t heard = 0;
      for (int32_t s = 0; s < kSoundEffectCount; ++s) heard += Asked(static_cast<SoundEffect>(s)) - before[s];
      EXPECT_EQ(Asked(c.heard) - before[c.heard], 1) << c.name << " " << ball;
      EXPECT_EQ(Asked(c.alsoHeard) - before[c.alsoHeard], 1) << c.name << " " << ball;
      EXPECT_EQ(heard, c.heard == c.alsoHeard ? 1 : 2) << c.name << " " << ball;
    }
  }
}

TEST_F(GameSounds, AKillerAndAnOpenCellAreNotHeard) {
  for (int32_t type : {static_cast<int32_t>(CellKiller), static_cast<int32_t>(CellEmpty)}) {
    SetUp();
    int32_t killer = Place("Killer", "Killer;", 11.0f, 10.0f);
    int32_t b = Place("Ball", "Ball;", 10.2f, 10.2f);
    Start();
    SlotOf(b).vx = 0.6f;
    SlotOf(b).vz = 0.8f;
    Cell(11, 10) = GridCell{type, killer};
    BallStep(e, b, SlotOf(b));
    // The board start effect is not in this list, since Start asks for it.
    for (SoundEffect s : {kSoundWall, kSoundPaddle, kSoundBlock, kSoundHardwall, kSoundBallLost})
      EXPECT_EQ(Asked(s), 0) << type << " " << kSoundEffectNames[s];
  }
}

TEST_F(GameSounds, TheBoardsEventsAreHeard) {
  Place("Ball", "Ball;", 10.2f, 10.2f);
  Start();
  EXPECT_EQ(Asked(kSoundBoardStart), 1);
  // No block left: the board is cleared; no ball left: a ball is lost, but not once the
  // game is over.
  e.blockCount = 0;
  e.ballCount = 0;
  e.lives = 2;
  // With lives left, one pass reports both the cleared board and the lost ball.
  RunEndOfPassTests(e);
  EXPECT_EQ(Asked(kSoundBoardClear), 1);
  EXPECT_EQ(Asked(kSoundBallLost), 1);
  // Blocks are back, so nothing is cleared. There is still no ball, but the negative lives mean
  // the game is over and the count stays at 1.
  e.blockCount = 3;
  e.lives = -1;
  RunEndOfPassTests(e);
  EXPECT_EQ(Asked(kSoundBallLost), 1);
  // Past the last board the set is finished.
  e.inBoard = 1;
  StartBoard(e);
  EXPECT_EQ(Asked(kSoundSetFinished), 1);
  EXPECT_EQ(Asked(kSoundBoardStart), 1);
}
}  // namespace
