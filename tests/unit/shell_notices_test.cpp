// What the player is told by a box when the run cannot keep their data: another copy of
// the game holds the folder (this one ends at once), or the high scores could not be
// saved when the game ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/folder_lock.h"
#include "platform/headless_backend.h"
#include "platform/mesh_import.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "test_support.h"

namespace {
TEST(ShellNotices, TheRunSaysSoWhenItCannotKeepThePlayersData) {
  struct Case {
    const char* what;
    std::function<int()> prepare;  // returns a descriptor to close after the run, or -1
    int32_t result;
    const char* box;  // the start of the box's text
  } cases[] = {
      {"another copy holds the folder",
       [] {
         const int fd = open(kFolderLockFile, O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
         EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
         return fd;
       },
       1, "Another copy of Pellix is already running in this folder."},
      {"the high scores cannot be saved",
       [] {
         mkdir("Highscore.txt", 0755);  // a folder with something in it: no file replaces it
         WriteFile("Highscore.txt/x", "");
         return -1;
       },
       0, "The high scores could not be saved to Highscore.txt"},
  };
  SetMeshImportHelperBinary(PELLIX_BINARY);  // this test binary is no import helper
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = MakeTempFolder("shell-notices");
    CopyShippedContent(folder);
    ScopedFolder inFolder{folder};
    const int held = c.prepare();
    StartCleanEngineWithoutDevice();  // the run makes its own
    HeadlessBackendControl()->messageBoxesShown = 0;
    RunnerOptions options{};
    options.headless = 1;
    options.frames = 2;
    options.fps = 60;
    options.seed = 1;
    EXPECT_EQ(RunPellix(options), c.result);
    EXPECT_EQ(HeadlessBackendControl()->messageBoxesShown, 1);
    EXPECT_EQ(std::string(HeadlessBackendControl()->lastMessageBoxText).rfind(c.box, 0), 0u)
        << HeadlessBackendControl()->lastMessageBoxText;
    if (held >= 0) close(held);
  }
}
}  // namespace
