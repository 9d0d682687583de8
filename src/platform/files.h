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
// Temporary files of ReplaceFileAtomically begin with this (a hidden name without an
// extension, so no loader takes one for content); folder listings leave them out.
constexpr char kTemporaryFilePrefix[] = ".pellix-writing-";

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
// Where this layer reports what it refused or removed (one line each, in the log's
// form); null (the start value) for nowhere.
void SetFileLog(void (*log)(const char* line));
// Opens a host path for reading only when it is a regular file: a FIFO, socket, device
// or folder is not read (and is reported to the file log), so no open or read waits for
// ever. A descriptor or -1 / a stream or null.
int OpenRegularFileDescriptor(const char* hostPath);
FILE* OpenRegularFile(const char* hostPath);
// Opens for reading ("r", "rb") through ReadableHostPath and OpenRegularFile, for any
// other mode in the working folder.
FILE* OpenDataFile(const char* path, const char* mode);
// Fills up to maxEntries (at most kMaxFolderEntries) entries of the folder (a data path,
// with or without its final separator), "." and ".." included, sorted by name; returns
// the count (0 for a missing folder). Only folders and regular files are listed (anything
// else is reported to the file log), and no temporary file of ReplaceFileAtomically. With
// a shipped folder, its entries of the same folder are merged in. A folder with more
// entries lists the first ones by name over all of them (both folders together), and the
// file log says how many were left out.
int32_t ListFolder(const char* folder, FolderEntry* entries, int32_t maxEntries);
// Nothing is written or removed through a symbolic link inside the working folder: a
// linked folder on the way (a "Replays" that is a link) refuses every write and removal
// there, and says so in the file log; a file name that is a link is replaced, not
// followed. The player's own folders outside it (an absolute path) are used as they are.
//
// Opens a host folder ("" for the working folder) that way; the descriptor or -1.
int OpenFolder(const char* hostFolder);
// The same for the folder of a host path, with the path's last part in *name.
int OpenFolderOf(const char* hostPath, const char** name);
// Writes a file whole or not at all: the text goes to a temporary file in the same
// folder, which then replaces the old file (keeping its read and write permission bits,
// never a set-user, set-group, sticky or execute bit). 1 on success; on failure the old
// file stays.
int32_t ReplaceFileAtomically(const char* path, const char* data, size_t size);
// Removes a file (a data path); 1 when it went.
int32_t RemoveDataFile(const char* path);
// Makes a new file (a data path) for writing, never one that exists or a link; the
// descriptor or -1.
int CreateNewDataFile(const char* path);
// Removes the temporary files that a writer killed in the middle of a save left in a
// folder (a data path; "" for the working folder), also those of the older naming
// ("<name>.tmp-XXXXXX"). Only safe while no other copy of the game writes there.
// Returns how many were removed.
int32_t RemoveStaleTemporaryFiles(const char* folder);
// Watching a replay holds the player's data read-only: what a replay holds (a forged
// score, a click on Save) must not reach the player's files. While held, every writer of
// the player's data (the high scores, boards, options and replays) asks first and writes
// nothing, and three writes here do nothing and return 0 as a last guard:
// ReplaceFileAtomically, RemoveStaleTemporaryFiles and KeepCopyOfFile. The log, the
// screenshots (RemoveDataFile and CreateNewDataFile stay open for them) and the runner's
// --state file are not the player's data and are written as ever. Off at program start.
void HoldPlayerDataReadOnly(int32_t held);
int32_t PlayerDataReadOnly();
// Keeps a file as it stands under the first free name of "<path>.bak", "<path>.bak2" ..
// "<path>.bak9" (an earlier copy is never replaced): a second name for the same bytes
// where the file system has hard links, else a copy. 1 and the host name of the copy in
// copyName (cut to fit), or 0.
constexpr int32_t kMaxKeptCopies = 9;
int32_t KeepCopyOfFile(const char* path, char* copyName, size_t copyNameSize);
