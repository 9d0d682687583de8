// Files and folders with data paths.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>


void HostPath(const char* path, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%s", path);
  for (char* c = out; *c; ++c)
    if (*c == '\\') *c = '/';
}

FILE* OpenDataFile(const char* path, const char* mode) {
  char host[1024];
  HostPath(path, host, sizeof(host));
  return std::fopen(host, mode);
}

int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries) {
  char host[1024];
  HostPath(folder, host, sizeof(host));
  if (host[0] == '\0') std::snprintf(host, sizeof(host), ".");
  DIR* dir = opendir(host);
  if (!dir) return 0;
  int32_t count = 0;
  while (dirent* entry = readdir(dir)) {
    if (count >= maxEntries) break;
    FolderEntry& out = entries[count++];
    std::snprintf(out.name, sizeof(out.name), "%s", entry->d_name);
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
  std::qsort(entries, static_cast<size_t>(count), sizeof(FolderEntry), [](const void* a, const void* b) {
    return std::strcmp(static_cast<const FolderEntry*>(a)->name,
                       static_cast<const FolderEntry*>(b)->name);
  });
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
