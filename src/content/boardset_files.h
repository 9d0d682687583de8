// Which file each board-set slot was loaded from, and a hash of that file's bytes, so a
// replay can name its board set's file and tell when the file changed since.
#pragma once
#include <cstdint>

struct Boardset;
struct Engine;

struct BoardsetFile {
  char path[256];  // the data path the set was read from; empty when none
  uint64_t hash;   // FNV-1a of the file's bytes when it was read
};

// Notes the file that board set slot setIndex was filled from (hashing it now).
void NoteBoardsetFile(Engine& e, int32_t setIndex, const char* path);
const BoardsetFile* BoardsetFileOf(const Engine& e, int32_t setIndex);
// The hash of a data file's bytes; 0 and *found 0 when it cannot be read.
uint64_t HashDataFile(const char* path, int32_t* found);
void ClearBoardsetFiles(Engine& e);
// FNV-1a over what the boards of a set hold in memory (names, descriptions, every used
// object's kind, action and place), which the editor may have changed since the file.
uint64_t HashBoardsetContent(const Boardset& set);
