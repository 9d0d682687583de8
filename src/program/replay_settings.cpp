// The replay settings table.
#include "program/replay_settings.h"

#include <cstdio>

#include "script/script_variables.h"

namespace {
// The script variables whose values change play: pointer speeds, the quality (and its
// automatic change), panel animation, where it ends and which panels slide, the panels'
// close zones that take clicks, the loop check that can stop a frame, and the play feel
// (the serve, the paddle's follow, the eye kept within the walls, Escape's question).
const char* const kPlaySettings[] = {"Mousespeed", "EMSpeed",   "Quality",      "AQuality", "PannAnim",
                                     "LoopCheck",  "Serve",     "PaddleFollow", "CamBound", "ConfirmQuit",
                                     "PannSnap",   "PannClose", "PannSteady"};
}  // namespace

void AppendReplaySettings(TextBuilder* text, Engine& e) {
  char line[64];
  for (const char* name : kPlaySettings) {
    std::snprintf(line, sizeof(line), "setting %s %d\n", name, GetScriptValue(e, name));
    AppendText(text, line);
  }
}
