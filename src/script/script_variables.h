// The named variables through which panel scripts and widgets reach engine and game
// state: the numeric ones from the Engine's field registry (core/engine_fields.h), the
// string ones from a table in script_variables.cpp. Numeric
// names are compared ignoring case, string names with case.
#pragma once
#include <cstdint>

struct Engine;

// The variable's value, or kUnknownValue (-9000) for a name that is no numeric variable.
int32_t GetScriptValue(Engine& e, const char* name);
// 1 when the name is a numeric variable (also when in_board or in_boardset refused the
// value), 0 otherwise.
int32_t SetScriptValue(Engine& e, int32_t value, const char* name);
// The buffer holds a name on entry; for a string variable it is overwritten with the value
// and 1 is returned. The buffer holds at least bufferSize (>= 50) characters.
int32_t GetScriptString(Engine& e, char* buffer, int32_t bufferSize);
int32_t SetScriptString(Engine& e, const char* name, const char* value);

// The variables' names in their tables' order, for listings such as the state dump: each
// numeric variable once (a second name, as g is Gamemode's, is left out), and each string
// variable.
using ScriptVariableVisit = void (*)(void* user, const char* name);
void ForEachNumericVariable(ScriptVariableVisit visit, void* user);
void ForEachStringVariable(ScriptVariableVisit visit, void* user);
