// The settings and options that change how a game plays, named in every replay's header:
// one table, read through the script variables.
#pragma once
#include <cstdint>

#include "content/text_builder.h"
#include "core/engine.h"

// "setting NAME VALUE" lines for the table's variables.
void AppendReplaySettings(TextBuilder* text, Engine& e);
