// The settings records. A later line overrides an earlier one, in whichever engine file it
// stands; a width or height of 0 (or no number) is refused and the old value kept.
#include "content/settings.h"

#include "content/engine_file.h"
#include "core/engine.h"

void ReadSettingsRecord(Engine& e, TextReader& reader) {
  e.logMode = ReadIntField(reader, kShortFieldLimit);
  int32_t width = ReadIntField(reader);
  if (width != 0)
    e.deviceWidth = width;
  else
    e.Log("Settings File Error: Device Width");
  int32_t height = ReadIntField(reader);
  if (height != 0)
    e.deviceHeight = height;
  else
    e.Log("Settings File Error: Device Height");
  e.windowed = ReadIntField(reader);
  e.multiSampling = ReadIntField(reader);
  e.quality = ReadIntField(reader);
  // The height is never 0 once the shell has set its defaults; an engine that never had
  // them keeps its aspect rather than dividing by 0.
  if (e.deviceHeight != 0) e.aspect = static_cast<float>(static_cast<double>(e.deviceWidth) / e.deviceHeight);
}

void ReadDefaultThemeRecord(Engine& e, TextReader& reader) {
  int32_t theme = ReadIntField(reader);
  // The theme index picks one of the ten themes whose panels are processed; an index
  // outside them would name no theme, so it is refused and the old one kept.
  if (theme >= 0 && theme < kMaxThemes)
    e.currentTheme = theme;
  else
    e.Log("Settings File Error: Theme");
}
