// The two settings records of the engine text files: "settings" (log mode, device size,
// windowed, multisampling, quality) and "deftheme" (the theme index).
#pragma once
#include "content/text_reader.h"

struct Engine;

// Reads the fields of a "settings" line and applies them.
void ReadSettingsRecord(Engine& e, TextReader& reader);
// Reads the field of a "deftheme" line and applies it.
void ReadDefaultThemeRecord(Engine& e, TextReader& reader);
