// Files and folders with data paths.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform_state.h"

namespace {
void LogFileProblem(const char* what, const char* path) {
  if (!g_platformState.fileLog) return;
  char line[1500];
  std::snprintf(line, sizeof(line), "'%s' %s", path, what);
  g_platformState.fileLog(line);
}

// folder + "/" + name, without a second separator when the folder ends in one.
void JoinPath(const char* folder, const char* name, char* out, size_t outSize) {
  const size_t length = std::strlen(folder);
  const char* separator = length > 0 && folder[length - 1] == '/' ? "" : "/";
  std::snprintf(out, outSize, "%s%s%s", folder, separator, name);
}

// The name of a temporary file of the writer: its prefix, then six characters of mkstemp.
bool IsOwnTemporaryName(const char* name) {
  return std::strncmp(name, kTemporaryFilePrefix, sizeof(kTemporaryFilePrefix) - 1) == 0;
}

// A temporary file of the writer before its names began with the prefix:
// "<name>.tmp-" and six characters of mkstemp.
bool IsOldTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  return length > 11 && std::strncmp(name + length - 11, ".tmp-", 5) == 0;
}

bool Exists(const char* hostPath) { return access(hostPath, F_OK) == 0; }

bool ReadOnlyMode(const char* mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

bool ByName(const FolderEntry& a, const FolderEntry& b) { return std::strcmp(a.name, b.name) < 0; }

// The entries of one host folder with the smallest names, at most `room` of them, into
// entries[0..] (sorted by name); names found among skip[0..skipCount) (sorted) are left
// out. The names left out for want of room are added to *cut. Every entry of the folder
// is looked at before any is left out, so what a full listing keeps does not depend on
// the order the file system gives them in.
int32_t GatherFolder(const char* host, FolderEntry* entries, int32_t room, const FolderEntry* skip,
                     int32_t skipCount, int64_t* cut) {
  DIR* dir = opendir(host);
  if (!dir || room <= 0) {
    if (dir) closedir(dir);
    return 0;
  }
  int32_t count = 0;  // entries[0..count) is a heap, the largest name on top
  while (dirent* entry = readdir(dir)) {
    if (IsOwnTemporaryName(entry->d_name)) continue;  // a file being written, or a stale one
    FolderEntry probe;
    std::snprintf(probe.name, sizeof(probe.name), "%s", entry->d_name);
    if (skipCount > 0 && std::binary_search(skip, skip + skipCount, probe, ByName))
      continue;  // the working folder's entry of this name wins
    if (count == room && !ByName(probe, entries[0])) {
      ++*cut;  // past every name kept so far
      continue;
    }
    char full[1400];
    JoinPath(host, entry->d_name, full, sizeof(full));
    // Only folders and regular files are listed: a FIFO, socket or device would block or
    // feed a reader for ever, and a dangling link names nothing.
    struct stat info;
    if (stat(full, &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))) {
      LogFileProblem("is not a regular file: skipped", full);
      continue;
    }
    probe.attributes = 0;
    if (S_ISDIR(info.st_mode)) probe.attributes |= kAttributeDirectory;
    if (access(full, W_OK) != 0) probe.attributes |= kAttributeReadOnly;
    if (count == room) {
      std::pop_heap(entries, entries + count, ByName);  // the largest name goes
      --count;
      ++*cut;
    }
    entries[count++] = probe;
    std::push_heap(entries, entries + count, ByName);
  }
  closedir(dir);
  std::sort_heap(entries, entries + count, ByName);
  return count;
}

// The first `room` names of two sorted lists into `a` (which holds the first list and has
// the room): a merge from the back, so nothing of `a` is overwritten before it moved.
int32_t MergeFirst(FolderEntry* a, int32_t aCount, const FolderEntry* b, int32_t bCount, int32_t room,
                   int64_t* cut) {
  int32_t takeA = 0, takeB = 0;
  while (takeA + takeB < room && (takeA < aCount || takeB < bCount)) {
    if (takeB == bCount || (takeA < aCount && ByName(a[takeA], b[takeB])))
      ++takeA;
    else
      ++takeB;
  }
  *cut += (aCount - takeA) + (bCount - takeB);
  int32_t to = takeA + takeB, fromA = takeA, fromB = takeB;
  while (fromB > 0) {
    if (fromA > 0 && ByName(b[fromB - 1], a[fromA - 1]))
      a[--to] = a[--fromA];
    else
      a[--to] = b[--fromB];
  }
  return takeA + takeB;
}

}  // namespace

void HostPath(const char* path, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%s", path);
  for (char* c = out; *c; ++c)
    if (*c == '\\') *c = '/';
}

void SetShippedDataFolder(const char* hostFolder) {
  std::snprintf(g_platformState.shippedFolder, sizeof(g_platformState.shippedFolder), "%s",
                hostFolder ? hostFolder : "");
}

const char* ShippedDataFolder() { return g_platformState.shippedFolder; }

void ReadableHostPath(const char* path, char* out, size_t outSize) {
  HostPath(path, out, outSize);
  if (!g_platformState.shippedFolder[0] || out[0] == '/' || out[0] == '\0' || Exists(out)) return;
  char shipped[2200];
  const int n = std::snprintf(shipped, sizeof(shipped), "%s/%s", g_platformState.shippedFolder, out);
  if (n < 0 || static_cast<size_t>(n) >= sizeof(shipped) || static_cast<size_t>(n) >= outSize) return;
  if (Exists(shipped)) std::snprintf(out, outSize, "%s", shipped);
}

void SetFileLog(void (*log)(const char* line)) { g_platformState.fileLog = log; }

int OpenRegularFileDescriptor(const char* hostPath) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO without a writer; fstat then
  // tells what was opened, and only a regular file is kept (in blocking mode again).
  const int fd = open(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (fd < 0) {
    const int error = errno;  // a socket cannot be opened at all (ENXIO)
    if (stat(hostPath, &info) == 0 && !S_ISREG(info.st_mode))
      LogFileProblem("is not a regular file: not read", hostPath);
    errno = error;
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    LogFileProblem("is not a regular file: not read", hostPath);
    errno = EINVAL;
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

FILE* OpenRegularFile(const char* hostPath) {
  const int fd = OpenRegularFileDescriptor(hostPath);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

FILE* OpenDataFile(const char* path, const char* mode) {
  char host[1024];
  if (ReadOnlyMode(mode)) {
    ReadableHostPath(path, host, sizeof(host));
    return OpenRegularFile(host);
  }
  HostPath(path, host, sizeof(host));
  return std::fopen(host, mode);
}

int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries) {
  char host[1024];
  HostPath(folder, host, sizeof(host));
  if (host[0] == '\0') std::snprintf(host, sizeof(host), ".");
  const int32_t room = maxEntries < kMaxFolderEntries ? maxEntries : kMaxFolderEntries;
  int64_t cut = 0;
  int32_t count = GatherFolder(host, entries, room, nullptr, 0, &cut);
  if (g_platformState.shippedFolder[0] && host[0] != '/') {
    char shipped[2200];
    const int n = std::snprintf(shipped, sizeof(shipped), "%s/%s", g_platformState.shippedFolder, host);
    if (n > 0 && static_cast<size_t>(n) < sizeof(shipped)) {
      const int32_t more = GatherFolder(shipped, g_platformState.shippedEntries, room, entries, count, &cut);
      count = MergeFirst(entries, count, g_platformState.shippedEntries, more, room, &cut);
    }
  }
  if (cut > 0 && g_platformState.fileLog) {
    char line[1400];
    std::snprintf(line, sizeof(line),
                  "'%s' holds more entries than the %d listed: the %lld last by name are left out", folder,
                  static_cast<int>(room), static_cast<long long>(cut));
    g_platformState.fileLog(line);
  }
  return count;
}

namespace {
// A name for a temporary file: the prefix and six characters that differ from call to
// call and from process to process (mkstemp's kind, made here because the file is made
// relative to a folder's descriptor).
void TemporaryName(char* out, size_t outSize) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  g_platformState.temporaryNameState +=
      0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec);
  uint64_t x = g_platformState.temporaryNameState;
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  char tail[7];
  for (char& c : tail) {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    c = kLetters[x % (sizeof(kLetters) - 1)];
  }
  tail[6] = '\0';
  std::snprintf(out, outSize, "%s%s", kTemporaryFilePrefix, tail);
}

// The whole buffer to a descriptor; false when a write fails (a full disk, a size limit).
bool WriteAll(int fd, const char* data, size_t size) {
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

int OpenFolder(const char* hostFolder) {
  // The player's own folders outside the game's (an absolute path) are theirs to link.
  if (hostFolder[0] == '/') return open(hostFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char folder[1024];
  if (std::snprintf(folder, sizeof(folder), "%s", hostFolder) >= static_cast<int>(sizeof(folder))) return -1;
  int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (char* part = folder; dir >= 0 && *part;) {
    char* end = std::strchr(part, '/');
    if (end) *end = '\0';
    if (*part) {
      const int next = openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      struct stat info;
      if (next < 0 && fstatat(dir, part, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        LogFileProblem("is a symbolic link: nothing is written or removed through it", folder);
      close(dir);
      dir = next;
    }
    if (!end) break;
    *end = '/';
    part = end + 1;
  }
  return dir;
}

int OpenFolderOf(const char* hostPath, const char** name) {
  const char* slash = std::strrchr(hostPath, '/');
  *name = slash ? slash + 1 : hostPath;
  char folder[1024];
  const int length = !slash ? 0 : slash == hostPath ? 1 : static_cast<int>(slash - hostPath);
  if (length >= static_cast<int>(sizeof(folder))) return -1;
  std::snprintf(folder, sizeof(folder), "%.*s", length, hostPath);
  return OpenFolder(folder);
}

void HoldPlayerDataReadOnly(int32_t held) { g_platformState.playerDataReadOnly = held ? 1 : 0; }

int32_t PlayerDataReadOnly() { return g_platformState.playerDataReadOnly; }

int32_t ReplaceFileAtomically(const char* path, const char* data, size_t size) {
  if (g_platformState.playerDataReadOnly) return 0;
  char host[1024];
  HostPath(path, host, sizeof(host));
  const char* name = nullptr;
  const int dir = OpenFolderOf(host, &name);
  if (dir < 0) return 0;
  // The temporary file lies beside the file it replaces, under a name no loader takes
  // for content (and folder listings leave out).
  char temp[64];
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    TemporaryName(temp, sizeof(temp));
    fd = openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    close(dir);
    return 0;
  }
  // The old file's permissions where there was one, read and write bits only: a set-user
  // or set-group bit, or execute bits, never pass to a file of data. The link itself
  // where the old name is one (it is replaced, not followed).
  struct stat info;
  const bool old = fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
  bool ok = fchmod(fd, old ? (info.st_mode & 0666) : 0644) == 0;
  ok = ok && WriteAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  // The new name is on the disk once the folder is flushed too, so a power cut right
  // after a save cannot bring back the old file.
  if (ok) ok = renameat(dir, temp, dir, name) == 0;
  if (ok)
    fsync(dir);
  else
    unlinkat(dir, temp, 0);
  close(dir);
  return ok ? 1 : 0;
}

int32_t RemoveDataFile(const char* path) {
  char host[1024];
  HostPath(path, host, sizeof(host));
  const char* name = nullptr;
  const int dir = OpenFolderOf(host, &name);
  if (dir < 0) return 0;
  const int removed = unlinkat(dir, name, 0);
  close(dir);
  return removed == 0 ? 1 : 0;
}

int CreateNewDataFile(const char* path) {
  char host[1024];
  HostPath(path, host, sizeof(host));
  const char* name = nullptr;
  const int dir = OpenFolderOf(host, &name);
  if (dir < 0) return -1;
  const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  close(dir);
  return fd;
}

int32_t RemoveStaleTemporaryFiles(const char* folder) {
  if (g_platformState.playerDataReadOnly) return 0;
  char host[1024];
  HostPath(folder, host, sizeof(host));
  const int fd = OpenFolder(host);  // no link on the way
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    return 0;
  }
  int32_t removed = 0;
  while (dirent* entry = readdir(dir)) {
    if (!IsOwnTemporaryName(entry->d_name) && !IsOldTemporaryName(entry->d_name)) continue;
    struct stat info;
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (unlinkat(fd, entry->d_name, 0) == 0) {
      ++removed;
      char full[1400];
      JoinPath(host[0] ? host : ".", entry->d_name, full, sizeof(full));
      LogFileProblem("was left by an interrupted save: removed", full);
    }
  }
  closedir(dir);
  return removed;
}

namespace {
// Copies a regular file's bytes to a new file (which must not exist yet); 1 on success.
int32_t CopyToNewFile(const char* from, const char* to) {
  const int in = OpenRegularFileDescriptor(from);
  if (in < 0) return 0;
  const int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = out >= 0;
  char buffer[16384];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
  }
  if (ok && fsync(out) != 0) ok = false;
  if (out >= 0 && close(out) != 0) ok = false;
  close(in);
  if (!ok && out >= 0) unlink(to);
  return ok ? 1 : 0;
}
}  // namespace

int32_t KeepCopyOfFile(const char* path, char* copyName, size_t copyNameSize) {
  if (g_platformState.playerDataReadOnly) return 0;
  char host[1024];
  HostPath(path, host, sizeof(host));
  for (int32_t n = 1; n <= kMaxKeptCopies; ++n) {
    char name[1100];
    if (n == 1)
      std::snprintf(name, sizeof(name), "%s.bak", host);
    else
      std::snprintf(name, sizeof(name), "%s.bak%d", host, static_cast<int>(n));
    struct stat info;
    if (lstat(name, &info) == 0) continue;  // an earlier copy is never replaced
    // A second name for the same bytes costs nothing and cannot fail half-way; a file
    // system without hard links gets a copy.
    if (link(host, name) != 0 && (errno == EEXIST || !CopyToNewFile(host, name))) return 0;
    std::snprintf(copyName, copyNameSize, "%s", name);
    return 1;
  }
  return 0;
}
