// Files and folders with the paths the game's data uses: backslashes as separators
// ("Themes\Default.txt", "Boards\") are turned into the host's separator. Folder
// listings are sorted by name (byte order), so slot numbers do not depend on the file
// system.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr int32_t kMaxFolderEntries = 4096;

struct FolderEntry {
  char name[256];
  uint32_t attributes;
};

// The host form of a data path, cut to fit.
void HostPath(const char* path, char* out, size_t outSize);
FILE* OpenDataFile(const char* path, const char* mode);
// Fills up to maxEntries entries of the folder (a data path, with or without its final
// separator), "." and ".." included, sorted by name; returns the count (0 for a missing
// folder).
int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries);
// Writes a file whole or not at all: the text goes to a temporary file in the same
// folder, which then replaces the old file. 1 on success; on failure the old file stays.
int32_t ReplaceFileAtomically(const char* path, const char* data, size_t size);
