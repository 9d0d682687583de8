// The high-score file. After a first line that is skipped, "setboardset" lines select a
// board set by name and the "highscore" lines after them fill its table in file order.
#include "content/highscore_file.h"

#include <strings.h>

#include <cstring>

#include "content/text_builder.h"
#include "content/text_reader.h"
#include "core/engine.h"
#include "platform/files.h"

namespace {
constexpr size_t kFieldLimit = 199;  // fields, keywords and the rest of a line
constexpr int32_t kRecordLines = 900;
constexpr int32_t kNoSet = -1;       // the last "setboardset" named no loaded set

// The whole file: its first line, and per board set its name line and 20 score lines.
constexpr size_t kMaxLineBytes = 64;
constexpr size_t kMaxFileBytes = kMaxLineBytes * (1 + kMaxBoardsets * (1 + kMaxHighScores));
char s_fileText[kMaxFileBytes];

// The loaded board set of this name (case counts); the name is cut to the field first, as
// the board reader cut the set's own name.
int32_t FindLoadedBoardset(const World& world, const char* text) {
  char name[sizeof(Boardset::name)];
  CopyField(name, text);
  for (int32_t i = 0; i < kMaxBoardsets; ++i)
    if (world.boardsets[i].used && std::strcmp(world.boardsets[i].name, name) == 0) return i;
  return kNoSet;
}

HighScoreEntry* FirstFreeEntry(Boardset& set) {
  for (HighScoreEntry& entry : set.highscores)
    if (entry.score <= 0) return &entry;
  return nullptr;
}
}  // namespace

int32_t ReadHighScores(Engine& e, const char* path) {
  TextReader reader;
  if (!reader.Open(path)) e.Log(" Highscore file not found.");

  int32_t selected = 0;
  char text[kFieldLimit + 1];
  char keyword[kFieldLimit + 1];
  for (int32_t n = 0; n < kRecordLines; ++n) {
    reader.Skip('\n', kFieldLimit);  // the first time: the first line
    reader.ReadUntil('`', kFieldLimit, keyword);
    if (strcasecmp(keyword, "highscore") == 0) {
      // Lines after a "setboardset" that named no loaded set are skipped, rather than
      // joining the table of whichever set was selected before.
      if (selected == kNoSet) continue;
      HighScoreEntry* entry = FirstFreeEntry(e.world.boardsets[selected]);
      if (!entry) continue;  // a full table skips the line
      reader.ReadUntil(',', kFieldLimit, text);
      CopyField(entry->name, text);
      reader.ReadUntil(',', kFieldLimit, text);
      entry->score = FieldInt(text);
    } else if (strcasecmp(keyword, "setboardset") == 0) {
      reader.ReadUntil(',', kFieldLimit, text);
      selected = FindLoadedBoardset(e.world, text);
    }
  }
  reader.Close();
  e.Log(" Done");
  return 1;
}

int32_t WriteHighScores(Engine& e, const char* path) {
  e.Log("Saving Highscore File");
  TextBuilder text = MakeTextBuilder(s_fileText, sizeof(s_fileText));
  AppendText(&text, "Highscore file\n");
  for (const Boardset& set : e.world.boardsets) {
    if (set.used == 0) continue;
    AppendText(&text, "setboardset`");
    AppendFieldValue(&text, set.name);
    AppendText(&text, ",\n");
    for (const HighScoreEntry& entry : set.highscores) {
      if (entry.score == 0) continue;
      AppendText(&text, "highscore`");
      AppendFieldValue(&text, entry.name);
      AppendText(&text, ",");
      AppendInt(&text, entry.score);
      AppendText(&text, ",\n");
    }
  }
  if (text.overflowed || !ReplaceFileAtomically(path, text.data, text.length))
    e.Log(" Unable to open high score file.");
  e.Log(" Done");
  return 1;
}
