// The game's state at the first frame of a replay: every engine value that the frames
// after it read (score, lives, the board in play, the panels of the theme, the timed
// messages, the pointer, the keys, the frame timer, the random numbers, falling bonuses,
// the list log ...), written as "state" lines and put back before the replay plays. The
// board's pieces need no lines: the first frame starts the board afresh from the board
// set, which the replay names.
#pragma once
#include <cstdint>

#include "content/text_builder.h"
#include "core/engine.h"
#include "program/replay_devices.h"

// Appends the state lines ("state NAME VALUES\n") of the engine and the devices.
void AppendReplayState(TextBuilder* text, Engine& e, const ReplayDevices& devices);
// One state line without its "state " word. Checks it and, when e is not null, puts it
// back (devices receive the device lines). 0 and a reason for a line that is no state.
int32_t ApplyReplayStateLine(const char* line, Engine* e, ReplayDevices* devices, const char** reason);
