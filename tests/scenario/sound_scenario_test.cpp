// Sound in the real program: a small board played headless counts the effects of its
// hits, a lost ball, a button and typed keys in --state; with the SDL backend a machine
// without an audio device logs one line and plays on silently, and a broken sound file
// is logged and the game goes on.
//
// The data is the game scenario's (tests/data/game: play starts at once, the input types
// "ace" into a name box and sweeps the paddle) with the shipped sounds and one more
// panel: a button top right that the input clicks near the end of the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/test_support.h"

namespace {
constexpr int32_t kFrames = 3000;      // the seed's game loses a ball within these
constexpr int32_t kShortFrames = 600;  // the ball has met the paddle and walls by then

std::string CopySoundGame() {
  const std::string dir = MakeTempFolder("sound-scenario");
  const std::string source = PELLIX_SOURCE_DIR;
  const std::string copy =
      "cp -r " + source + "/tests/data/game/. " + dir + " && cp -r " + ShippedContent() + "/Sounds " + dir;
  EXPECT_EQ(std::system(copy.c_str()), 0);
  std::string theme = ReadFile(dir + "/Themes/Default.txt");
  const size_t runfunct = theme.find("runfunct`p0=1;,");
  EXPECT_NE(runfunct, std::string::npos);
  theme.replace(runfunct, std::string("runfunct`p0=1;,").size(),
                "pan`700,0,800,40,,,\n\tb`705,5,795,35,in_pan=in_pan;,Tick,\nrunfunct`p0=1;p4=1;,");
  WriteFile(dir + "/Themes/Default.txt", theme);
  std::string input = ReadFile(dir + "/input.txt");
  input += "2990 mouse 750 20\n2990 button 0 down\n2991 button 0 up\n";
  WriteFile(dir + "/input.txt", input);
  return dir;
}

nlohmann::json Play(const std::string& dir, const char* backend, int32_t frames = kFrames) {
  std::string out;
  EXPECT_EQ(
      RunPellixBinary(std::string(backend) + " --data " + dir + " --frames " + std::to_string(frames) +
                          " --fps 60 --seed 275 --input " + dir + "/input.txt --state " + dir + "/state.json",
                      &out),
      0)
      << out;
  return nlohmann::json::parse(ReadFile(dir + "/state.json"));
}

// Environment variables set for the life of the object, then put back as they were.
struct ScopedEnvironment {
  struct Kept {
    std::string name, value;
    bool had;
  };
  std::vector<Kept> kept;
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    kept.push_back({name, old ? old : "", old != nullptr});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
      if (k->had)
        setenv(k->name.c_str(), k->value.c_str(), 1);
      else
        unsetenv(k->name.c_str());
    }
  }
};

int32_t Lines(const std::string& text, const std::string& what) {
  int32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SoundScenario, PlayCountsEveryEffectItAskedFor) {
  const std::string dir = CopySoundGame();
  const nlohmann::json state = Play(dir, "--headless");
  const nlohmann::json& sounds = state["sounds"];
  for (const char* name : {"paddle", "wall", "block", "explosion", "ball_lost", "click", "board_start"})
    EXPECT_GE(sounds.value(name, 0), 1) << name << " " << sounds.dump();
  EXPECT_EQ(sounds.value("key", 0), 3) << sounds.dump();  // "ace"
  EXPECT_EQ(sounds.value("click", 0), 1) << sounds.dump();
  // Each lost ball was heard once; each block heard exploding.
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_EQ(sounds.value("ball_lost", 0), Lines(log, "Message 'addball;' processed...")) << sounds.dump();
  EXPECT_GE(sounds.value("explosion", 0), sounds.value("block", 0)) << sounds.dump();
  EXPECT_EQ(state["vars"]["SoundVolume"], 80);
  EXPECT_EQ(state["vars"]["MusicVolume"], 60);
}

// The SDL backend on the offscreen video driver: the dummy audio driver opens (and plays
// into nothing), a driver that does not exist fails to open, which is one log line.
TEST(SoundScenario, WithoutAnAudioDeviceTheGameLogsOneLineAndPlaysSilently) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  ScopedEnvironment environment;
  // The GL driver is unloaded before the program ends and leaves a few blocks that
  // LeakSanitizer cannot name; the headless runs check the program's own leaks.
  environment.Set("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0");
  environment.Set("SDL_VIDEODRIVER", "offscreen");
  const struct {
    const char* driver;
    int32_t noDeviceLines;
  } cases[] = {{"dummy", 0}, {"no_such_driver", 1}};
  for (const auto& c : cases) {
    const std::string dir = CopySoundGame();
    environment.Set("SDL_AUDIODRIVER", c.driver);
    const nlohmann::json state = Play(dir, "", kShortFrames);
    const std::string log = ReadFile(dir + "/Log.txt");
    EXPECT_EQ(Lines(log, "No audio device"), c.noDeviceLines) << c.driver << "\n" << log.substr(0, 3000);
    EXPECT_NE(log.find("Done Loading Sounds\nLoading Highscore file"), std::string::npos) << c.driver;
    EXPECT_GE(state["sounds"].value("wall", 0), 1) << c.driver;
    EXPECT_EQ(state["engine"]["frameCount64"], kShortFrames) << c.driver;
  }
}

TEST(SoundScenario, ABrokenSoundFileIsLoggedAndTheGameGoesOn) {
  const std::string dir = CopySoundGame();
  WriteFile(dir + "/Sounds/paddle.wav", "not a sound at all");
  const nlohmann::json state = Play(dir, "--headless");
  const std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("Found 'Sounds\\paddle.wav' Error: not a RIFF WAVE file, 'paddle' is silent\n"
                     "Found 'Sounds\\wall.wav' Done.\n"),
            std::string::npos)
      << log.substr(0, 3000);
  EXPECT_GE(state["sounds"].value("paddle", 0), 1);
  EXPECT_EQ(state["engine"]["frameCount64"], kFrames);
}
}  // namespace
