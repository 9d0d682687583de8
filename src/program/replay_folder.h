// The replays kept in Replays/: listing them with their headers for the Replays screen,
// reading one whole, and removing the old ones. Only names ending in ".pxr" are replays;
// a file being written has another name until it is complete.
#pragma once
#include <cstddef>
#include <cstdint>

#include "program/replay_file.h"

struct Engine;

constexpr int32_t kMaxListedReplays = 64;

struct ReplayListEntry {
  char path[300];  // data path, "Replays\..."
  ReplayHeader header;
};

// The replays whose headers read, newest first; the count.
int32_t ListReplays(Engine& e, ReplayListEntry* entries, int32_t maxEntries);
// Keeps the newest `recent` replays and the best (highest score, newest on a tie) of
// each board set; removes every other replay. The number removed.
int32_t PruneReplayFolder(Engine& e, int32_t recent);
// Replays are named by a number that counts on from the highest in the folder:
// "Replays\game-000001.pxr", ...; the highest there now (0 for none).
int32_t HighestReplayNumber(Engine& e);
void ReplayPathOf(int32_t number, char* out, size_t outSize);
// Reads and unpacks a replay file into out (host or data path). The text's size, or -1
// with a one-line reason.
int64_t ReadReplayFile(Engine& e, const char* path, char* out, size_t outSize, char* error, size_t errorSize);
// Only the header of a replay file.
int32_t ReadReplayHeader(Engine& e, const char* path, ReplayHeader* header);
