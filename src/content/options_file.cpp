// options.txt: the table of options, its strict reader, its writer and its keeping.
#include "content/options_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "core/engine_fields.h"
#include "platform/data_folders.h"
#include "platform/files.h"

namespace {
// The option functions here all walk the registry's option rows by the same index, so index i
// means the same option in OptionValues, in a snapshot and in the written file. Arrays indexed
// this way must hold at least this many entries.
int32_t OptionCount() { return EngineFieldCount(kOption); }
const EngineField& OptionField(int32_t i) { return EngineFieldOf(kOption, i); }
const char* OptionName(int32_t i) { return OptionField(i).scriptName; }

constexpr size_t kHeaderLimit = 899;  // the engine reader's limit for a header or a line
constexpr size_t kMagicLimit = 99;
constexpr size_t kFieldLimit = 199;
constexpr int32_t kRecordLimit = 900;
constexpr const char* kHeader =
    "Pellix options: kept by the game, which rewrites this file whenever an option changes.\n";

// The name is a piece of a longer text without a terminator, hence the explicit length. Comparing
// the lengths first keeps a prefix from matching: "Qual" would otherwise pass for "Quality".
int32_t FindOption(const char* name, size_t length) {
  for (int32_t i = 0; i < OptionCount(); ++i)
    if (std::strlen(OptionName(i)) == length && strncasecmp(OptionName(i), name, length) == 0) return i;
  return -1;
}

// "Name=Value" with a whole number in range into the values; false with a reason.
bool ParseStatement(const char* s, size_t n, OptionValues* out, int32_t line, char* reason,
                    size_t reasonSize) {
  const char* equals = static_cast<const char*>(std::memchr(s, '=', n));
  // Without an equals sign the whole statement counts as the name, so the reason can quote it.
  const size_t nameLength = equals ? static_cast<size_t>(equals - s) : n;
  const int32_t option = equals ? FindOption(s, nameLength) : -1;
  if (option < 0) {
    std::snprintf(reason, reasonSize, "line %d: unknown option '%.*s'", line,
                  static_cast<int>(nameLength > 40 ? 40 : nameLength), s);
    return false;
  }
  char number[24];
  // Cannot wrap below zero, since a found option means there was an equals sign. "Quality=2" has n
  // = 9 and a name of 7, which leaves 1 character.
  const size_t digits = n - nameLength - 1;
  if (digits == 0 || digits >= sizeof(number)) {
    std::snprintf(reason, reasonSize, "line %d: %s has no value", line, OptionName(option));
    return false;
  }
  // strtol needs a terminated string, while the value in the text is followed directly by a
  // semicolon, a comma or more text.
  std::memcpy(number, equals + 1, digits);
  number[digits] = '\0';
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would reject a
  // good value.
  errno = 0;
  const long value = std::strtol(number, &end, 10);
  const FieldRange range = OptionField(option).optionRange;
  // The range is checked while the value is still a long, so the cast below cannot change it. The
  // test on *end refuses trailing characters such as "2x".
  if (errno != 0 || end == number || *end != '\0' || value < range.lowest || value > range.highest) {
    std::snprintf(reason, reasonSize, "line %d: %s=%s is not a value from %d to %d", line, OptionName(option),
                  number, static_cast<int>(range.lowest), static_cast<int>(range.highest));
    return false;
  }
  // An option given twice keeps the later value.
  out->value[option] = static_cast<int32_t>(value);
  out->present[option] = 1;
  return true;
}

// One record line (without its line feed) into the values.
bool ParseRecord(const char* s, size_t n, OptionValues* out, int32_t line, char* reason, size_t reasonSize) {
  const char* tick = static_cast<const char*>(std::memchr(s, '`', n));
  if (!tick || static_cast<size_t>(tick - s) != 8 || std::strncmp(s, "runfunct", 8) != 0) {
    std::snprintf(reason, reasonSize, "line %d: not an option record", line);
    return false;
  }
  const char* field = tick + 1;
  // The 9 is "runfunct" and its tick. The check above proved both are there, so this does not
  // wrap.
  const size_t rest = n - 9;
  const char* comma = static_cast<const char*>(std::memchr(field, ',', rest));
  if (!comma) {
    std::snprintf(reason, reasonSize, "line %d: the record has no end", line);
    return false;
  }
  const size_t length = static_cast<size_t>(comma - field);
  if (length > kFieldLimit) {
    std::snprintf(reason, reasonSize, "line %d: a field of %zu characters", line, length);
    return false;
  }
  // Statements "Name=Value;", the last one's semicolon optional.
  size_t at = 0;
  // For "A=1;B=2" (length 7) the first pass parses 0 to 3 and moves to 4; the second finds no
  // semicolon, parses 4 to 7 and ends with at = 8. Empty statements, as in ";;", are skipped.
  while (at < length) {
    const char* semicolon = static_cast<const char*>(std::memchr(field + at, ';', length - at));
    const size_t end = semicolon ? static_cast<size_t>(semicolon - field) : length;
    if (end > at && !ParseStatement(field + at, end - at, out, line, reason, reasonSize)) return false;
    at = end + 1;
  }
  return true;
}

// The whole file when it is a regular file, opened without waiting (a pipe in its place
// never hangs the start-up); its size, 0 for none, or more than the buffer when too large.
// Sets *found when something of that name exists, *regular when it is a file.
size_t ReadRegularFile(const char* path, char* out, size_t outSize, bool* found, bool* regular) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  *found = fd >= 0 || errno != ENOENT;
  *regular = false;
  if (fd < 0) return 0;
  struct stat info;
  size_t size = 0;
  *regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (*regular) {
    // A read may return fewer bytes than asked for, so it is repeated until the end of the file or
    // a full buffer. ReadOptionsFile passes a buffer one byte longer than the limit, so a size
    // above the limit shows that the file is too large.
    while (size < outSize) {
      const ssize_t n = read(fd, out + size, outSize - size);
      if (n <= 0) break;
      size += static_cast<size_t>(n);
    }
  }
  close(fd);
  return size;
}

// Takes the raw values, not held to their ranges; the caller's array needs room for every option.
void Snapshot(Engine& e, int32_t* values) {
  for (int32_t i = 0; i < OptionCount(); ++i) values[i] = ScriptFieldValue(e, OptionField(i));
}

void ApplyValues(Engine& e, const OptionValues& values) {
  for (int32_t i = 0; i < OptionCount(); ++i)
    if (values.present[i]) SetScriptFieldValue(e, OptionField(i), values.value[i]);
}

const char* PathOf(const Engine& e) { return e.optionsFile.path[0] ? e.optionsFile.path : "options.txt"; }

// The folder of a host path, made when it is missing (the per-user configuration folder
// may not exist before the first write).
void MakeParentFolder(const char* path) {
  const char* slash = std::strrchr(path, '/');
  // A bare file name, or one directly under the root, has no folder to make.
  if (!slash || slash == path) return;
  char folder[1024];
  std::snprintf(folder, sizeof(folder), "%.*s", static_cast<int>(slash - path), path);
  MakeFolders(folder);
}
}  // namespace

int32_t ParseOptionsText(const char* text, size_t size, OptionValues* out, char* reason, size_t reasonSize) {
  // Records go straight into out, so after a failure it may hold the values of the lines before
  // the bad one; use it only when the result is 1.
  std::memset(out, 0, sizeof(*out));
  const char* tick =
      static_cast<const char*>(std::memchr(text, '`', size < kHeaderLimit ? size : kHeaderLimit));
  if (!tick) {
    std::snprintf(reason, reasonSize, "no header");
    return 0;
  }
  const char* magic = tick + 1;
  const size_t left = size - static_cast<size_t>(magic - text);
  const char* comma =
      static_cast<const char*>(std::memchr(magic, ',', left < kMagicLimit ? left : kMagicLimit));
  if (!comma || comma - magic != 4 || strncasecmp(magic, "tb10", 4) != 0) {
    std::snprintf(reason, reasonSize, "not made for Tobrask Engine Version 1.0");
    return 0;
  }
  const char* at =
      static_cast<const char*>(std::memchr(comma, '\n', size - static_cast<size_t>(comma - text)));
  int32_t line = 1;
  for (const char* c = text; c < comma; ++c) line += *c == '\n';
  int32_t records = 0;
  // A line feed at the very end of the text starts no further line.
  while (at && at + 1 < text + size) {
    const char* start = at + 1;
    ++line;
    const char* end =
        static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(text + size - start)));
    size_t n = static_cast<size_t>((end ? end : text + size) - start);
    // Accepts files saved with Windows line ends.
    if (n > 0 && start[n - 1] == '\r') --n;
    if (n > kHeaderLimit) {
      std::snprintf(reason, reasonSize, "line %d: a line of %zu characters", line, n);
      return 0;
    }
    // Blank lines count towards the line number but not towards the record limit.
    if (n > 0) {
      if (++records > kRecordLimit) {
        std::snprintf(reason, reasonSize, "more than %d records", kRecordLimit);
        return 0;
      }
      if (!ParseRecord(start, n, out, line, reason, reasonSize)) return 0;
    }
    at = end;
  }
  return 1;
}

size_t FormatOptionsText(Engine& e, char* out, size_t outSize) {
  int32_t values[kMaxOptions] = {};
  Snapshot(e, values);
  int n = std::snprintf(out, outSize, "%s`tb10,\n", kHeader);
  // snprintf returns the length it wanted to write, so n can pass outSize; the loop stops then,
  // before outSize - n could wrap.
  for (int32_t i = 0; i < OptionCount() && n >= 0 && static_cast<size_t>(n) < outSize; ++i) {
    // A script may have set a value no file may hold; the file stays readable.
    const FieldRange range = OptionField(i).optionRange;
    // Only the written number is held to the range, the running value stays: with a range of 0 to
    // 3, a value of 9 is written as 3.
    const int32_t v = static_cast<int32_t>(values[i] < range.lowest    ? range.lowest
                                           : values[i] > range.highest ? range.highest
                                                                       : values[i]);
    n += std::snprintf(out + n, outSize - static_cast<size_t>(n), "runfunct`%s=%d;,\n", OptionName(i), v);
  }
  // Text that was cut short gives 0, so WriteOptionsFile does not replace a good file with half of
  // one.
  return n >= 0 && static_cast<size_t>(n) < outSize ? static_cast<size_t>(n) : 0;
}

void SetOptionsFilePath(Engine& e, const char* path) { CopyField(e.optionsFile.path, path ? path : ""); }

const char* OptionsFilePath(const Engine& e) { return PathOf(e); }

void ReadOptionsFile(Engine& e) {
  OptionsKeeping& keeping = e.optionsFile;
  // Cleared before any early return, so ReapplyOptions sets nothing when there was no file, a
  // refused one, or SaveOptions is off.
  std::memset(&keeping.loaded, 0, sizeof(keeping.loaded));
  keeping.writeFailed = 0;
  if (!e.saveOptions) return;
  const char* path = PathOf(e);
  char line[1400];
  std::snprintf(line, sizeof(line), "Loading Options '%s'....", path);
  e.Log(line);
  bool found = false, regular = false;
  const size_t size = ReadRegularFile(path, keeping.text, sizeof(keeping.text), &found, &regular);
  if (!found) {
    e.Log(" None yet, the defaults hold.");
    return;
  }
  char reason[160];
  // Parsed into a local first, so a file refused halfway leaves keeping.loaded empty.
  OptionValues values;
  if (!regular)
    std::snprintf(reason, sizeof(reason), "not a file");
  else if (size > kMaxOptionsFileBytes)
    std::snprintf(reason, sizeof(reason), "larger than %zu bytes", kMaxOptionsFileBytes);
  // The first two tests repeat the conditions above, so the parser does not run on such a file and
  // the reason already written stays.
  if (regular && size <= kMaxOptionsFileBytes &&
      ParseOptionsText(keeping.text, size, &values, reason, sizeof(reason))) {
    keeping.loaded = values;
    ApplyValues(e, keeping.loaded);
    e.Log(" Done.");
    return;
  }
  // The player's own text is kept aside for a look: the exit write replaces the file. A
  // run that watches a replay replaces nothing, so the file stays where it is.
  char kept[1100];
  std::snprintf(kept, sizeof(kept), "%s.broken", path);
  if (regular && !PlayerDataReadOnly() && std::rename(path, kept) == 0)
    std::snprintf(line, sizeof(line), " Ignored (%s), the defaults hold; kept as '%s'.", reason, kept);
  else
    std::snprintf(line, sizeof(line), " Ignored (%s), the defaults hold.", reason);
  e.Log(line);
}

void ReapplyOptions(Engine& e) { ApplyValues(e, e.optionsFile.loaded); }

int32_t WriteOptionsFile(Engine& e) {
  if (PlayerDataReadOnly()) return 0;
  char text[4096];
  const size_t size = FormatOptionsText(e, text, sizeof(text));
  OptionsKeeping& keeping = e.optionsFile;
  const char* path = PathOf(e);
  MakeParentFolder(path);
  // Recorded even when the write below fails, otherwise KeepOptions would see a difference and try
  // again on each frame. The values are the unclamped ones, so an option outside its range does
  // not cause endless rewrites either.
  Snapshot(e, keeping.written);
  if (size > 0 && ReplaceFileAtomically(path, text, size)) {
    keeping.writeFailed = 0;
    return 1;
  }
  // Logs the first failure only; a successful write clears the flag, so a later failure is logged
  // again.
  if (!keeping.writeFailed) {
    char line[1200];
    std::snprintf(line, sizeof(line), "Options File '%s' could not be written", path);
    e.Log(line);
  }
  keeping.writeFailed = 1;
  return 0;
}

void StartKeepingOptions(Engine& e) { Snapshot(e, e.optionsFile.written); }

void TakeOptionValues(Engine& e, int32_t* values) { Snapshot(e, values); }

void GiveOptionValuesBack(Engine& e, const int32_t* values) {
  // Sets every option, whereas ApplyValues sets just those the file named.
  for (int32_t i = 0; i < OptionCount(); ++i) SetScriptFieldValue(e, OptionField(i), values[i]);
}

void KeepOptions(Engine& e) {
  if (!e.saveOptions || PlayerDataReadOnly()) return;
  // A slider being dragged or a key being chosen is written once it is let go.
  if (e.buttonState > 0 || KeyCaptureAction(e) >= 0) return;
  int32_t now[kMaxOptions] = {};
  Snapshot(e, now);
  for (int32_t i = 0; i < OptionCount(); ++i) {
    if (now[i] == e.optionsFile.written[i]) continue;
    // Automatic quality moves the level by itself; that alone is no change of the player's.
    if (e.aQuality && std::strcmp(OptionName(i), "Quality") == 0) continue;
    // One write holds all options and refreshes the written values itself, so the first difference
    // is enough. The current Quality goes into the file along with the change that caused the
    // write.
    WriteOptionsFile(e);
    return;
  }
}
