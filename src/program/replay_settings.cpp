// The replay settings: the registry's setting rows (core/engine_fields.h), the script
// variables whose values change play, each written as scripts read it.
#include "program/replay_settings.h"

#include <cstdio>

#include "core/engine_fields.h"

void AppendReplaySettings(TextBuilder* text, Engine& e) {
  char line[64];
  for (int32_t i = 0; i < EngineFieldCount(kReplaySetting); ++i) {
    const EngineField& f = EngineFieldOf(kReplaySetting, i);
    std::snprintf(line, sizeof(line), "setting %s %d\n", f.scriptName, ScriptFieldValue(e, f));
    AppendText(text, line);
  }
}
