// Files and folders with the paths the game's data uses: backslashes as separators
// ("Themes\Default.txt", "Boards\") are turned into the host's separator. Folder
// listings are sorted by name (byte order), so slot numbers do not depend on the file
// system.
//
// An installed game runs in a per-user folder that holds only what the player made (the
// log, high scores, saved boards): the shipped content is then a second, read-only
// folder behind the working one. A file opened for reading that the working folder does
// not hold is read from the shipped folder; a folder listing is both folders merged, the
// working folder's entry winning where both hold a name; writing always goes to the
// working folder. Without a shipped folder (the start value) only the working folder
// counts.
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
// The shipped content folder behind the working folder (a host path); "" for none.
void SetShippedDataFolder(const char* hostFolder);
const char* ShippedDataFolder();
// The host path a data path is read from: the working folder's file, or the shipped
// folder's when only that one exists. Cut to fit.
void ReadableHostPath(const char* path, char* out, size_t outSize);
// Opens for reading ("r", "rb") through ReadableHostPath, for any other mode in the
// working folder.
FILE* OpenDataFile(const char* path, const char* mode);
// Fills up to maxEntries entries of the folder (a data path, with or without its final
// separator), "." and ".." included, sorted by name; returns the count (0 for a missing
// folder). With a shipped folder, its entries of the same folder are merged in.
int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries);
// Writes a file whole or not at all: the text goes to a temporary file in the same
// folder, which then replaces the old file. 1 on success; on failure the old file stays.
int32_t ReplaceFileAtomically(const char* path, const char* data, size_t size);
