// The program's run state: what the shell keeps from one call to the next. One record of
// the Engine (Engine::program), so a reset clears it and no two Engines share it.
#pragma once
#include <cstddef>
#include <cstdint>

struct RunnerOptions;

// Called before every game frame of an in-process run, with the number of game frames run
// so far (tests that steer the game as it goes, with scripted input).
using GameFrameHook = void (*)(int64_t frame, void* user);

// What the scenario runner keeps while the game runs.
struct RunState {
  int64_t gameFrames;  // calls of GameFrame so far
  int64_t frameLimit;  // --frames, -1 none
  const RunnerOptions* options;
  const char* screenshotPath;  // the PNG the frame being run should be saved to, or null
  GameFrameHook hook;
  void* hookUser;
};

struct ProgramRun {
  RunState shell;
};
