// Playing a replay: the state at its first frame is put back, then every frame runs with
// the recorded clock readings and input events, so the game goes exactly as it went. In a
// window it plays at the recorded speed: Space pauses, F runs it four times as fast (again:
// real speed), S or the right arrow steps one frame while paused, Escape ends it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/engine.h"
#include "platform/backend.h"

// Reads and checks a replay file for this run (--replay); 0 with a one-line reason.
int32_t LoadReplay(Engine& e, const char* path, char* error, size_t errorSize);
int32_t ReplayLoaded(const Engine& e);
// The recorded screen size, for the window of a --replay run (0 when none is loaded).
void ReplayDeviceSize(const Engine& e, int32_t* width, int32_t* height);
// After start-up: puts the recorded state back and replaces the clock and the input
// devices with the recorded ones. 0 with a reason when the replay cannot play here (its
// board set is not loaded); a changed board set or another version is said, in the log
// and in warning, and it plays anyway.
int32_t BeginReplay(Engine& e, PlatformBackend* backend, int32_t inWindow, char* warning, size_t warningSize,
                    char* error, size_t errorSize);
int32_t ReplayPlaying(const Engine& e);
// A key pressed while a replay plays in a window: 1 when it is one of the watcher's.
int32_t ReplayControlKey(Engine& e, int32_t key);
// The message loop asks before each game frame; 0 while paused or early (then it waits).
int32_t ReplayFrameDue(Engine& e);
void PlayBeforeFrame(Engine& e);
// After each game frame; the last one ends the run (posts the quit message), or for a
// replay watched from the Replays screen gives the game back.
void PlayAfterFrame(Engine& e);
// Ends the replay after its next frame.
void StopReplay(Engine& e);
// The run is over: a replay that played has ended with it, so a later run in the same
// process (an in-process test's) starts with none playing.
void EndReplayRun(Engine& e);
// Pauses a replay in a window (its window lost the focus).
void PauseReplay(Engine& e);
// The replay that plays is watched from the game (program/replay_watching.h).
void MarkReplayWatched(Engine& e);
