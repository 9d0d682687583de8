// Watching a replay from inside the game: the Replays screen lists the kept replays (its
// special panel "Replaylist;" sets ReplayChoice), and ReplayWatch=1 plays the chosen one.
// The game as it stood is kept aside meanwhile (its state, the high-score tables) and
// comes back when the replay ends or Escape stops it; the replay's input and clock go over
// the game's in their places and come out again.
#pragma once
#include <cstdint>

#include "core/engine.h"
#include "program/replay_folder.h"

// Before a frame when no replay plays: starts the chosen replay when the theme asked.
// A replay that cannot play is said in a message box and in the log.
void WatchChosenReplayIfAsked(Engine& e, int32_t inWindow);
// The player calls this when a watched replay is over.
void EndWatching(Engine& e);
// The kept replays, newest first, read again whenever the list was not shown in the
// frame before or a replay was written since.
const ReplayListEntry* ReplayListing(Engine& e, int32_t* count);
void NoteReplaysChanged(Engine& e);
