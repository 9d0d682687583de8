// The shipped content folder and the per-user folder of an installed game.
#include "platform/data_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

#ifndef PELLIX_DATA_DIR
#define PELLIX_DATA_DIR "/usr/local/share/games/pellix"
#endif
#ifndef PELLIX_DATA_FROM_BINDIR
#define PELLIX_DATA_FROM_BINDIR "../share/games/pellix"
#endif

namespace {
bool Fits(int n, size_t size) { return n >= 0 && static_cast<size_t>(n) < size; }

bool IsFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder given, made canonical, when it holds content.
bool UseIfContent(const char* folder, char* out, size_t outSize) {
  if (!FolderHoldsContent(folder)) return false;
  char canonical[PATH_MAX];
  const char* chosen = realpath(folder, canonical) ? canonical : folder;
  return Fits(std::snprintf(out, outSize, "%s", chosen), outSize);
}

// 1 when the file starts as an engine text file does: free header text up to the first
// backtick, then the magic "tb10" and a comma. Only a regular file is opened, without
// waiting, so a pipe or a device in its place is no content.
int32_t HasEngineMagic(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info;
  char head[4096];
  ssize_t got = 0;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = read(fd, head, sizeof(head) - 1);
  close(fd);
  if (got <= 0) return 0;
  head[got] = '\0';
  const char* tick = static_cast<const char*>(std::memchr(head, '`', static_cast<size_t>(got)));
  return tick != nullptr && strncasecmp(tick + 1, "tb10,", 5) == 0;
}
}  // namespace

int32_t FolderHoldsContent(const char* hostFolder) {
  char settings[PATH_MAX], theme[PATH_MAX];
  if (!Fits(std::snprintf(settings, sizeof(settings), "%s/settings.txt", hostFolder), sizeof(settings)) ||
      !Fits(std::snprintf(theme, sizeof(theme), "%s/Themes/Default.txt", hostFolder), sizeof(theme)))
    return 0;
  return HasEngineMagic(settings) && IsFile(theme);
}

int32_t FindShippedDataFolder(char* out, size_t outSize) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n > 0) {
    self[n] = '\0';
    if (char* slash = std::strrchr(self, '/')) {
      *slash = '\0';
      char beside[PATH_MAX];
      if (Fits(std::snprintf(beside, sizeof(beside), "%s/%s", self, PELLIX_DATA_FROM_BINDIR),
               sizeof(beside)) &&
          UseIfContent(beside, out, outSize))
        return 1;
    }
  }
  if (UseIfContent(PELLIX_DATA_DIR, out, outSize)) return 1;
  if (outSize) out[0] = '\0';
  return 0;
}

namespace {
// An XDG base folder: the variable when it is an absolute path (relative values are to
// be ignored, as the XDG rules say), else the fallback under the home folder; then
// "/pellix".
int32_t XdgFolder(const char* variable, const char* home, const char* underHome, char* out, size_t outSize) {
  if (outSize) out[0] = '\0';
  if (variable && variable[0] == '/')
    return Fits(std::snprintf(out, outSize, "%s/pellix", variable), outSize) ? 1 : 0;
  if (!home || home[0] != '/') return 0;
  const size_t length = std::strlen(home);
  const char* separator = home[length - 1] == '/' ? "" : "/";
  if (!Fits(std::snprintf(out, outSize, "%s%s%s/pellix", home, separator, underHome), outSize)) {
    out[0] = '\0';
    return 0;
  }
  return 1;
}

const char* HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home;
}
}  // namespace

int32_t UserDataFolderFrom(const char* xdgDataHome, const char* home, char* out, size_t outSize) {
  return XdgFolder(xdgDataHome, home, ".local/share", out, outSize);
}

int32_t UserDataFolder(char* out, size_t outSize) {
  return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), HomeFolder(), out, outSize);
}

int32_t UserConfigFolderFrom(const char* xdgConfigHome, const char* home, char* out, size_t outSize) {
  return XdgFolder(xdgConfigHome, home, ".config", out, outSize);
}

int32_t UserConfigFolder(char* out, size_t outSize) {
  return UserConfigFolderFrom(std::getenv("XDG_CONFIG_HOME"), HomeFolder(), out, outSize);
}

int32_t MakeFolders(const char* hostFolder) {
  char path[PATH_MAX];
  if (!Fits(std::snprintf(path, sizeof(path), "%s", hostFolder), sizeof(path)) || !path[0]) return 0;
  // Each parent in turn; one that exists already is fine.
  for (char* c = path + 1; *c; ++c) {
    if (*c != '/') continue;
    *c = '\0';
    if (mkdir(path, 0755) != 0 && errno != EEXIST) return 0;
    *c = '/';
  }
  if (mkdir(path, 0755) != 0 && errno != EEXIST) return 0;
  return IsFolder(path) ? 1 : 0;
}

int32_t EnterUserDataFolder(bool anyFolder, char* error, size_t errorSize) {
  if (FolderHoldsContent(".")) return kDataHere;
  char shipped[PATH_MAX];
  if (!FindShippedDataFolder(shipped, sizeof(shipped))) {
    if (anyFolder) return kDataHere;
    // Nothing to play: the game would open a black window and leave its log, high scores
    // and lock in a folder that is not a game's.
    std::snprintf(error, errorSize,
                  "no game content: none in this folder (an engine settings.txt beside "
                  "Themes/Default.txt) and none installed in '%s'; name a game folder with --data DIR",
                  PELLIX_DATA_DIR);
    return kDataError;
  }
  char user[PATH_MAX];
  if (!UserDataFolder(user, sizeof(user))) {
    std::snprintf(error, errorSize, "no per-user folder: neither XDG_DATA_HOME nor HOME names one");
    return kDataError;
  }
  char boards[PATH_MAX + 16];
  std::snprintf(boards, sizeof(boards), "%s/Boards", user);
  if (!MakeFolders(boards) || chdir(user) != 0) {
    std::snprintf(error, errorSize, "cannot use the per-user folder '%s': %s", user, std::strerror(errno));
    return kDataError;
  }
  SetShippedDataFolder(shipped);
  return kDataPerUser;
}
