// The high-score file (Highscore.txt): the tables of every loaded board set, each under
// its set's name, so scores follow a board set whatever slot it was loaded into. Read once
// at start-up after the board sets, rewritten once when the main loop has ended.
#pragma once
#include <cstdint>

struct Engine;

// Fills the tables of the loaded board sets; the complaints go to the log. Returns 1.
int32_t ReadHighScores(Engine& e, const char* path);
// Rewrites the file whole or not at all: a failed write leaves the old file as it was.
// Returns 1.
int32_t WriteHighScores(Engine& e, const char* path);
