// A theme file that gives no panel would leave a black window: a box says so when the file
// is there but unusable, and No ends the program before anything else is loaded; a folder
// without any theme file (a bare test folder) starts as before, without a box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/headless_backend.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "test_support.h"

namespace {
TEST(ShellTheme, AnUnusableThemeFileIsReportedAndNoEndsTheProgram) {
  struct Case {
    const char* name;
    const char* theme;  // Themes/Default.txt; null for none
    int32_t answer;
    int32_t boxes, result;
  } cases[] = {
      {"no theme file", nullptr, 0, 0, 0},
      {"a theme", "`tb10,\ntheme`T,t,\npan`0,0,800,600,,,\n", 0, 0, 0},
      {"garbage, start anyway", "\x01\x02 not a theme", 1, 1, 0},
      {"garbage, no", "\x01\x02 not a theme", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = MakeTempFolder("shell-theme");
    ScopedFolder inFolder{folder};
    if (c.theme) {
      mkdir("Themes", 0755);
      WriteFile("Themes/Default.txt", c.theme);
    }
    StartCleanEngineWithoutDevice();  // the run makes its own
    HeadlessBackendControl()->messageBoxAnswer = c.answer;
    HeadlessBackendControl()->messageBoxesShown = 0;
    RunnerOptions options{};
    options.headless = 1;
    options.frames = 2;
    options.fps = 60;
    options.seed = 1;
    EXPECT_EQ(RunPellix(options), c.result);
    EXPECT_EQ(HeadlessBackendControl()->messageBoxesShown, c.boxes);
    EXPECT_EQ(ReadFile("Log.txt").find("Entering Message Loop") != std::string::npos, c.result == 0);
    HeadlessBackendControl()->messageBoxAnswer = 1;
  }
  StartCleanEngine();
}
}  // namespace
