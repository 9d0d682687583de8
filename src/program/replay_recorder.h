// Recording every game: from the board start that follows New Game (or any start of play
// from the menus) until the game ends (game over, the set finished, back to the menus,
// quit), the state at its first frame, each frame's clock readings and input events go
// into fixed buffers; when the game ends the replay is written whole to Replays/ in the
// folder the game writes to, and older replays beyond the kept ones are removed.
// On when the script variable Replays is 1 (the shipped settings switch it on).
#pragma once
#include <cstdint>

#include "core/engine.h"
#include "platform/backend.h"

constexpr int32_t kKeptRecentReplays = 20;

// Start of a run: the clock, mouse and keyboard reads are watched from here on; the
// replay folder and file names of this run are fixed and logged when recording is on.
void InstallReplayTaps(Engine& e, PlatformBackend* backend);
void ReplayRunStarts(Engine& e, int32_t announce);
// Around every game frame (the shell calls these).
void RecordBeforeFrame(Engine& e);
void RecordAfterFrame(Engine& e);
// The game frame started a board, or found the set finished.
void NoteReplayBoardStart(Engine& e);
void NoteReplaySetFinished(Engine& e);
// The run ends: a game still recorded ends by quitting.
void ReplayRunEnds(Engine& e);

// The data path of the last replay written ("" before the first), and the pattern the
// replays of this run get.
const char* LastReplayWritten(const Engine& e);
int32_t RecordingGame(const Engine& e);
