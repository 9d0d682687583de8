// .x mesh import, the game's side: starts the helper process (mesh_import_helper.cpp),
// collects its blob within a time limit and checks it before use. A helper that crashes,
// hangs, ends badly or writes a malformed blob means the mesh cannot be loaded.
#include "platform/mesh_import.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mesh_blob.h"

extern char** environ;

namespace {

constexpr const char* kDefaultHelperBinary = "/proc/self/exe";
constexpr const char* kHelperFlag = "--mesh-import-helper";
// Set in the helper's environment. A helper binary that does not handle the helper
// arguments (a program whose main() forgot RunMeshImportHelper) would run as itself;
// this mark stops it from starting helpers of its own in turn.
constexpr const char* kHelperMark = "PELLIX_MESH_IMPORT_HELPER";
constexpr int32_t kDefaultTimeoutMs = 5000;
constexpr size_t kReadChunk = 65536;

// The helper settings: set by the program (or a test) before loading, never cleared.
char g_helperBinary[4096] = "/proc/self/exe";
int32_t g_timeoutMs = kDefaultTimeoutMs;

int64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Starts the helper on path with its standard output on a pipe; the pid, or -1.
pid_t StartHelper(const char* path, int* readFd) {
  // Everything the child needs is made before fork(): between fork and exec the child
  // may only make plain system calls (the parent may have other threads).
  char mark[64];
  snprintf(mark, sizeof mark, "%s=1", kHelperMark);
  std::vector<char*> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.push_back(*e);
  env.push_back(mark);
  env.push_back(nullptr);
  char* argv[] = {g_helperBinary, (char*)kHelperFlag, (char*)path, nullptr};

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Its own process group, so a timeout kills whatever it started; and it dies with
    // the game rather than outliving it.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    // Whatever a crashing importer prints is of no use to a player; the game's log says
    // that the mesh could not be loaded. Run the helper by hand to see it.
    if (dup2(fds[1], STDOUT_FILENO) < 0 || dup2(devNull, STDIN_FILENO) < 0 ||
        dup2(devNull, STDERR_FILENO) < 0)
      _exit(127);
    close_range(3, ~0U, 0);
    execve(g_helperBinary, argv, env.data());
    _exit(127);
  }
  close(fds[1]);
  close(devNull);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  setpgid(pid, pid);  // also here, so the group exists before any kill below
  *readFd = fds[0];
  return pid;
}

void KillHelper(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Reads the helper's output until end of file, the deadline or the size limit.
bool ReadBlob(int fd, int64_t deadline, std::vector<uint8_t>* blob) {
  const uint64_t limit = MaxMeshBlobBytes();
  for (;;) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, (int)left);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) return false;
    size_t used = blob->size();
    if (used > limit) return false;
    blob->resize(used + kReadChunk);
    ssize_t got = read(fd, blob->data() + used, kReadChunk);
    if (got < 0) {
      blob->resize(used);
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    blob->resize(used + (size_t)got);
    if (got == 0) return true;
  }
}

// Waits for the helper to end by the deadline; true when it ended with status 0.
bool HelperSucceeded(pid_t pid, int64_t deadline) {
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (NowMs() >= deadline) {
      KillHelper(pid);
      return false;
    }
    usleep(1000);
  }
}

}  // namespace

void SetMeshImportHelperBinary(const char* path) {
  if (path == nullptr || path[0] == '\0') path = kDefaultHelperBinary;
  if (strlen(path) >= sizeof g_helperBinary) return;
  snprintf(g_helperBinary, sizeof g_helperBinary, "%s", path);
}

void SetMeshImportTimeout(int32_t milliseconds) {
  g_timeoutMs = milliseconds >= 1 ? milliseconds : kDefaultTimeoutMs;
}

int32_t ImportXMesh(const char* path, MeshData* out) {
  *out = MeshData{};
  if (path == nullptr || path[0] == '\0') return 0;
  if (getenv(kHelperMark) != nullptr) return 0;
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;

  const int64_t deadline = NowMs() + g_timeoutMs;
  int fd = -1;
  pid_t pid = StartHelper(path, &fd);
  if (pid < 0) return 0;
  std::vector<uint8_t> blob;
  bool complete = ReadBlob(fd, deadline, &blob);
  close(fd);
  if (!complete) {
    KillHelper(pid);
    return 0;
  }
  if (!HelperSucceeded(pid, deadline)) return 0;
  return DecodeMeshBlob(blob.data(), blob.size(), out);
}

void FreeMeshData(MeshData* mesh) {
  free(mesh->vertices);
  free(mesh->indices);
  free(mesh->subsets);
  *mesh = MeshData{};
}
