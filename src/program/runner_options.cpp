// The runner's options: one table gives both the parsing (getopt_long, so the GNU forms
// --data=DIR and --data DIR both work) and the help text.
#include "program/runner_options.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/translation.h"
#include "platform/data_folders.h"
#include "platform/wall_clock.h"

namespace {
bool ParseInt64(const char* text, int64_t lo, int64_t hi, int64_t* out) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A path given relative to where the program was started stays valid after --data.
bool Absolute(const char* path, char* out, size_t outSize) {
  if (path[0] == '/') return std::snprintf(out, outSize, "%s", path) < static_cast<int>(outSize);
  char cwd[1024];
  if (!getcwd(cwd, sizeof(cwd))) return false;
  return std::snprintf(out, outSize, "%s/%s", cwd, path) < static_cast<int>(outSize);
}

// Writes the reason into error and returns false, so an option's handler can end with it.
bool Fail(char* error, size_t errorSize, const char* format, const char* text = "") {
  std::snprintf(error, errorSize, format, text);
  return false;
}

bool SetHeadless(RunnerOptions* o, const char*, char*, size_t) {
  o->headless = 1;
  return true;
}
bool SetHelp(RunnerOptions* o, const char*, char*, size_t) {
  o->help = 1;
  return true;
}
bool SetVersion(RunnerOptions* o, const char*, char*, size_t) {
  o->version = 1;
  return true;
}
bool SetFullScreen(RunnerOptions* o, const char*, char*, size_t) {
  o->displayMode = kDisplayFullScreen;
  return true;
}
bool SetWindowed(RunnerOptions* o, const char*, char*, size_t) {
  o->displayMode = kDisplayWindowed;
  return true;
}

bool SetData(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (std::snprintf(o->dataDir, sizeof(o->dataDir), "%s", v) >= static_cast<int>(sizeof(o->dataDir)))
    return Fail(error, errorSize, "--data: path too long");
  return true;
}

bool SetFrames(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (!ParseInt64(v, 0, INT64_MAX / 2, &o->frames))
    return Fail(error, errorSize, "--frames: '%s' is not a frame count", v);
  return true;
}

bool SetFps(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  char* end = nullptr;
  errno = 0;
  double fps = std::strtod(v, &end);
  if (errno != 0 || end == v || *end != '\0' || !std::isfinite(fps) || fps < 1 || fps > 1000000)
    return Fail(error, errorSize, "--fps: '%s' is not a frame rate (1 to 1000000)", v);
  o->fps = fps;
  return true;
}

bool SetSeed(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  int64_t seed;
  if (!ParseInt64(v, 0, UINT32_MAX, &seed))
    return Fail(error, errorSize, "--seed: '%s' is not a seed (0 to 4294967295)", v);
  o->seed = static_cast<uint32_t>(seed);
  o->seedGiven = 1;
  return true;
}

// "now", or a day with an optional time of day.
bool SetDate(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (std::strcmp(v, "now") == 0) {
    o->dateMode = kDateNow;
    return true;
  }
  if (!ParseDateTime(v, &o->date))
    return Fail(error, errorSize, "--date: '%s' is not now, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS", v);
  o->dateMode = kDateGiven;
  return true;
}

bool SetLanguage(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (!LanguageCode(v, o->language, sizeof(o->language)))
    return Fail(error, errorSize, "--lang: '%s' is not a language code (two or three letters, such as de)",
                v);
  return true;
}

bool SetInput(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (!Absolute(v, o->inputPath, sizeof(o->inputPath)))
    return Fail(error, errorSize, "--input: path too long");
  return true;
}

// The state is written when the game ends: a folder that is not there is a bad option,
// told before anything runs, not after a whole game whose state would be lost.
bool SetState(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  if (!Absolute(v, o->statePath, sizeof(o->statePath)))
    return Fail(error, errorSize, "--state: path too long");
  char folder[sizeof(o->statePath)];
  std::snprintf(folder, sizeof(folder), "%s", o->statePath);
  char* slash = std::strrchr(folder, '/');
  slash[slash == folder ? 1 : 0] = '\0';
  struct stat info;
  if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
    return Fail(error, errorSize, "--state: no folder '%s' to write the state file in", folder);
  return true;
}

// A replay named from where the program started is read from there. A relative path that
// names no file there is kept as given: it names a replay in the game's folder
// (Replays/game-000001.pxr, beside the log), where the game writes them, and is read once
// the program has changed into that folder (--data, or the per-user folder).
bool SetReplay(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  const bool here = v[0] == '/' || access(v, F_OK) == 0;
  const bool fits = here ? Absolute(v, o->replayPath, sizeof(o->replayPath))
                         : std::snprintf(o->replayPath, sizeof(o->replayPath), "%s", v) <
                               static_cast<int>(sizeof(o->replayPath));
  if (!fits) return Fail(error, errorSize, "--replay: path too long");
  return true;
}

// N:FILE, N a frame number; at most kMaxScreenshots of them.
bool AddScreenshot(RunnerOptions* o, const char* v, char* error, size_t errorSize) {
  const char* colon = std::strchr(v, ':');
  char number[32];
  int64_t frame;
  size_t n = colon ? static_cast<size_t>(colon - v) : 0;
  if (!colon || n == 0 || n >= sizeof(number) || colon[1] == '\0')
    return Fail(error, errorSize, "--screenshot: '%s' is not N:FILE", v);
  std::memcpy(number, v, n);
  number[n] = '\0';
  if (!ParseInt64(number, 0, INT64_MAX / 2, &frame))
    return Fail(error, errorSize, "--screenshot: '%s' is not a frame number", number);
  if (o->screenshotCount == kMaxScreenshots) {
    std::snprintf(error, errorSize, "--screenshot: at most %d screenshots", kMaxScreenshots);
    return false;
  }
  ScreenshotRequest& s = o->screenshots[o->screenshotCount++];
  s.frame = frame;
  if (!Absolute(colon + 1, s.path, sizeof(s.path)))
    return Fail(error, errorSize, "--screenshot: path too long");
  return true;
}

// The options, in the order the help lists them. An option with a value name takes the
// next argument as its value; the help's lines after the first go on under the first.
struct RunnerOption {
  const char* name;
  const char* shortName;  // or null
  const char* value;      // the value's name in the help; null for an option without one
  const char* help;
  bool (*apply)(RunnerOptions* o, const char* value, char* error, size_t errorSize);
};
const RunnerOption kOptions[] = {
    {"--data", nullptr, "DIR",
     "use DIR as the game folder (settings, themes, images, objects,\n"
     "boards, Log.txt and Highscore.txt); no per-user folder",
     SetData},
    {"--headless", nullptr, nullptr, "no display: a stand-in window and a null graphics device", SetHeadless},
    {"--frames", nullptr, "N", "quit once N game frames have run", SetFrames},
    {"--fps", nullptr, "F", "virtual clock: every frame lasts exactly 1/F s", SetFps},
    {"--seed", nullptr, "S", "seed of the game's random numbers (default 1)", SetSeed},
    {"--date", nullptr, "WHEN",
     "the date and time the game's clock shows (replays, screenshots):\n"
     "YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or now; also PELLIX_DATE=WHEN.\n"
     "Without it a run with --headless, --fps, --seed or --input\n"
     "sees 2000-01-01 12:00:00 on every day, a game the machine's clock",
     SetDate},
    {"--lang", nullptr, "CODE",
     "the language of the game's texts (de, or en for English) where the\n"
     "settings turn translation on, as the shipped ones do; also\n"
     "PELLIX_LANG=CODE. Without it a game takes the language of the locale\n"
     "(LC_ALL, LC_MESSAGES, LANG), a run with --headless, --fps, --seed\n"
     "or --input English",
     SetLanguage},
    {"--input", nullptr, "FILE", "scripted mouse and keyboard (see docs/running.md)", SetInput},
    {"--state", nullptr, "FILE", "write the game state as JSON when the game ends", SetState},
    {"--screenshot", nullptr, "N:FILE", "save the frame presented by game frame N as a PNG", AddScreenshot},
    {"--replay", nullptr, "FILE",
     "play a recorded game (Replays/*.pxr); in a window Space pauses,\n"
     "F runs it 4x as fast, S steps a frame, Escape ends",
     SetReplay},
    {"--fullscreen", nullptr, nullptr, "start in full screen, whatever the settings and options say",
     SetFullScreen},
    {"--windowed", nullptr, nullptr, "start in a window, whatever the settings and options say", SetWindowed},
    {"--help", "-h", nullptr, "show this help", SetHelp},
    {"--version", nullptr, nullptr, "show the version, the copyright and the licence", SetVersion},
};

constexpr int32_t kOptionCount = static_cast<int32_t>(sizeof(kOptions) / sizeof(kOptions[0]));

// getopt_long's view of the table: each long option answers its index in the table, a
// short one its letter.
struct GetoptTable {
  option longOptions[kOptionCount + 1];
  char shortOptions[2 * kOptionCount + 3];
};

GetoptTable MakeGetoptTable() {
  GetoptTable t{};
  // '+': stop at the first word that is no option (it is then reported); ':': a missing
  // value is told apart from an unknown option.
  size_t s = 0;
  t.shortOptions[s++] = '+';
  t.shortOptions[s++] = ':';
  for (int32_t i = 0; i < kOptionCount; ++i) {
    const RunnerOption& o = kOptions[i];
    t.longOptions[i] = option{o.name + 2, o.value ? required_argument : no_argument, nullptr, i};
    if (o.shortName) {
      t.shortOptions[s++] = o.shortName[1];
      if (o.value) t.shortOptions[s++] = ':';
    }
  }
  return t;
}

// The table entry getopt_long answered with: a long option's index or a short letter.
const RunnerOption* OptionOf(int answer) {
  if (answer >= 0 && answer < kOptionCount) return &kOptions[answer];
  for (const RunnerOption& o : kOptions)
    if (o.shortName && o.shortName[1] == answer) return &o;
  return nullptr;
}

// "  --data DIR           use DIR ...": the option in a column of 20, its help beside it.
void PrintOptions() {
  for (const RunnerOption& option : kOptions) {
    char label[64];
    if (option.shortName)
      std::snprintf(label, sizeof(label), "%s, %s", option.shortName, option.name);
    else
      std::snprintf(label, sizeof(label), "%s%s%s", option.name, option.value ? " " : "",
                    option.value ? option.value : "");
    std::printf("  %-20s ", label);
    for (const char* line = option.help; *line;) {
      const char* end = std::strchr(line, '\n');
      const int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
      std::printf("%.*s\n", length, line);
      if (!end) break;
      line = end + 1;
      std::printf("  %-20s ", "");
    }
  }
}
}  // namespace

void PrintUsage() {
  char shipped[1024], user[1024];
  const bool installed = FindShippedDataFolder(shipped, sizeof(shipped)) != 0;
  if (!UserDataFolder(user, sizeof(user))) std::snprintf(user, sizeof(user), "(no home folder)");
  std::printf(
      "Usage: pellix [options]\n"
      "Pellix %s, a 3D brick-and-ball arcade game (Tobrask Engine V1.0).\n\n"
      "Started in a folder that holds game content (an engine settings.txt beside\n"
      "Themes/Default.txt), the game runs there.\n",
      PELLIX_VERSION);
  if (installed)
    std::printf("Started anywhere else, it reads the installed content from\n  %s\n", shipped);
  else
    std::printf(
        "This copy finds no installed content, so it runs only in a game folder or with --data.\n"
        "Installed, started anywhere else, it reads the content from share/games/pellix and\n");
  std::printf(
      "%s its log, high scores and saved boards in the per-user folder\n"
      "  %s\n"
      "($XDG_DATA_HOME/pellix, else ~/.local/share/pellix), created on the first run;\n"
      "board sets kept there (Boards/*.brd) load beside the shipped ones.\n\n"
      "Options (a value follows its option, or comes after '=': --data=DIR):\n",
      installed ? "and keeps" : "keeps", user);
  PrintOptions();
  std::printf(
      "\n"
      "Keys: the mouse, a gamepad or the arrow keys move the paddle, Enter pauses, F12\n"
      "saves a screenshot, Alt+Enter or F11 switches between window and full screen, F3\n"
      "shows the engine's info panel, Escape quits (high scores are kept). The keys can\n"
      "be changed in Options; the options are kept in options.txt.\n");
}

bool ScriptedRun(const RunnerOptions& o) { return o.headless || o.fps > 0 || o.seedGiven || o.inputPath[0]; }

int32_t ParseRunnerOptions(int argc, char** argv, RunnerOptions* o, char* error, size_t errorSize) {
  std::memset(o, 0, sizeof(*o));
  o->frames = -1;
  o->seed = 1;
  const GetoptTable table = MakeGetoptTable();
  opterr = 0;  // the reasons are ours, in one line
  optind = 0;  // start afresh on every parse
  const char* dateFromEnvironment = std::getenv("PELLIX_DATE");
  if (dateFromEnvironment && dateFromEnvironment[0] && !SetDate(o, dateFromEnvironment, error, errorSize))
    return Fail(error, errorSize, "PELLIX_DATE: '%s' is not now, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS",
                dateFromEnvironment);
  const char* languageFromEnvironment = std::getenv("PELLIX_LANG");
  if (languageFromEnvironment && languageFromEnvironment[0] &&
      !LanguageCode(languageFromEnvironment, o->language, sizeof(o->language)))
    return Fail(error, errorSize,
                "PELLIX_LANG: '%s' is not a language code (two or three letters, such as de)",
                languageFromEnvironment);
  for (;;) {
    const int answer = getopt_long(argc, argv, table.shortOptions, table.longOptions, nullptr);
    if (answer == -1) break;
    // The word getopt_long stopped at: the one before optind, or that one itself when the
    // option's value was missing at the end.
    const char* arg = argv[optind - 1 < argc ? optind - 1 : argc - 1];
    if (answer == '?') return Fail(error, errorSize, "unknown option '%s' (see --help)", arg);
    if (answer == ':') return Fail(error, errorSize, "option '%s' needs a value", arg);
    const RunnerOption* option = OptionOf(answer);
    if (!option) return Fail(error, errorSize, "unknown option '%s' (see --help)", arg);
    if (!option->apply(o, option->value ? optarg : nullptr, error, errorSize)) return 0;
  }
  if (optind < argc) return Fail(error, errorSize, "unknown option '%s' (see --help)", argv[optind]);
  if (o->replayPath[0] && o->inputPath[0])
    return Fail(error, errorSize, "--replay plays recorded input: it cannot be used with --input");
  if (o->headless && o->screenshotCount > 0)
    return Fail(error, errorSize, "--screenshot needs a display: it cannot be used with --headless");
  return 1;
}
