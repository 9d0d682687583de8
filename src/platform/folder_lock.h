// One copy of the game at a time in a working folder. Two copies in one folder would
// each rewrite Highscore.txt from their own tables and the saved boards from their own
// board sets (the last to write wins), and the second start would empty the first's
// Log.txt; scores could be merged, but boards and logs cannot. So the first copy holds an
// advisory lock (flock) on a lock file of the folder for its whole run, and a second copy
// finds it held and does not start. The kernel drops the lock when the holder ends, also
// by SIGKILL or a crash, so no stale lock is ever left behind.
#pragma once
#include <cstdint>

enum FolderLockResult : int32_t {
  kFolderLocked = 1,     // this copy holds the lock
  kFolderHeldElsewhere,  // another running copy holds it
  kFolderNotLockable,    // no lock file could be made (a read-only folder), or the file
                         // system has no locks: go on without
  kFolderLockRefused,    // the lock file's name holds something else (a folder, a link, a
                         // FIFO): no lock can be had, so this copy does not start
};

// The lock file, in the working folder: a hidden name that no loader lists.
constexpr const char* kFolderLockFile = ".pellix-lock";

// Takes the lock of the working folder (without waiting). Taking it again while held by
// this process first lets go of the old one.
int32_t LockWorkingFolder();
// Lets the lock go (the end of a run); nothing when none is held.
void UnlockWorkingFolder();
