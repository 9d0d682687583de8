// Helpers shared by the unit tests: a clean engine on the headless backend, temporary
// folders, and reading files back.
#pragma once
#include <initializer_list>
#include <string>

#include "core/engine.h"
#include "shipped_copy.h"

// Resets the engine and selects the headless backend (posted messages cleared). The null
// device's interface, device, three vertex buffers and four fonts are in place, as device
// start-up leaves them, so frames render; what the previous test's engine held is given
// back to the null device first (a test on another device shuts its engine down itself).
void StartCleanEngine();
// The same with no device resource at all, for the tests of device start-up itself.
void StartCleanEngineWithoutDevice();
// The game's title, Log.txt started with its header in the current folder, and the
// magic word the game's text files are read with.
void StartGameLog();
// A fresh empty folder under the system's temporary folder; the test changes into it
// with ScopedFolder.
std::string MakeTempFolder(const char* prefix);
std::string ReadFile(const std::string& path);

void WriteFile(const std::string& path, const std::string& text);

// A copy of the shipped content made once for the test process: to read, not to change.
const std::string& ShippedContent();
// A fresh copy of the shipped content whose panels stand still (the shipped settings roll
// them in over real time), so a scripted click finds its button where it is drawn.
std::string ShippedContentStandingStill(const char* prefix);

// Changes into a folder for the life of the object.
struct ScopedFolder {
  explicit ScopedFolder(const std::string& folder);
  ~ScopedFolder();
  std::string previous;
};

// While the object lives every file written stops at a size, as on a full disk: a write
// past it fails (the signal the limit raises is ignored meanwhile).
struct ScopedFileSizeLimit {
  explicit ScopedFileSizeLimit(unsigned long long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  unsigned long long savedCurrent, savedMaximum;
  void (*previousHandler)(int);
};

// The programs of a list that are not on PATH, by name ("" when all are there).
std::string MissingTools(std::initializer_list<const char*> tools);
// Under `tools/dev.sh test` (PELLIX_REQUIRE_TOOLS=1) every tool a test uses is installed
// first, so a missing one is a failure there, not a skip.
bool ToolsRequired();
#define SKIP_OR_FAIL_WITHOUT_TOOLS(...)                                                          \
  if (const std::string missing_tools_ = MissingTools({__VA_ARGS__}); !missing_tools_.empty()) { \
    if (ToolsRequired()) FAIL() << "missing:" << missing_tools_ << " (install it)";              \
    GTEST_SKIP() << "missing:" << missing_tools_;                                                \
  }

// Runs the pellix binary with arguments; returns the exit status, output in out. With a
// watchdog (seconds above 0) a run still going then is killed (status 137).
int RunPellixBinary(const std::string& arguments, std::string* out = nullptr, int watchdogSeconds = 0);
