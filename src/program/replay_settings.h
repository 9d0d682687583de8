// The settings and options that change how a game plays, named in every replay's header:
// the setting rows of the Engine's field registry (core/engine_fields.h), each as scripts
// read it.
#pragma once
#include <cstdint>

#include "content/text_builder.h"
#include "core/engine.h"

// "setting NAME VALUE" lines, in the registry's order of the settings.
void AppendReplaySettings(TextBuilder* text, Engine& e);
