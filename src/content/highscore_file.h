// The high-score file (Highscore.txt): the tables of every loaded board set, each under
// its set's name, so scores follow a board set whatever slot it was loaded into. Read once
// at start-up after the board sets; rewritten whole each time a score enters a table and
// once more when the main loop has ended, so a crash loses no score already entered.
#pragma once
#include <cstddef>
#include <cstdint>

struct Engine;

// The file the game keeps its tables in, in the working folder.
constexpr const char* kHighScoreFile = "Highscore.txt";

// Fills the tables of the loaded board sets and keeps the lines of the sets not loaded
// (written back unchanged); a file that did not read cleanly is kept as a copy
// (Highscore.txt.bak, ...). The complaints go to the log. Returns 1.
int32_t ReadHighScores(Engine& e, const char* path);
// Rewrites the file whole or not at all: a failed write leaves the old file as it was and
// says so in the log and on the screen (a message box). Returns 1.
int32_t WriteHighScores(Engine& e, const char* path);
// 1 when the last WriteHighScores reached the disk (also before any).
int32_t HighScoresSaved(const Engine& e);
// Copies a name (a player's, a board set's) cut to the field and without its line
// breaks: each name is one field on one line of the file, wherever it came from (a name
// box that took Enter, a script, a file written before names were kept so).
void CopyNameOnOneLine(char* out, size_t outSize, const char* name);
