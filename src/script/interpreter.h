// The panel-script interpreter (interpreter.cpp): a script runs straight from its text.
#pragma once
#include <cstdint>

struct Engine;

// Runs the script's statements in order; 1 when it ran to its end, else the result of
// the statement that ended it (0 for a quit).
int32_t RunScript(Engine& e, const char* text);
