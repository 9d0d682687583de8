// The player's options: options.txt, in the engine text format (the magic and one
// "runfunct" record per option, so the engine's own reader reads it too), holding every
// option the player can set. It is read after the settings and the theme, so the
// player's choices win over the shipped values, and kept up to date while the game runs:
// written whole (a temporary file that replaces the old one) whenever an option changed,
// and at exit. All of it happens only while the script variable SaveOptions is 1 (the
// shipped settings switch it on).
//
// A file that is not wholly right (no magic, an unknown record or option, a value out of
// range, a field too long) is ignored: one log line, nothing of it applied, and the file
// kept aside as options.txt.broken.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/engine_fields.h"

struct Engine;

// The options are the registry's option rows (core/engine_fields.h): script variables,
// each with the values a file may give it, in the order they are written.

// The values a file gave, option by option of the registry's order.
struct OptionValues {
  int32_t value[kMaxOptions];
  uint8_t present[kMaxOptions];
};

constexpr size_t kMaxOptionsFileBytes = 64 * 1024;

// What the keeping of the file knows between calls: part of the Engine, cleared with it.
struct OptionsKeeping {
  char path[1024];                      // empty: "options.txt" in the working folder
  OptionValues loaded;                  // what the file gave at start-up
  int32_t written[kMaxOptions];         // the values options.txt holds now
  uint8_t writeFailed;                  // logged once; tried again when something changes
  char text[kMaxOptionsFileBytes + 1];  // the file as start-up read it
};

// Parses the text of an options file into values; 1 when the whole text is right, else 0
// and a short reason ("line 3: unknown option 'Speed'").
int32_t ParseOptionsText(const char* text, size_t size, OptionValues* out, char* reason, size_t reasonSize);
// The text of an options file holding the current value of every option, each held to
// its range (a script may set any value), so the reader takes it back; its length, or 0
// when it does not fit.
size_t FormatOptionsText(Engine& e, char* out, size_t outSize);

// Where options.txt lives: "options.txt" in the working folder (the start value; also for
// a null or empty path), or a host path of the per-user configuration folder.
void SetOptionsFilePath(Engine& e, const char* path);
const char* OptionsFilePath(const Engine& e);

// Start-up: reads options.txt and applies it when it is whole. ReapplyOptions gives the
// same values again after the device start-up, which sets up the mouse anew.
void ReadOptionsFile(Engine& e);
void ReapplyOptions(Engine& e);
// Writes options.txt now; 1 when it was written.
int32_t WriteOptionsFile(Engine& e);
// The message loop: the values at its start count as written; then once per game frame
// the window's mode is followed and a changed option written.
void StartKeepingOptions(Engine& e);
void KeepOptions(Engine& e);
// The value of every option (kMaxOptions values, in the table's order), and setting them
// back: a replay watched from the game may change options with its clicks, and the
// player's values come back when it ends.
void TakeOptionValues(Engine& e, int32_t* values);
void GiveOptionValuesBack(Engine& e, const int32_t* values);
