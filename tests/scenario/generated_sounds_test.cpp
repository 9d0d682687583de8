// The shipped sounds are the generator's: a fresh run writes the same bytes (so the
// generator is deterministic and the committed files are up to date), it reports each
// file's length, peak and loudness, and every sound is one the game can read, with its
// peak below -1 dBFS, effects short and the music long enough to loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "../unit/test_support.h"
#include "content/sounds.h"
#include "platform/wav_reader.h"

#ifdef PELLIX_GEN_ASSETS
namespace {
std::string OutputOf(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  return text;
}

std::string ShippedSound(const std::string& name) {
  return std::string(PELLIX_SOURCE_DIR) + "/assets/Sounds/" + name + ".wav";
}

TEST(GeneratedSounds, AFreshRunWritesTheShippedBytesAndReportsEachSound) {
  const std::string dir = MakeTempFolder("generated-sounds");
  const std::string report = OutputOf(std::string(PELLIX_GEN_ASSETS) + " " + dir);
  std::map<std::string, std::string> names;  // every sound the game loads
  for (const char* name : kSoundEffectNames) names[name] = "effect";
  for (const char* name : kMusicTrackNames) names[name] = "music";
  for (const auto& [name, kind] : names) {
    const std::string made = ReadFile(dir + "/Sounds/" + name + ".wav");
    ASSERT_FALSE(made.empty()) << name << "\n" << report;
    EXPECT_TRUE(made == ReadFile(ShippedSound(name)))
        << name << ": the generator writes other bytes than assets/Sounds holds; regenerate the assets";
    const size_t line = report.find("/Sounds/" + name + ".wav ");
    ASSERT_NE(line, std::string::npos) << name << "\n" << report;
    float seconds = 0.0f, peak = 0.0f, loudness = 0.0f;
    ASSERT_EQ(std::sscanf(report.c_str() + report.find(' ', line) + 1, "%f s, peak %f dBFS, loudness %f",
                          &seconds, &peak, &loudness),
              3)
        << report.substr(line, 100);
    EXPECT_LT(peak, -1.0f) << name;
    EXPECT_LT(loudness, peak) << name;
    EXPECT_GT(loudness, -40.0f) << name;
  }
}

TEST(GeneratedSounds, EveryShippedSoundIsReadableQuietEnoughAndOfItsLength) {
  std::map<std::string, std::string> bytesSeen;
  auto check = [&](const char* name, float minSeconds, float maxSeconds) {
    DecodedSound s;
    char why[80] = "";
    ASSERT_EQ(DecodeWavFile(ShippedSound(name).c_str(), &s, why, sizeof(why)), 1) << name << ": " << why;
    int32_t peak = 0;
    for (int32_t i = 0; i < s.frames * s.channels; ++i)
      peak = std::max(peak, std::abs(static_cast<int32_t>(s.samples[i])));
    const float seconds = static_cast<float>(s.frames) / static_cast<float>(s.rate);
    EXPECT_LT(20.0f * std::log10(peak / 32768.0f), -1.0f) << name;
    EXPECT_GT(peak, 0) << name;
    EXPECT_GE(seconds, minSeconds) << name;
    EXPECT_LE(seconds, maxSeconds) << name;
    FreeDecodedSound(&s);
    // Each effect is its own sound.
    const std::string bytes = ReadFile(ShippedSound(name));
    EXPECT_EQ(bytesSeen.count(bytes), 0u) << name << " is the same file as " << bytesSeen[bytes];
    bytesSeen[bytes] = name;
  };
  for (const char* name : kSoundEffectNames) check(name, 0.02f, 2.0f);
  for (const char* name : kMusicTrackNames) check(name, 8.0f, 30.0f);
}
}  // namespace
#endif
