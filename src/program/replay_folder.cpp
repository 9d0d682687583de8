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
#include "core/engine.h"
#include "platform/files.h"
#include "platform/gzip_text.h"

namespace {
ReplayFolderRun& Folder(Engine& e) { return e.program.folder; }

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
int32_t ListReplayNames(ReplayFolderRun& f, int32_t* highest) {
  *highest = 0;
  const int fd = OpenFolder("Replays");
  if (fd < 0) return 0;
  alignas(8) char buf[16384];
  int32_t count = 0;  // f.sorted[0..count) is a heap, the first name on top
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, buf, sizeof(buf));
    if (n <= 0) break;
    for (long off = 0; off < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buf + off);
      off += d->d_reclen;
      if (!(d->d_type == DT_REG || d->d_type == DT_UNKNOWN) || !IsReplayName(d->d_name) ||
          std::strlen(d->d_name) >= sizeof(f.names[0]))
        continue;
      *highest = std::max(*highest, ReplayNumber(d->d_name));
      char* slot = nullptr;
      if (count < kMaxReplayFiles) {
        slot = f.names[count];
      } else if (NameAfter(d->d_name, f.sorted[0])) {
        std::pop_heap(f.sorted, f.sorted + count, NameAfter);  // the oldest kept name goes
        slot = f.sorted[--count];
      } else {
        continue;  // older than every name kept
      }
      std::snprintf(slot, sizeof(f.names[0]), "%s", d->d_name);
      f.sorted[count++] = slot;
      std::push_heap(f.sorted, f.sorted + count, NameAfter);
    }
  }
  close(fd);
  std::sort(f.sorted, f.sorted + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return count;
}
}  // namespace

int64_t ReadReplayFile(Engine& e, const char* path, char* out, size_t outSize, char* error,
                       size_t errorSize) {
  ReplayFolderRun& f = Folder(e);
  bool tooLarge = false;
  const int64_t packed = ReadWhole(path, f.packed, sizeof(f.packed), &tooLarge);
  if (packed < 0) {
    std::snprintf(error, errorSize, packed == -2 ? "it is not a regular file" : "cannot read the file");
    return -1;
  }
  if (tooLarge) {
    std::snprintf(error, errorSize, "the file is too large for a replay");
    return -1;
  }
  const char* reason = "";
  const int64_t size = UnpackGzip(f.packed, static_cast<size_t>(packed), out, outSize, &reason);
  if (size < 0) std::snprintf(error, errorSize, "%s", reason);
  return size;
}

int32_t ReadReplayHeader(Engine& e, const char* path, ReplayHeader* header) {
  ReplayFolderRun& f = Folder(e);
  // The header lines come first and are short: only the beginning is unpacked.
  bool tooLarge = false;
  const int64_t packed = ReadWhole(path, f.packed, sizeof(f.packed), &tooLarge);
  if (packed < 0 || tooLarge) return 0;
  const char* reason = "";
  const int64_t size =
      UnpackGzip(f.packed, static_cast<size_t>(packed), f.headerText, sizeof(f.headerText), &reason, true);
  char error[160];
  return size >= 0 &&
         ParseReplayHeader(f.headerText, static_cast<size_t>(size), header, error, sizeof(error));
}

int32_t HighestReplayNumber(Engine& e) {
  int32_t highest = 0;
  ListReplayNames(Folder(e), &highest);
  return highest;
}

void ReplayPathOf(int32_t number, char* out, size_t outSize) {
  std::snprintf(out, outSize, "Replays\\game-%06d.pxr", number);
}

int32_t ListReplays(Engine& e, ReplayListEntry* entries, int32_t maxEntries) {
  ReplayFolderRun& f = Folder(e);
  int32_t highest = 0;
  const int32_t count = ListReplayNames(f, &highest);
  int32_t listed = 0;
  // Names count up, so the newest come last.
  for (int32_t i = count - 1; i >= 0 && listed < maxEntries; --i) {
    ReplayListEntry& entry = entries[listed];
    std::snprintf(entry.path, sizeof(entry.path), "Replays\\%s", f.sorted[i]);
    if (ReadReplayHeader(e, entry.path, &entry.header)) ++listed;
  }
  return listed;
}

int32_t PruneReplayFolder(Engine& e, int32_t recent) {
  ReplayFolderRun& f = Folder(e);
  const int32_t maxList = static_cast<int32_t>(sizeof(f.list) / sizeof(f.list[0]));
  const int32_t count = ListReplays(e, f.list, maxList);
  int32_t removed = 0;
  for (int32_t i = recent; i < count; ++i) {
    // The best of its set stays: no newer replay of the set scores as much, no older one more.
    bool best = true;
    for (int32_t k = 0; k < count && best; ++k) {
      if (k == i || std::strcmp(f.list[k].header.boardset, f.list[i].header.boardset) != 0) continue;
      if (f.list[k].header.score > f.list[i].header.score) best = false;
      if (f.list[k].header.score == f.list[i].header.score && k < i) best = false;
    }
    if (best) continue;
    if (RemoveDataFile(f.list[i].path)) ++removed;
  }
  return removed;
}
