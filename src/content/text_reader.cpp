// The bounded character reader of the text formats and the field conversions.
#include "content/text_reader.h"

#include <cstdlib>

#include "platform/files.h"

bool TextReader::Open(const char* path) {
  // Lets one reader be opened again without leaking its earlier file.
  Close();
  file = OpenDataFile(path, "rb");
  ended = file == nullptr;
  limitMet = false;
  readFailed = false;
  return file != nullptr;
}

void TextReader::Close() {
  if (file) std::fclose(file);
  file = nullptr;
  ended = true;
}

int32_t TextReader::ReadUntil(char delim, int32_t limit, char* out, size_t outSize) {
  size_t stored = 0;
  int32_t taken = 0;
  if (Readable()) {
    for (;;) {
      // Kept as an int so that a 0xFF byte is not taken for EOF.
      int c = getc_unlocked(file);
      if (c == EOF) {
        ended = true;
        readFailed = ferror(file) != 0;
        break;
      }
      if (static_cast<char>(c) == delim) break;
      // Tested after the delimiter: with a limit of 3, "abc," is a complete read, while "abcd"
      // takes abc, consumes the d and ends the reader.
      if (taken == limit) {
        // The limit is met before the delimiter: nothing more can be read.
        ended = true;
        limitMet = true;
        break;
      }
      if (out && stored + 1 < outSize) out[stored++] = static_cast<char>(c);
      ++taken;
    }
  }
  if (out && outSize > 0) out[stored] = '\0';
  return taken;
}

int32_t FieldInt(const char* text) {
  // strtoll itself stops at the long long limits, so a number too long even for 64 bits still
  // reaches the clamps below.
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float FieldFloat(const char* text) { return std::strtof(text, nullptr); }
