// The program's shell: start-up in order, the message loop that runs one game frame
// whenever no window message waits, and shut-down; and the window procedure.
#pragma once
#include <cstdint>

#include "platform/backend.h"
#include "program/program_run.h"
#include "program/runner_options.h"

// Runs the whole program on the chosen backend; the result is the program's exit status
// (-1 when the device cannot be started, 2 when a --replay cannot be played, else 0). A hook
// implies scripted input.
int32_t RunPellix(const RunnerOptions& options, GameFrameHook hook = nullptr, void* user = nullptr);
// Handles one window message; returns the message's result.
int32_t WndProc(void* window, const PlatformMessage& message);

// What the scenario runner keeps while the game runs (program/program_run.h), on the Engine.
RunState& TheRunState();
