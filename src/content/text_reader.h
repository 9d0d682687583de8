// The bounded character reader under the engine's text formats (engine files, board files,
// the high-score file). Those formats are read as a series of "reads": each read takes
// characters up to a delimiter (a backtick, a comma, a line feed) with a limit on how many
// it may take. The reader keeps the rules every format depends on in one place:
//  - the delimiter is consumed and not stored;
//  - a read that takes its limit of characters and does not find the delimiter right after
//    them leaves the file unreadable: that read gives what it took, every later read gives
//    an empty text (so the next keyword is empty and the file ends there);
//  - a read that meets the end of the file gives what it took before it; every later read
//    gives an empty text;
//  - a reader whose file could not be opened gives empty texts from the start.
// Bytes are read as they stand (no character translation); a carriage return is an ordinary
// character. Texts are cut to the caller's buffer, never written past it; characters beyond
// the buffer still count towards the limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/saturating.h"

struct TextReader {
  FILE* file = nullptr;
  bool ended = true;        // end of file met, a limit met, or no file: every read is empty
  bool limitMet = false;    // a read met its limit: the rest of the file was not read
  bool readFailed = false;  // the system failed a read: the rest of the file was not read

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader() { Close(); }

  // Opens a data path (backslashes allowed) for reading. Returns false when the file cannot
  // be opened; the reader then gives empty texts.
  bool Open(const char* path);
  void Close();
  // False once every read gives an empty text.
  bool Readable() const { return file && !ended; }

  // One read: characters up to delim or limit characters, into out (cut to outSize - 1 and
  // always terminated; out may be null to discard). Returns how many characters were taken,
  // the delimiter not counted.
  int32_t ReadUntil(char delim, int32_t limit, char* out, size_t outSize);
  template <size_t N>
  int32_t ReadUntil(char delim, int32_t limit, char (&out)[N]) {
    return ReadUntil(delim, limit, out, N);
  }
  // A read whose text is not wanted (the rest of a line, a header).
  void Skip(char delim, int32_t limit) { ReadUntil(delim, limit, nullptr, 0); }
};

// The field conversions of the text formats, as the standard C conversions do them:
// leading blanks are skipped, the number ends at the first character that cannot continue
// it, no number gives 0. Values beyond the 32-bit range saturate instead of overflowing.
int32_t FieldInt(const char* text);
float FieldFloat(const char* text);
// Floats of the text formats become integers by TruncateToInt (platform/saturating.h).
