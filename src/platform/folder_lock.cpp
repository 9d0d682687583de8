// The working folder's lock: an flock on kFolderLockFile, held on one descriptor.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform_state.h"

namespace {

// Whether a failed open of the lock file only means the folder cannot take a new file
// (a read-only folder or file system): nothing can then be written there either, so the
// run may go on without the lock. Anything else in the lock file's place (a folder, a
// link, dangling or not, a name that cannot be opened) would let a second copy start
// beside this one as well, so the run does not go on.
bool OnlyReadOnly(int openError) {
  struct stat info;
  if (lstat(kFolderLockFile, &info) == 0) return false;  // something is there and is refused
  return openError == EROFS || openError == EACCES || openError == EPERM;
}
}  // namespace

int32_t LockWorkingFolder() {
  UnlockWorkingFolder();
  // Read-only is enough for flock; O_NOFOLLOW keeps a planted link from creating a file
  // elsewhere (and refuses a link outright).
  const int fd = open(kFolderLockFile, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return OnlyReadOnly(errno) ? kFolderNotLockable : kFolderLockRefused;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // a FIFO or a device
    close(fd);
    return kFolderLockRefused;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? kFolderHeldElsewhere : kFolderNotLockable;
  }
  g_platformState.lockFd = fd;
  g_platformState.lockHeld = true;
  return kFolderLocked;
}

void UnlockWorkingFolder() {
  if (!g_platformState.lockHeld) return;
  close(g_platformState.lockFd);  // closing the only descriptor lets the lock go
  g_platformState.lockHeld = false;
}
