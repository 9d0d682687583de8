// The two logs: Log.txt in the working folder, for support, and the in-game list log
// (ListLog), which keeps the last 9000 characters of what was logged.
//
// Log.txt is never followed when it is a symbolic link (its target would be overwritten),
// and a write that fails (a full disk, a file-size limit) stops the file for the rest of
// the run: the game and the list log go on.
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
constexpr int kLogOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

void StopLogFile(Engine& e, const char* why) {
  e.run.logFileStopped = 1;
  char line[160];
  std::snprintf(line, sizeof(line), "\nLog.txt %s: no more is written to it", why);
  e.AppendListLog(line);
}

// Writes the pieces whole, going on where a short write stopped; false when a write
// failed.
bool WritePieces(int fd, const iovec* pieces, int32_t count) {
  iovec rest[3];
  for (int32_t i = 0; i < count; ++i) rest[i] = pieces[i];
  int32_t first = 0;
  while (first < count) {
    if (rest[first].iov_len == 0) {
      ++first;
      continue;
    }
    const ssize_t written = writev(fd, rest + first, count - first);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    size_t left = static_cast<size_t>(written);
    while (first < count && left >= rest[first].iov_len) left -= rest[first++].iov_len;
    if (first < count) {
      rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + left;
      rest[first].iov_len -= left;
    }
  }
  return true;
}

// The file is opened and closed again for every message, so it is complete whenever the
// program stops. Plain system calls: a message logged inside a frame allocates nothing.
void AppendToLogFile(Engine& e, const iovec* pieces, int32_t count) {
  if (e.run.logFileStopped) return;
  const int fd = open(kLogFile, kLogOpenFlags | O_APPEND, 0666);
  if (fd < 0) {
    if (errno == ELOOP) StopLogFile(e, "is a symbolic link");
    return;
  }
  if (!WritePieces(fd, pieces, count)) StopLogFile(e, "could not be written");
  close(fd);
}
}  // namespace

int32_t Engine::WriteLogHeader() {
  logMode = 1;
  run.logFileStopped = 0;
  char header[600];
  const int length =
      std::snprintf(header, sizeof(header),
                    "----This is the log file for %s----\n----If there are any problems with %s Please send "
                    "this file to %s along with any other information about your computer/software/OS----",
                    title, title, supportAddress);
  const int fd = open(kLogFile, kLogOpenFlags | O_TRUNC, 0666);
  if (fd < 0) {
    if (errno == ELOOP) StopLogFile(*this, "is a symbolic link");
    return 1;
  }
  const iovec piece{header, length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof(header) - 1)};
  if (!WritePieces(fd, &piece, 1)) StopLogFile(*this, "could not be written");
  close(fd);
  return 1;
}

int32_t Engine::Log(const char* message) {
  // The list log sees the message as the file step leaves it: a marker letter becomes a
  // blank once its heading has been written.
  char marked[kListLogLineLimit];
  const char* text = message;
  // The pieces written to the file, in order; ": " follows a heading.
  iovec pieces[3];
  int32_t count = 0;
  auto add = [&pieces, &count](const char* piece) {
    pieces[count++] = iovec{const_cast<char*>(piece), std::strlen(piece)};
  };
  if (message[0] == ' ') {
    add(message);
  } else if (message[0] == ':') {
    for (const Heading& heading : kHeadings) {
      if (message[1] != heading.marker) continue;
      add(heading.text);
      add(": ");
      add(message + 2);
      if (logMode != 0) {
        CopyField(marked, message);
        marked[1] = ' ';
        text = marked;
      }
      break;
    }
  } else {
    add("\n");
    add(message);
  }
  if (logMode != 0) AppendToLogFile(*this, pieces, count);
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
