// Parsing the runner's options.
#include "core/runner_options.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/data_folders.h"

namespace {
// Accepts the text only when the whole of it is one decimal number within lo..hi, both ends
// included; *out is written on success only, so a refused value leaves the caller's default
// standing.
bool ParseInt64(const char* text, int64_t lo, int64_t hi, int64_t* out) {
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // end == text catches text without digits and *end catches a tail: "12x" stops at the x and is
  // refused, as is "0x10" in base 10.
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A path given relative to where the program was started stays valid after --data.
bool Absolute(const char* path, char* out, size_t outSize) {
  // snprintf returns the length the whole path needs without its terminator, so a result equal to
  // outSize already means a cut path: 8 bytes hold 7 characters.
  if (path[0] == '/') return std::snprintf(out, outSize, "%s", path) < static_cast<int>(outSize);
  char cwd[1024];
  if (!getcwd(cwd, sizeof(cwd))) return false;
  return std::snprintf(out, outSize, "%s/%s", cwd, path) < static_cast<int>(outSize);
}
}  // namespace

void PrintUsage() {
  char shipped[1024], user[1024];
  const bool installed = FindShippedDataFolder(shipped, sizeof(shipped)) != 0;
  // The usage text prints this buffer in any case, so a failed lookup needs readable words in it.
  if (!UserDataFolder(user, sizeof(user))) std::snprintf(user, sizeof(user), "(no home folder)");
  std::printf(
      "Usage: pellix [options]\n"
      "Pellix %s, a 3D brick-and-ball arcade game (Tobrask Engine V1.0).\n\n"
      "Started in a folder that holds game content (settings.txt or Themes/Default.txt),\n"
      "the game runs there.\n",
      PELLIX_VERSION);
  if (installed)
    std::printf("Started anywhere else, it reads the installed content from\n  %s\n", shipped);
  else
    std::printf(
        "This copy finds no installed content, so it always runs in the current folder.\n"
        "Installed, started anywhere else, it reads the content from share/pellix and\n");
  // The first %s finishes the sentence begun in the branch above: that text already ends in "and"
  // when nothing is installed, so only the other case supplies the word here.
  std::printf(
      "%s its log, high scores and saved boards in the per-user folder\n"
      "  %s\n"
      "($XDG_DATA_HOME/pellix, else ~/.local/share/pellix), created on the first run;\n"
      "board sets kept there (Boards/*.brd) load beside the shipped ones.\n\n"
      "Options:\n"
      "  --data DIR           use DIR as the game folder (settings, themes, images, objects,\n"
      "                       boards, Log.txt and Highscore.txt); no per-user folder\n"
      "  --headless           no display: a stand-in window and a null graphics device\n"
      "  --frames N           quit once N game frames have run\n"
      "  --fps F              virtual clock: every frame lasts exactly 1/F s\n"
      "  --seed S             seed of the game's random numbers (default 1)\n"
      "  --input FILE         scripted mouse and keyboard (see the README)\n"
      "  --state FILE         write the game state as JSON when the game ends\n"
      "  --screenshot N:FILE  save the frame presented by game frame N as a PNG\n"
      "  -h, --help           show this help\n"
      "  --version            show the version\n\n"
      "Keys: the mouse or the arrow keys move the paddle, Enter pauses, Alt+Enter or F11\n"
      "switches between window and full screen, F3 shows the engine's info panel,\n"
      "Escape quits (high scores are kept).\n",
      installed ? "and keeps" : "keeps", user);
}

// Returns 1 when every argument was understood. On 0 the reason is in error and *o may be partly
// filled, so it should not be used. An option given twice keeps its last value, except
// --screenshot, which adds a request each time.
int32_t ParseRunnerOptions(int argc, char** argv, RunnerOptions* o, char* error, size_t errorSize) {
  // Zero stands for "not given": an empty path is skipped by the shell, and fps 0 keeps the real
  // clock. Frames needs -1 instead, because the shell takes any limit from 0 up as set.
  std::memset(o, 0, sizeof(*o));
  o->frames = -1;
  o->seed = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    auto value = [&](const char** out) {
      if (i + 1 >= argc) {
        std::snprintf(error, errorSize, "option '%s' needs a value", arg);
        return false;
      }
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (std::strcmp(arg, "--headless") == 0) {
      o->headless = 1;
    } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      // Parsing goes on after this flag, so "--help --bogus" still fails with the unknown option.
      o->help = 1;
    } else if (std::strcmp(arg, "--version") == 0) {
      o->version = 1;
    } else if (std::strcmp(arg, "--data") == 0) {
      if (!value(&v)) return 0;
      // Kept as typed, unlike the file paths below, which are made absolute.
      if (std::snprintf(o->dataDir, sizeof(o->dataDir), "%s", v) >= static_cast<int>(sizeof(o->dataDir))) {
        std::snprintf(error, errorSize, "--data: path too long");
        return 0;
      }
    } else if (std::strcmp(arg, "--frames") == 0) {
      if (!value(&v)) return 0;
      if (!ParseInt64(v, 0, INT64_MAX / 2, &o->frames)) {
        std::snprintf(error, errorSize, "--frames: '%s' is not a frame count", v);
        return 0;
      }
    } else if (std::strcmp(arg, "--fps") == 0) {
      if (!value(&v)) return 0;
      char* end = nullptr;
      errno = 0;
      double fps = std::strtod(v, &end);
      // strtod also reads "nan" and "inf". A NaN would slip through both range comparisons, since
      // each is false for it, so isfinite has to refuse it.
      if (errno != 0 || end == v || *end != '\0' || !std::isfinite(fps) || fps < 1 || fps > 1000000) {
        std::snprintf(error, errorSize, "--fps: '%s' is not a frame rate (1 to 1000000)", v);
        return 0;
      }
      o->fps = fps;
    } else if (std::strcmp(arg, "--seed") == 0) {
      if (!value(&v)) return 0;
      int64_t seed;
      // Read as 64 bits and checked first, so that -1 or 4294967296 is refused instead of wrapping
      // in the cast below.
      if (!ParseInt64(v, 0, UINT32_MAX, &seed)) {
        std::snprintf(error, errorSize, "--seed: '%s' is not a seed (0 to 4294967295)", v);
        return 0;
      }
      o->seed = static_cast<uint32_t>(seed);
    } else if (std::strcmp(arg, "--input") == 0) {
      if (!value(&v)) return 0;
      if (!Absolute(v, o->inputPath, sizeof(o->inputPath))) {
        std::snprintf(error, errorSize, "--input: path too long");
        return 0;
      }
    } else if (std::strcmp(arg, "--state") == 0) {
      if (!value(&v)) return 0;
      if (!Absolute(v, o->statePath, sizeof(o->statePath))) {
        std::snprintf(error, errorSize, "--state: path too long");
        return 0;
      }
    } else if (std::strcmp(arg, "--screenshot") == 0) {
      if (!value(&v)) return 0;
      const char* colon = std::strchr(v, ':');
      char number[32];
      int64_t frame;
      // The first colon splits the value, so the file name may hold more of them: "120:out/a.png"
      // gives n = 3, the number "120" and the path "out/a.png".
      size_t n = colon ? static_cast<size_t>(colon - v) : 0;
      if (!colon || n == 0 || n >= sizeof(number) || colon[1] == '\0') {
        std::snprintf(error, errorSize, "--screenshot: '%s' is not N:FILE", v);
        return 0;
      }
      std::memcpy(number, v, n);
      number[n] = '\0';
      if (!ParseInt64(number, 0, INT64_MAX / 2, &frame)) {
        std::snprintf(error, errorSize, "--screenshot: '%s' is not a frame number", number);
        return 0;
      }
      // Checked before the slot is taken, as the count is also the index of the next free entry.
      if (o->screenshotCount == kMaxScreenshots) {
        std::snprintf(error, errorSize, "--screenshot: at most %d screenshots", kMaxScreenshots);
        return 0;
      }
      // Two requests for the same frame are both stored, but the shell's search keeps the last
      // match, so only the later file is used.
      ScreenshotRequest& s = o->screenshots[o->screenshotCount++];
      s.frame = frame;
      if (!Absolute(colon + 1, s.path, sizeof(s.path))) {
        std::snprintf(error, errorSize, "--screenshot: path too long");
        return 0;
      }
    } else {
      // Names are compared whole, so "--frames=10" ends up here too, as does a bare file name.
      std::snprintf(error, errorSize, "unknown option '%s' (see --help)", arg);
      return 0;
    }
  }
  // Tested after the loop so that the order of the two options does not matter.
  if (o->headless && o->screenshotCount > 0) {
    std::snprintf(error, errorSize, "--screenshot needs a display: it cannot be used with --headless");
    return 0;
  }
  return 1;
}
