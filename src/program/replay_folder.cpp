// The replay folder.
#include "program/replay_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "content/world.h"
#include "platform/files.h"
#include "platform/gzip_text.h"

namespace {
constexpr int32_t kMaxReplayFiles = 512;
char s_names[kMaxReplayFiles][256];
char* s_sorted[kMaxReplayFiles];
ReplayListEntry s_list[kMaxReplayFiles];
char s_packed[kMaxReplayText + 65536];
char s_headerText[16 * 1024];

bool IsReplayName(const char* name) {
  const size_t n = std::strlen(name);
  return n > 4 && std::strcmp(name + n - 4, ".pxr") == 0;
}

// The whole file into buf with plain reads (nothing allocated); its size, -1 when it
// cannot be read, -2 when it is no regular file (a FIFO would wait for a writer for ever).
int64_t ReadWhole(const char* path, char* buf, size_t size, bool* tooLarge) {
  char host[1024];
  ReadableHostPath(path, host, sizeof(host));
  const int fd = OpenRegularFileDescriptor(host);
  struct stat info;
  if (fd < 0) return stat(host, &info) == 0 && !S_ISREG(info.st_mode) ? -2 : -1;
  size_t got = 0;
  *tooLarge = false;
  for (;;) {
    if (got == size) {
      char probe;
      *tooLarge = read(fd, &probe, 1) > 0;
      break;
    }
    const ssize_t n = read(fd, buf + got, size - got);
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return static_cast<int64_t>(got);
}
// The number of a replay's name ("game-000012.pxr"), or 0 for another name.
int32_t ReplayNumber(const char* name) {
  int number = 0;
  char tail[8] = "";
  return std::sscanf(name, "game-%d.%7s", &number, tail) == 2 && std::strcmp(tail, "pxr") == 0 && number > 0
             ? number
             : 0;
}

bool NameAfter(const char* a, const char* b) { return std::strcmp(a, b) > 0; }

// The names of the newest replays in the working folder's Replays/ (the last
// kMaxReplayFiles by name, of all there are), sorted; read with the directory system
// call itself, which allocates nothing (the C library's directory reading does). The
// highest replay number of all of them goes to *highest. A Replays/ that is a symbolic
// link is not the game's: nothing is listed in it (files.h).
int32_t ListReplayNames(int32_t* highest) {
  *highest = 0;
  const int fd = OpenFolder("Replays");
  if (fd < 0) return 0;
  alignas(8) char buf[16384];
  int32_t count = 0;  // s_sorted[0..count) is a heap, the first name on top
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, buf, sizeof(buf));
    if (n <= 0) break;
    for (long off = 0; off < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buf + off);
      off += d->d_reclen;
      if (!(d->d_type == DT_REG || d->d_type == DT_UNKNOWN) || !IsReplayName(d->d_name) ||
          std::strlen(d->d_name) >= sizeof(s_names[0]))
        continue;
      *highest = std::max(*highest, ReplayNumber(d->d_name));
      char* slot = nullptr;
      if (count < kMaxReplayFiles) {
        slot = s_names[count];
      } else if (NameAfter(d->d_name, s_sorted[0])) {
        std::pop_heap(s_sorted, s_sorted + count, NameAfter);  // the oldest kept name goes
        slot = s_sorted[--count];
      } else {
        continue;  // older than every name kept
      }
      std::snprintf(slot, sizeof(s_names[0]), "%s", d->d_name);
      s_sorted[count++] = slot;
      std::push_heap(s_sorted, s_sorted + count, NameAfter);
    }
  }
  close(fd);
  std::sort(s_sorted, s_sorted + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return count;
}
}  // namespace

int64_t ReadReplayFile(const char* path, char* out, size_t outSize, char* error, size_t errorSize) {
  bool tooLarge = false;
  const int64_t packed = ReadWhole(path, s_packed, sizeof(s_packed), &tooLarge);
  if (packed < 0) {
    std::snprintf(error, errorSize, packed == -2 ? "it is not a regular file" : "cannot read the file");
    return -1;
  }
  if (tooLarge) {
    std::snprintf(error, errorSize, "the file is too large for a replay");
    return -1;
  }
  const char* reason = "";
  const int64_t size = UnpackGzip(s_packed, static_cast<size_t>(packed), out, outSize, &reason);
  if (size < 0) std::snprintf(error, errorSize, "%s", reason);
  return size;
}

int32_t ReadReplayHeader(const char* path, ReplayHeader* header) {
  // The header lines come first and are short: only the beginning is unpacked.
  bool tooLarge = false;
  const int64_t packed = ReadWhole(path, s_packed, sizeof(s_packed), &tooLarge);
  if (packed < 0 || tooLarge) return 0;
  const char* reason = "";
  const int64_t size =
      UnpackGzip(s_packed, static_cast<size_t>(packed), s_headerText, sizeof(s_headerText), &reason, true);
  char error[160];
  return size >= 0 &&
         ParseReplayHeader(s_headerText, static_cast<size_t>(size), header, error, sizeof(error));
}

int32_t HighestReplayNumber() {
  int32_t highest = 0;
  ListReplayNames(&highest);
  return highest;
}

void ReplayPathOf(int32_t number, char* out, size_t outSize) {
  std::snprintf(out, outSize, "Replays\\game-%06d.pxr", number);
}

int32_t ListReplays(ReplayListEntry* entries, int32_t maxEntries) {
  int32_t highest = 0;
  const int32_t count = ListReplayNames(&highest);
  int32_t listed = 0;
  // Names count up, so the newest come last.
  for (int32_t i = count - 1; i >= 0 && listed < maxEntries; --i) {
    ReplayListEntry& entry = entries[listed];
    std::snprintf(entry.path, sizeof(entry.path), "Replays\\%s", s_sorted[i]);
    if (ReadReplayHeader(entry.path, &entry.header)) ++listed;
  }
  return listed;
}

int32_t PruneReplayFolder(int32_t recent) {
  const int32_t maxList = static_cast<int32_t>(sizeof(s_list) / sizeof(s_list[0]));
  const int32_t count = ListReplays(s_list, maxList);
  int32_t removed = 0;
  for (int32_t i = recent; i < count; ++i) {
    // The best of its set stays: no newer replay of the set scores as much, no older one more.
    bool best = true;
    for (int32_t k = 0; k < count && best; ++k) {
      if (k == i || std::strcmp(s_list[k].header.boardset, s_list[i].header.boardset) != 0) continue;
      if (s_list[k].header.score > s_list[i].header.score) best = false;
      if (s_list[k].header.score == s_list[i].header.score && k < i) best = false;
    }
    if (best) continue;
    if (RemoveDataFile(s_list[i].path)) ++removed;
  }
  return removed;
}
