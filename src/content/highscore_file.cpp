// The high-score file. After a first line that is skipped, "setboardset" lines select a
// board set by name and the "highscore" lines after them fill its table in file order.
//
// Nothing in the file is ever lost by rewriting it: the lines of board sets not loaded in
// this run are carried through unchanged, and a file that did not read cleanly (a read
// error, a field over its limit, a line the reader does not know, more entries than a
// table holds) is kept under a copy's name before the first rewrite can replace it. Loaded
// sets have names of their own, so the file holds one block a name; an older file that
// names a set twice gives its second block to the set loaded as "name (2)".
#include "content/highscore_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "content/boardset_names.h"
#include "content/text_builder.h"
#include "content/text_reader.h"
#include "content/translation.h"
#include "core/engine.h"
#include "core/message_slots.h"
#include "platform/files.h"

namespace {
constexpr size_t kFieldLimit = 199;  // fields, keywords and the rest of a line
// Every line is read, wherever a loaded set's block stands (the game's own file holds at
// most 1 + 10 x 21 + 900 lines); past this many the file is taken as not the game's.
constexpr int32_t kRecordLines = kHighScoreRecordLines;
constexpr int32_t kNoSet = -1;  // the last "setboardset" named no loaded set

// The loaded board set of this name (case counts); the name is cut to the field first, as
// the board reader cut the set's own name, and line breaks count on neither side, as the
// writer leaves them out.
int32_t FindLoadedBoardset(const World& world, const char* text) {
  char name[sizeof(Boardset::name)], loaded[sizeof(Boardset::name)];
  CopyNameOnOneLine(name, sizeof(name), text);
  for (int32_t i = 0; i < kMaxBoardsets; ++i) {
    if (!world.boardsets[i].used) continue;
    CopyNameOnOneLine(loaded, sizeof(loaded), world.boardsets[i].name);
    if (std::strcmp(loaded, name) == 0) return i;
  }
  return kNoSet;
}

// The set names the file's "setboardset" lines have named so far, as cut to the field,
// are the run buffers' namedSets.
bool NamedBefore(const RunBuffers& run, const char* name) {
  for (int32_t i = 0; i < run.namedSetCount; ++i)
    if (std::strcmp(run.namedSets[i], name) == 0) return true;
  return false;
}

// The name a "setboardset" line selects. A file written before loaded sets had names of
// their own may name one set twice: the writer wrote the second set of that name, which
// is now loaded as "name (2)", after the first, so the second block is that set's (and
// is carried under that name when it is not loaded), never a second helping of the
// first set's table. 1 when the line repeated a name.
int32_t SelectedName(RunBuffers& run, char* text, size_t size) {
  BoardsetName name;
  CopyField(name, text);
  bool repeated = NamedBefore(run, name);
  for (int32_t n = 2; repeated && n <= kRecordLines + 1; ++n) {
    BoardsetName numbered;
    NumberedBoardsetName(text, n, numbered);
    if (NamedBefore(run, numbered)) continue;
    CopyField(name, numbered);
    CopyField(text, size, numbered);
    break;
  }
  if (run.namedSetCount < kRecordLines) CopyField(run.namedSets[run.namedSetCount++], name);
  return repeated ? 1 : 0;
}

// A name field, with its line breaks left out.
template <size_t N>
void AppendName(TextBuilder* text, const char (&field)[N]) {
  char whole[N + 1], name[N + 1];
  CopyField(whole, sizeof(whole), field);  // a field that fills its array has no terminator
  CopyNameOnOneLine(name, sizeof(name), whole);
  AppendFieldValue(text, name);
}

HighScoreEntry* FirstFreeEntry(Boardset& set) {
  for (HighScoreEntry& entry : set.highscores)
    if (entry.score <= 0) return &entry;
  return nullptr;
}

// A score field the writer could have written: a decimal integer within 32 bits, not 0
// (an empty entry is never written).
bool IsWrittenScore(const char* text) {
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (digits[0] == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits)) return false;
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return errno == 0 && value != 0 && value >= INT32_MIN && value <= INT32_MAX;
}

// False when there is no room left for the line.
bool Carry(CarriedHighScores& carried, int32_t setLine, const char* name, const char* score) {
  if (carried.count >= kMaxCarriedHighScoreLines) return false;
  CarriedHighScoreLine& line = carried.lines[carried.count++];
  line.setLine = setLine;
  CopyNameOnOneLine(line.name, sizeof(line.name), name);
  CopyField(line.score, score);
  return true;
}

// Keeps a file that did not read cleanly, so the first rewrite cannot lose what it held;
// false when it holds scores and no copy could be kept. While a replay is watched nothing
// rewrites the file: it stays as it is, without a copy.
bool KeepUncleanFile(Engine& e, const char* path) {
  if (PlayerDataReadOnly()) {
    e.Log(" Highscore file did not read cleanly: left as it is while a replay is watched");
    return false;
  }
  char host[1024];
  HostPath(path, host, sizeof(host));
  struct stat info;
  if (stat(host, &info) != 0 || !S_ISREG(info.st_mode)) return true;  // nothing that holds scores
  char copy[1100];
  char line[1300];
  const bool kept = KeepCopyOfFile(path, copy, sizeof(copy)) != 0;
  if (kept)
    std::snprintf(line, sizeof(line), " Highscore file did not read cleanly: kept as '%s'", copy);
  else
    std::snprintf(line, sizeof(line),
                  " Highscore file did not read cleanly, and no copy could be kept (all %d names of "
                  "copies taken?): it is not rewritten in this run",
                  static_cast<int>(kMaxKeptCopies));
  e.Log(line);
  return kept;
}
}  // namespace

int32_t ReadHighScores(Engine& e, const char* path) {
  CarriedHighScores& carried = e.world.carriedHighScores;
  carried.count = 0;
  carried.leaveFileAsItIs = 0;
  TextReader reader;
  bool clean = reader.Open(path);
  if (!clean) e.Log(" Highscore file not found.");

  int32_t selected = 0;
  bool setNamed = false;
  e.run.namedSetCount = 0;
  char text[kFieldLimit + 1];
  char score[kFieldLimit + 1];
  char keyword[kFieldLimit + 1];
  int32_t n = 0;
  for (; n < kRecordLines && reader.Readable(); ++n) {
    reader.Skip('\n', kFieldLimit);  // the first time: the first line
    reader.ReadUntil('`', kFieldLimit, keyword);
    if (strcasecmp(keyword, "highscore") == 0) {
      reader.ReadUntil(',', kFieldLimit, text);
      reader.ReadUntil(',', kFieldLimit, score);
      // Lines after a "setboardset" that named no loaded set are carried as they stand,
      // rather than joining the table of whichever set was selected before.
      if (selected == kNoSet) {
        if (!Carry(carried, 0, text, score)) clean = false;
        continue;
      }
      // Before any set is named a line joins set 0, which keeps it only when in use.
      clean = clean && (setNamed || e.world.boardsets[0].used) && IsWrittenScore(score);
      HighScoreEntry* entry = FirstFreeEntry(e.world.boardsets[selected]);
      if (!entry) {
        clean = false;  // a full table skips the line
        continue;
      }
      if (entry->score < 0) clean = false;  // a negative score read before gives up its slot
      if (std::strlen(text) >= sizeof(entry->name)) clean = false;  // the name is cut
      CopyNameOnOneLine(entry->name, sizeof(entry->name), text);
      entry->score = FieldInt(score);
    } else if (strcasecmp(keyword, "setboardset") == 0) {
      reader.ReadUntil(',', kFieldLimit, text);
      if (SelectedName(e.run, text, sizeof(text))) clean = false;  // the old file is kept as it was
      selected = FindLoadedBoardset(e.world, text);
      setNamed = true;
      if (selected == kNoSet && !Carry(carried, 1, text, "")) clean = false;
    } else if (keyword[0] != '\0') {
      clean = false;  // a line the writer never writes
    }
  }
  // The file read whole: its end reached, no limit met, no failed read.
  if (reader.limitMet || reader.readFailed || (n == kRecordLines && reader.Readable())) clean = false;
  reader.Close();
  if (!clean && !KeepUncleanFile(e, path)) carried.leaveFileAsItIs = 1;
  e.Log(" Done");
  return 1;
}

int32_t WriteHighScores(Engine& e, const char* path) {
  e.Log("Saving Highscore File");
  if (PlayerDataReadOnly()) {
    e.Log(" Not written: a replay is being watched");
    return 1;
  }
  TextBuilder text = MakeTextBuilder(e.run.highScoreText, sizeof(e.run.highScoreText));
  AppendText(&text, "Highscore file\n");
  for (const Boardset& set : e.world.boardsets) {
    if (set.used == 0) continue;
    AppendText(&text, "setboardset`");
    AppendName(&text, set.name);
    AppendText(&text, ",\n");
    for (const HighScoreEntry& entry : set.highscores) {
      if (entry.score == 0) continue;
      AppendText(&text, "highscore`");
      AppendName(&text, entry.name);
      AppendText(&text, ",");
      AppendInt(&text, entry.score);
      AppendText(&text, ",\n");
    }
  }
  const CarriedHighScores& carried = e.world.carriedHighScores;
  for (int32_t i = 0; i < carried.count && i < kMaxCarriedHighScoreLines; ++i) {
    const CarriedHighScoreLine& line = carried.lines[i];
    AppendText(&text, line.setLine ? "setboardset`" : "highscore`");
    AppendName(&text, line.name);
    if (!line.setLine) {
      AppendText(&text, ",");
      AppendFieldValue(&text, line.score);
    }
    AppendText(&text, ",\n");
  }
  if (e.world.carriedHighScores.leaveFileAsItIs) {
    e.Log(" Highscore file left as it is: it did not read cleanly and no copy of it could be kept.");
    e.run.highScoreWriteFailed = 1;
  } else {
    e.run.highScoreWriteFailed = text.overflowed || !ReplaceFileAtomically(path, text.data, text.length);
    if (e.run.highScoreWriteFailed) e.Log(" Unable to open high score file.");
  }
  e.Log(" Done");
  if (e.run.highScoreWriteFailed) CreateMessage(e, 5, Translate(e, "The high scores could not be saved"));
  return 1;
}

int32_t HighScoresSaved(const Engine& e) { return e.run.highScoreWriteFailed ? 0 : 1; }

void CopyNameOnOneLine(char* out, size_t outSize, const char* name) {
  if (outSize == 0) return;
  size_t n = 0;
  for (size_t i = 0; name[i] != '\0' && n + 1 < outSize; ++i)
    if (name[i] != '\n' && name[i] != '\r') out[n++] = name[i];
  out[n] = '\0';
}
