// The working folder's lock: an flock on kFolderLockFile, held on one descriptor.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {
int s_lockFd = -1;  // the descriptor that holds the lock; -1 for none
}  // namespace

int32_t LockWorkingFolder() {
  UnlockWorkingFolder();
  // Read-only is enough for flock; O_NOFOLLOW keeps a planted link from creating a file
  // elsewhere.
  const int fd = open(kFolderLockFile, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return kFolderNotLockable;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? kFolderHeldElsewhere : kFolderNotLockable;
  }
  s_lockFd = fd;
  return kFolderLocked;
}

void UnlockWorkingFolder() {
  if (s_lockFd < 0) return;
  close(s_lockFd);  // closing the only descriptor lets the lock go
  s_lockFd = -1;
}
