// The game state as JSON, written when the main loop ends (--state), for tests outside
// the program.
#pragma once
#include <cstdint>

struct Engine;

// 1 when the file was written.
int32_t WriteStateJson(Engine& e, const char* path);
