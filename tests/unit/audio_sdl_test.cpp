// The SDL2_mixer audio device on SDL's dummy driver (it plays into nothing, at the pace of
// a real card): sounds are made and played, eight effect voices at most, the music voice
// apart from them; a driver that does not exist fails to open with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl_gl/audio_sdl.h"

namespace {
struct AudioSdl : ::testing::Test {
  std::string kept;
  bool had = false;
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    had = driver != nullptr;
    kept = driver ? driver : "";
  }
  void TearDown() override {
    SdlAudioDevice()->Close();
    if (had)
      setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(AudioSdl, EffectsTakeAtMostTheEffectVoicesAndTheMusicHasItsOwn) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const AudioDevice* device = SdlAudioDevice();
  const char* why = device->Open();
  ASSERT_EQ(why, nullptr) << why;
  // Long enough that none of them ends while the test runs.
  const int32_t frames = kAudioRate * 30;
  std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2, 1000);
  AudioSound* effect = device->CreateSound(stereo.data(), frames);
  AudioSound* music = device->CreateSound(stereo.data(), frames);
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(device->CreateSound(stereo.data(), 0), nullptr);
  device->SetMusic(music, 60);
  int32_t started = 0;
  for (int32_t i = 0; i < kMaxEffectVoices + 3; ++i) started += device->PlayEffect(effect, 100);
  EXPECT_EQ(started, kMaxEffectVoices);
  // Released, a sound stops on every voice, which are free again.
  device->ReleaseSound(effect);
  AudioSound* again = device->CreateSound(stereo.data(), frames);
  started = 0;
  for (int32_t i = 0; i < kMaxEffectVoices + 1; ++i) started += device->PlayEffect(again, 100);
  EXPECT_EQ(started, kMaxEffectVoices);
  device->SetMusic(nullptr, 0);
  device->ReleaseSound(again);
  device->ReleaseSound(music);
}

TEST_F(AudioSdl, ADriverThatDoesNotExistFailsToOpenWithItsReason) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  const AudioDevice* device = SdlAudioDevice();
  const char* why = device->Open();
  ASSERT_NE(why, nullptr);
  EXPECT_NE(std::string(why).find("no audio driver"), std::string::npos) << why;
  std::vector<int16_t> stereo(200, 0);
  EXPECT_EQ(device->CreateSound(stereo.data(), 100), nullptr);
  EXPECT_EQ(device->PlayEffect(nullptr, 100), 0);
}

// The opening started ahead gives Open its answer, open or not, as opening then would.
TEST_F(AudioSdl, AnOpeningStartedAheadAnswersTheNextOpen) {
  const AudioDevice* device = SdlAudioDevice();
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  StartOpeningAudio();
  const char* why = device->Open();
  ASSERT_NE(why, nullptr);
  EXPECT_NE(std::string(why).find("no audio driver"), std::string::npos) << why;

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartOpeningAudio();
  EXPECT_EQ(device->Open(), nullptr);
  std::vector<int16_t> stereo(2000, 0);
  AudioSound* sound = device->CreateSound(stereo.data(), 1000);
  EXPECT_NE(sound, nullptr);
  device->ReleaseSound(sound);
}

// An opening that nobody took is closed again: the next Open opens afresh, under the
// driver asked for then.
TEST_F(AudioSdl, AnOpeningNobodyTookIsClosedWhenStopped) {
  const AudioDevice* device = SdlAudioDevice();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartOpeningAudio();
  StopOpeningAudio();
  std::vector<int16_t> stereo(2000, 0);
  EXPECT_EQ(device->CreateSound(stereo.data(), 1000), nullptr);  // nothing is open
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_NE(device->Open(), nullptr);
}
}  // namespace
