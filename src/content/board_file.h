// Board files (extension "brd"): one board set with its boards and objects. Objects of
// the built-in kinds on the 50 x 50 grid are kept compactly, one "raw" line of cell codes
// per grid row; any other object has an object line of its own. Read at start-up for every
// board file found, written when the editor saves the board set in play.
#pragma once
#include <cstdint>

struct BoardsetLook;
struct Engine;

// Loads the file into the first free board-set slot; with all ten in use the file is
// skipped with a log line. The complaints go to the log. Returns 1 in every case.
int32_t ReadBoardFile(Engine& e, const char* path);
// The look the file's "setting" record names, read the way ReadBoardFile reads it but into
// `look` alone, logging nothing; `look` is left unused when the file has no such record.
// Returns 0 when the file cannot be opened or is not a board file of this engine (magic).
int32_t ReadBoardFileLook(const char* path, const char* magic, BoardsetLook* look);
// Saves board set setIndex as "Boards\" + name + ".brd", whole or not at all: a failed
// save leaves any old file as it was and says so in the log and on the screen (a message
// box). Returns 1 when the file reached the disk, 0 when it was not written (a failed
// save, or none while a replay is watched).
int32_t WriteBoardFile(Engine& e, const char* name, int32_t setIndex);
// The same with the set written under setName rather than its own name (nullptr: its own).
int32_t WriteBoardFileAs(Engine& e, const char* name, int32_t setIndex, const char* setName);
