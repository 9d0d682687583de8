// Failures a player meets from a terminal, through the program itself: each one ends the
// program with a status that says it failed and one line on standard error that says why,
// and leaves nothing behind where it should not; no sound card costs at most one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/test_support.h"

namespace {
// Environment variables set or unset for the life of the object, as they were after.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    Keep(name);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (const Saved& s : saved_) {
      if (s.had)
        setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        unsetenv(s.name.c_str());
    }
  }

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  void Keep(const char* name) {
    const char* now = std::getenv(name);
    saved_.push_back({name, now ? now : "", now != nullptr});
  }
  std::vector<Saved> saved_;
};

// Runs on the window backend: the GL driver and the X and sound libraries SDL loads leave a
// few blocks that LeakSanitizer can only name as an unknown module (and a sanitized build
// would add its report to the output counted here); leaks of our own are caught by the
// headless runs.
void NoLeakReport(ScopedEnvironment& env) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  env.Set("ASAN_OPTIONS", options.c_str());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The output of a failed run: one line, the program's own. (The game writes nothing to
// standard output in these runs, so what RunPellixBinary gathers is standard error.)
void ExpectOneLine(const std::string& out, const std::string& start) {
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 1u) << out;
  EXPECT_EQ(lines[0].rfind("pellix: " + start, 0), 0u) << lines[0];
}

std::string Listing(const std::string& folder) {
  std::string names;
  const std::string command = "ls -A '" + folder + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "?";
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) names.append(buffer, n);
  pclose(pipe);
  return names;
}

// A game folder of its own with the shipped content, for a run that writes into it.
std::string GameFolder() {
  const std::string dir = MakeTempFolder("failures");
  CopyShippedContent(dir);
  return dir;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A display number no X server listens on here.
std::string UnusedDisplay() {
  for (int n = 4711; n < 4800; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(socket.c_str(), F_OK) != 0) return ":" + std::to_string(n);
  }
  return ":4711";
}

// Without a display the game used to run unseen on SDL's offscreen driver, or end with
// status 255 and nothing said. The log keeps its own lines of the failed start.
TEST(Failures, NoDisplayEndsWithStatus1AndOneLine) {
  // A machine with a graphics card could open a console display instead.
  if (access("/dev/dri/card0", F_OK) == 0) GTEST_SKIP() << "a console display may open here";
  struct Case {
    const char* name;
    std::string display;  // "" for none
    const char* line;
  } cases[] = {
      {"no DISPLAY", "", "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"no X server", UnusedDisplay(), "no display: cannot open the display '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment env;
    env.Set("DISPLAY", c.display.empty() ? nullptr : c.display.c_str());
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("SDL_AUDIODRIVER", "dummy");
    NoLeakReport(env);
    const std::string dir = GameFolder();
    std::string out;
    EXPECT_EQ(RunPellixBinary("--data " + dir + " --frames 3", &out), 1) << out;
    ExpectOneLine(out, c.line);
    const std::string log = ReadFile(dir + "/Log.txt");
    EXPECT_NE(log.find("Creating Window... Error creating window"), std::string::npos) << log;
    EXPECT_NE(log.find("FATAL ERROR: Failed to start DirectX"), std::string::npos) << log;
    EXPECT_EQ(log.find("Entering Message Loop"), std::string::npos);
  }
}

// A copy that finds no content (a build that was not installed, started outside a game
// folder) used to open a black window that ran until killed and left its log, high scores
// and lock in the folder it was started from.
TEST(Failures, NoContentEndsWithStatus1AndWritesNothing) {
  std::string help;
  ASSERT_EQ(RunPellixBinary("--help", &help), 0) << help;
  if (help.find("finds no installed content") == std::string::npos)
    GTEST_SKIP() << "a game is installed on this machine, so this copy finds content";
  const std::string dir = MakeTempFolder("failures");
  std::string out;
  {
    ScopedFolder here(dir);
    EXPECT_EQ(RunPellixBinary("--frames 3", &out), 1) << out;
  }
  ExpectOneLine(out, "no game content: none in this folder");
  EXPECT_EQ(Listing(dir), "") << "nothing written where it was started";
  // Without a display the engine's rule holds: a scripted run works in any folder.
  {
    ScopedFolder here(dir);
    EXPECT_EQ(RunPellixBinary("--headless --frames 3", &out), 0) << out;
  }
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("Entering Message Loop"), std::string::npos);
}

// The state file's folder is checked with the other options, before anything runs (it
// used to be found missing after the whole game, with status 0); a state that cannot be
// written when the game ends fails the run.
TEST(Failures, AStateThatCannotBeWrittenFailsTheRun) {
  const std::string dir = GameFolder();
  std::string out;
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 2 --state " + dir + "/missing/state.json",
                            &out),
            2);
  ExpectOneLine(out, "--state: no folder '" + dir + "/missing'");
  EXPECT_FALSE(Exists(dir + "/Log.txt")) << "nothing written before the options are right";

  // A folder in its place: found only when the game writes it.
  ASSERT_EQ(mkdir((dir + "/state.json").c_str(), 0755), 0);
  EXPECT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 2 --state " + dir + "/state.json", &out),
            1);
  ExpectOneLine(out, "cannot write state file '" + dir + "/state.json'");
}

// Without a sound card ALSA wrote eight lines of its own on standard error; now the game's
// one line says it runs silently.
TEST(Failures, NoSoundCardCostsOneLine) {
  ScopedEnvironment env;
  env.Set("SDL_VIDEODRIVER", "offscreen");
  env.Set("SDL_AUDIODRIVER", "alsa");
  env.Set("ALSA_CARD", "PellixNoSuchCard");
  NoLeakReport(env);
  const std::string dir = GameFolder();
  std::string out;
  EXPECT_EQ(RunPellixBinary("--data " + dir + " --frames 2", &out), 0) << out;
  EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
  ExpectOneLine(out, "no sound: ");
  EXPECT_NE(ReadFile(dir + "/Log.txt").find("No audio device ("), std::string::npos);
}
}  // namespace
