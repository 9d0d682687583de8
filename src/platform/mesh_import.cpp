// .x mesh import, the game's side: starts the helper process (mesh_import_helper.cpp)
// under limits of processor time and address space, collects its blob within a time
// limit and checks it before use. A helper that crashes,
// hangs, ends badly or writes a malformed blob means the mesh cannot be loaded.
//
// Several files can be handed to one batch helper ahead of time (PrefetchXMeshes): it
// imports them while the game loads other things, and ImportXMesh of those paths then
// takes their frames instead of starting a helper per file (each start of the game's
// binary costs tens of milliseconds). A batch that breaks down lets the files it has not
// answered go the single way.
#include "platform/mesh_import.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mesh_batch.h"
#include "platform/mesh_blob.h"
#include "platform/platform_state.h"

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

// The helper's binary and the time one of its frames may take: the platform state starts
// them empty and zero, which stand for the defaults.
char* HelperBinary() {
  char* binary = g_platformState.meshHelperBinary;
  if (!binary[0]) snprintf(binary, sizeof g_platformState.meshHelperBinary, "%s", kDefaultHelperBinary);
  return binary;
}
int32_t TimeoutMs() {
  return g_platformState.meshTimeoutMs >= 1 ? g_platformState.meshTimeoutMs : kDefaultTimeoutMs;
}

int64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// The limits a helper process runs under (mesh_import.h).
struct HelperLimits {
  rlimit cpu, core, addressSpace;
};
HelperLimits LimitsOfAHelper() {
  const rlim_t seconds = static_cast<rlim_t>(MeshImportHelperCpuSeconds());
  const uint64_t bytes = MeshImportHelperAddressSpace();
  const rlim_t space = bytes > 0 ? static_cast<rlim_t>(bytes) : RLIM_INFINITY;
  return HelperLimits{{seconds, seconds}, {0, 0}, {space, space}};
}

// Starts the helper with these arguments (argv[0] is the binary) and its standard output
// on a pipe; the pid, or -1.
pid_t StartHelper(char* const* argv, int* readFd) {
  // Everything the child needs is made before fork(): between fork and exec the child
  // may only make plain system calls (the parent may have other threads).
  char mark[64];
  snprintf(mark, sizeof mark, "%s=1", kHelperMark);
  std::vector<char*> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.push_back(*e);
  env.push_back(mark);
  env.push_back(nullptr);

  const HelperLimits limits = LimitsOfAHelper();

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
    // A hostile file may make the importer compute or allocate without end: its time and
    // address space are bounded, and a crash writes no core file into the game's folder.
    if (setrlimit(RLIMIT_CPU, &limits.cpu) != 0 || setrlimit(RLIMIT_CORE, &limits.core) != 0 ||
        (limits.addressSpace.rlim_cur != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limits.addressSpace) != 0))
      _exit(127);
    // Whatever a crashing importer prints is of no use to a player; the game's log says
    // that the mesh could not be loaded. Run the helper by hand to see it.
    if (dup2(fds[1], STDOUT_FILENO) < 0 || dup2(devNull, STDIN_FILENO) < 0 ||
        dup2(devNull, STDERR_FILENO) < 0)
      _exit(127);
    close_range(3, ~0U, 0);
    execve(HelperBinary(), argv, env.data());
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

// Reads exactly size bytes by the deadline. 1 done, 0 end of file or error, -1 the
// deadline passed.
int32_t ReadExactly(int fd, uint8_t* data, size_t size, int64_t deadline) {
  while (size > 0) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return -1;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, (int)left);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (ready == 0) return -1;
    ssize_t got = read(fd, data, size);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return 0;
    }
    if (got == 0) return 0;
    data += got;
    size -= (size_t)got;
  }
  return 1;
}

void EndPrefetch() {
  if (!g_platformState.meshPrefetch.active) return;
  close(g_platformState.meshPrefetch.fd);
  KillHelper(g_platformState.meshPrefetch.pid);
  g_platformState.meshPrefetch.active = false;
  g_platformState.meshPrefetch.paths.clear();
}

enum class FrameResult { kLoaded, kNotLoadable, kNoAnswer };

// Reads the batch's frames up to and including the one of file `wanted`, dropping those
// before it. kNoAnswer when the batch broke down before answering for the file (it is
// then imported the single way); a file whose own frame does not come in time is not
// loadable, as a single helper that hangs.
FrameResult TakeFrame(size_t wanted, MeshData* out) {
  while (g_platformState.meshPrefetch.next <= wanted) {
    const size_t index = g_platformState.meshPrefetch.next;
    const int64_t deadline = NowMs() + TimeoutMs();
    MeshBatchFrame frame{};
    int32_t got = ReadExactly(g_platformState.meshPrefetch.fd, (uint8_t*)&frame, sizeof frame, deadline);
    const bool wellFormed = got == 1 && frame.magic == kMeshBatchFrameMagic && frame.index == index &&
                            frame.ok <= 1 && frame.blobBytes <= MaxMeshBlobBytes() &&
                            (frame.ok == 1 || frame.blobBytes == 0);
    std::vector<uint8_t> blob;
    if (wellFormed) {
      blob.resize((size_t)frame.blobBytes);
      got = ReadExactly(g_platformState.meshPrefetch.fd, blob.data(), blob.size(), deadline);
    }
    if (!wellFormed || got != 1) {
      EndPrefetch();
      return got < 0 && index == wanted ? FrameResult::kNotLoadable : FrameResult::kNoAnswer;
    }
    g_platformState.meshPrefetch.next = index + 1;
    if (g_platformState.meshPrefetch.next == g_platformState.meshPrefetch.paths.size()) EndPrefetch();
    if (index < wanted) continue;
    if (frame.ok != 1) return FrameResult::kNotLoadable;
    return DecodeMeshBlob(blob.data(), blob.size(), out) ? FrameResult::kLoaded : FrameResult::kNotLoadable;
  }
  return FrameResult::kNoAnswer;
}

}  // namespace

void PrefetchXMeshes(const char* const* paths, int32_t count) {
  EndPrefetch();
  if (paths == nullptr || getenv(kHelperMark) != nullptr) return;
  std::vector<std::string> files;
  for (int32_t i = 0; i < count && (int32_t)files.size() < kMaxMeshBatchFiles; ++i) {
    struct stat info;
    if (paths[i] != nullptr && paths[i][0] != '\0' && stat(paths[i], &info) == 0 && S_ISREG(info.st_mode))
      files.push_back(paths[i]);
  }
  if (files.empty()) return;
  std::vector<char*> argv;
  argv.push_back(HelperBinary());
  argv.push_back((char*)kMeshBatchFlag);
  for (std::string& f : files) argv.push_back(f.data());
  argv.push_back(nullptr);
  int fd = -1;
  const pid_t pid = StartHelper(argv.data(), &fd);
  if (pid < 0) return;
  // Room for the blobs of a folder, so the helper seldom waits for the game to read.
  fcntl(fd, F_SETPIPE_SZ, 1 << 20);
  g_platformState.meshPrefetch.active = true;
  g_platformState.meshPrefetch.pid = pid;
  g_platformState.meshPrefetch.fd = fd;
  g_platformState.meshPrefetch.paths = std::move(files);
  g_platformState.meshPrefetch.next = 0;
}

void EndXMeshPrefetch() { EndPrefetch(); }

void SetMeshImportHelperBinary(const char* path) {
  if (path == nullptr || path[0] == '\0') path = kDefaultHelperBinary;
  if (strlen(path) >= sizeof g_platformState.meshHelperBinary) return;
  snprintf(g_platformState.meshHelperBinary, sizeof g_platformState.meshHelperBinary, "%s", path);
}

void SetMeshImportTimeout(int32_t milliseconds) {
  g_platformState.meshTimeoutMs = milliseconds >= 1 ? milliseconds : kDefaultTimeoutMs;
}

int32_t MeshImportHelperCpuSeconds() { return (TimeoutMs() + 999) / 1000; }

uint64_t MeshImportHelperAddressSpace() {
#if defined(__SANITIZE_ADDRESS__)
  return 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 0;
#else
  return kMeshImportHelperAddressSpace;
#endif
#else
  return kMeshImportHelperAddressSpace;
#endif
}

int32_t ImportXMesh(const char* path, MeshData* out) {
  *out = MeshData{};
  if (path == nullptr || path[0] == '\0') return 0;
  if (getenv(kHelperMark) != nullptr) return 0;
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;

  if (g_platformState.meshPrefetch.active) {
    for (size_t j = g_platformState.meshPrefetch.next; j < g_platformState.meshPrefetch.paths.size(); ++j) {
      if (g_platformState.meshPrefetch.paths[j] != path) continue;
      const FrameResult result = TakeFrame(j, out);
      if (result == FrameResult::kLoaded) return 1;
      if (result == FrameResult::kNotLoadable) {
        FreeMeshData(out);
        return 0;
      }
      break;
    }
  }

  const int64_t deadline = NowMs() + TimeoutMs();
  int fd = -1;
  char* argv[] = {HelperBinary(), (char*)kHelperFlag, (char*)path, nullptr};
  pid_t pid = StartHelper(argv, &fd);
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
