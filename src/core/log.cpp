// The two logs: Log.txt in the working folder, for support, and the in-game list log
// (ListLog), which keeps the last 9000 characters of what was logged.
#include <cstdio>
#include <cstring>

#include "core/engine.h"

namespace {
constexpr const char* kLogFile = "Log.txt";
constexpr size_t kListLogLineLimit = 300;  // messages this long or longer reach the file only

struct Heading {
  char marker;
  const char* text;
};
constexpr Heading kHeadings[] = {
    {'f', "\nFATAL ERROR"},
    {'s', "\nSETTINGS FILE ERROR"},
    {'x', "\nDIRECTX ERROR"},
};
}  // namespace

int32_t Engine::WriteLogHeader() {
  logMode = 1;
  FILE* file = std::fopen(kLogFile, "wb");
  if (file) {
    std::fprintf(file, "----This is the log file for %s----\n", title);
    std::fprintf(file,
                 "----If there are any problems with %s Please send this file to %s along with "
                 "any other information about your computer/software/OS----",
                 title, supportAddress);
    std::fclose(file);
  }
  return 1;
}

int32_t Engine::Log(const char* message) {
  // The list log sees the message as the file step leaves it: a marker letter becomes a
  // blank once its heading has been written.
  char marked[kListLogLineLimit];
  const char* text = message;
  if (logMode != 0) {
    FILE* file = std::fopen(kLogFile, "ab");
    if (message[0] == ' ') {
      if (file) std::fputs(message, file);
    } else if (message[0] == ':') {
      for (const Heading& heading : kHeadings) {
        if (message[1] != heading.marker) continue;
        if (file) {
          std::fputs(heading.text, file);
          std::fputc(':', file);
          std::fputc(' ', file);
          std::fputs(message + 2, file);
        }
        CopyField(marked, message);
        marked[1] = ' ';
        text = marked;
        break;
      }
    } else if (file) {
      std::fputc('\n', file);
      std::fputs(message, file);
    }
    if (file) std::fclose(file);
  }
  if (strnlen(message, kListLogLineLimit) < kListLogLineLimit) {
    char line[kListLogLineLimit + 1];
    if (text[0] == ' ') {
      CopyField(line, text);
    } else {
      line[0] = '\n';
      CopyField(line + 1, sizeof(line) - 1, text);
    }
    AppendListLog(line);
  }
  return 0;
}

int32_t Engine::AppendListLog(const char* text) {
  // Lines from Engine::Log are at most 300 characters with their line break; a longer
  // text is cut there.
  size_t length = strnlen(text, kListLogLineLimit);
  size_t used = strnlen(ListLog, kListLogSize - 1);
  if (used + length >= kListLogSize) {
    // Drop the oldest text, wherever the cut falls, to make room.
    size_t drop = length + kListLogLineLimit;
    std::memmove(ListLog, ListLog + drop, used - drop);
    used -= drop;
  }
  std::memcpy(ListLog + used, text, length);
  ListLog[used + length] = '\0';
  return 0;
}
