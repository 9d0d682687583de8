// The command line of the scenario runner: options for tests, level designers and
// benchmarks. With no options the program runs in the current folder as usual.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend.h"

constexpr int32_t kMaxScreenshots = 32;
constexpr int32_t kDisplayFullScreen = 1, kDisplayWindowed = 2;
// Which date the run sees: by its kind (a scripted run a fixed one, a player's game the
// machine's), the one given, or the machine's clock whatever the run.
constexpr int32_t kDateByRun = 0, kDateGiven = 1, kDateNow = 2;

struct ScreenshotRequest {
  int64_t frame;
  char path[1024];
};

struct RunnerOptions {
  char dataDir[1024];     // --data: change into this folder first
  int32_t headless;       // --headless
  int64_t frames;         // --frames: quit once this many game frames ran; -1 none
  double fps;             // --fps: virtual clock; 0 none
  uint32_t seed;          // --seed
  int32_t seedGiven;      // --seed was given
  int32_t dateMode;       // --date (or PELLIX_DATE): kDateByRun, kDateGiven or kDateNow
  LocalDateTime date;     // with kDateGiven
  char inputPath[1024];   // --input
  char statePath[1024];   // --state (made absolute before the change of folder)
  char replayPath[1024];  // --replay: play this replay instead of the menus; absolute, or
                          // relative to the game's folder when no file had that name where
                          // the program started
  ScreenshotRequest screenshots[kMaxScreenshots];
  int32_t screenshotCount;
  int32_t help, version;
  int32_t displayMode;     // --fullscreen 1, --windowed 2, else 0: as the settings and options say
  char language[8];        // --lang (or PELLIX_LANG): the language code; "" chooses by the run
  char optionsPath[1100];  // where options.txt lives; empty: in the game's folder
};

// A run with no display, a virtual clock, a seed or scripted input: it sees a fixed date
// and, unless told a language, English, so what it records and draws is the same on every
// machine and day.
bool ScriptedRun(const RunnerOptions& options);

// 1 on success; 0 with a one-line reason in error. PELLIX_DATE and PELLIX_LANG in the
// environment count as a --date and a --lang that the command line's own override.
int32_t ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, char* error, size_t errorSize);
void PrintUsage();
