// Files and folders with data paths.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>


namespace {
// The shipped content behind the working folder; empty for none.
char s_shipped[1024];

bool Exists(const char* hostPath) { return access(hostPath, F_OK) == 0; }

bool ReadOnlyMode(const char* mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

// Appends the entries of one host folder that are not among the first `known` entries
// (sorted by name) to entries[count..]; the new count.
int32_t AppendFolder(const char* host, FolderEntry* entries, int32_t count, int32_t known,
                     int32_t maxEntries) {
  DIR* dir = opendir(host);
  if (!dir) return count;
  while (dirent* entry = readdir(dir)) {
    if (count >= maxEntries) break;
    FolderEntry probe;
    std::snprintf(probe.name, sizeof(probe.name), "%s", entry->d_name);
    if (known > 0 && std::bsearch(&probe, entries, static_cast<size_t>(known), sizeof(FolderEntry),
                                  [](const void* a, const void* b) {
                                    return std::strcmp(static_cast<const FolderEntry*>(a)->name,
                                                       static_cast<const FolderEntry*>(b)->name);
                                  }))
      continue;  // the working folder's entry of this name wins
    FolderEntry& out = entries[count++];
    out = probe;
    out.attributes = 0;
    char full[1400];
    std::snprintf(full, sizeof(full), "%s/%s", host, entry->d_name);
    struct stat info;
    if (stat(full, &info) == 0) {
      if (S_ISDIR(info.st_mode)) out.attributes |= kAttributeDirectory;
      if (access(full, W_OK) != 0) out.attributes |= kAttributeReadOnly;
    }
  }
  closedir(dir);
  return count;
}

void SortByName(FolderEntry* entries, int32_t count) {
  std::qsort(entries, static_cast<size_t>(count), sizeof(FolderEntry), [](const void* a, const void* b) {
    return std::strcmp(static_cast<const FolderEntry*>(a)->name,
                       static_cast<const FolderEntry*>(b)->name);
  });
}
}  // namespace

void HostPath(const char* path, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%s", path);
  for (char* c = out; *c; ++c)
    if (*c == '\\') *c = '/';
}

void SetShippedDataFolder(const char* hostFolder) {
  std::snprintf(s_shipped, sizeof(s_shipped), "%s", hostFolder ? hostFolder : "");
}

const char* ShippedDataFolder() { return s_shipped; }

void ReadableHostPath(const char* path, char* out, size_t outSize) {
  HostPath(path, out, outSize);
  if (!s_shipped[0] || out[0] == '/' || out[0] == '\0' || Exists(out)) return;
  char shipped[2200];
  const int n = std::snprintf(shipped, sizeof(shipped), "%s/%s", s_shipped, out);
  if (n < 0 || static_cast<size_t>(n) >= sizeof(shipped) || static_cast<size_t>(n) >= outSize) return;
  if (Exists(shipped)) std::snprintf(out, outSize, "%s", shipped);
}

FILE* OpenDataFile(const char* path, const char* mode) {
  char host[1024];
  if (ReadOnlyMode(mode)) ReadableHostPath(path, host, sizeof(host));
  else HostPath(path, host, sizeof(host));
  return std::fopen(host, mode);
}

int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries) {
  char host[1024];
  HostPath(folder, host, sizeof(host));
  if (host[0] == '\0') std::snprintf(host, sizeof(host), ".");
  int32_t count = AppendFolder(host, entries, 0, 0, maxEntries);
  if (s_shipped[0] && host[0] != '/') {
    SortByName(entries, count);
    char shipped[2200];
    const int n = std::snprintf(shipped, sizeof(shipped), "%s/%s", s_shipped, host);
    if (n > 0 && static_cast<size_t>(n) < sizeof(shipped))
      count = AppendFolder(shipped, entries, count, count, maxEntries);
  }
  SortByName(entries, count);
  return count;
}

int32_t ReplaceFileAtomically(const char* path, const char* data, size_t size) {
  char host[1024];
  HostPath(path, host, sizeof(host));
  char temp[1100];
  std::snprintf(temp, sizeof(temp), "%s.tmp-XXXXXX", host);
  int fd = mkstemp(temp);
  if (fd < 0) return 0;
  bool ok = true;
  size_t written = 0;
  while (ok && written < size) {
    ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) ok = false; else written += static_cast<size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok) {
    // Keep the old file's permissions where there was one.
    struct stat info;
    if (stat(host, &info) == 0) chmod(temp, info.st_mode & 07777);
    else chmod(temp, 0644);
    if (rename(temp, host) != 0) ok = false;
  }
  if (!ok) unlink(temp);
  return ok ? 1 : 0;
}
