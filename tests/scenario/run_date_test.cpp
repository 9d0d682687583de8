// The date a run sees: a scripted run records and draws one date whatever the machine's
// clock says, --date (or PELLIX_DATE) gives another, and the main menu's "Recorded games"
// row, which shows a replay's day, draws the same frames on any day. The machine's clock
// is moved with faketime, as it would be by running on another day.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"
#include "platform/gzip_text.h"
#include "program/replay_file.h"

namespace {
// A scripted run is told no date of its own here: it must keep its fixed one.
struct NoDateFromTheEnvironment {
  std::string saved;
  bool had;
  NoDateFromTheEnvironment() {
    const char* date = std::getenv("PELLIX_DATE");
    had = date != nullptr;
    if (had) saved = date;
    unsetenv("PELLIX_DATE");
  }
  ~NoDateFromTheEnvironment() {
    if (had) setenv("PELLIX_DATE", saved.c_str(), 1);
  }
};

// The game under faketime at `wallClock`; its exit status, output in out.
int RunOnDay(const std::string& wallClock, const std::string& arguments, std::string* out) {
  // faketime comes in through LD_PRELOAD, ahead of a sanitized build's runtime.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
  // A test run that is itself under faketime hands its own on: the game gets only this one.
  const std::string command = "env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED ASAN_OPTIONS='" +
                              asanOptions + "' faketime '" + wallClock + "' " + std::string(PELLIX_BINARY) +
                              " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The date in the header of a replay the run wrote; "" when there is none.
std::string RecordedDate(const std::string& path) {
  const std::string packed = ReadFile(path);
  static char text[1 << 16];
  const char* reason = "";
  const int64_t size = UnpackGzip(packed.data(), packed.size(), text, sizeof(text), &reason, true);
  ReplayHeader header{};
  char error[200];
  if (size <= 0 || !ParseReplayHeader(text, static_cast<size_t>(size), &header, error, sizeof(error)))
    return "";
  return header.date;
}

// The shipped content with the panels standing still, so New Game is where it is drawn.
std::string GameFolder() {
  const std::string dir = ShippedContentStandingStill("run-date");
  WriteFile(dir + "/new_game.txt", "100 mouse 511 345\n102 button 0 down\n105 button 0 up\n");
  return dir;
}

// A game recorded on the wall clock's day by a scripted run (New Game, then quit), then
// the main menu that lists it, drawn on the same day: the menu's picture.
Picture MenuAfterAGame(const std::string& wallClock, const std::string& dateOption) {
  const std::string dir = GameFolder();
  std::string out;
  EXPECT_EQ(RunOnDay(wallClock,
                     "--headless --data " + dir + " --fps 60 --seed 1 --frames 400 --input " + dir +
                         "/new_game.txt " + dateOption,
                     &out),
            0)
      << out;
  EXPECT_NE(RecordedDate(dir + "/Replays/game-000001.pxr"), "") << out;
  EXPECT_EQ(RunOnDay(wallClock,
                     "--data " + dir + " --fps 60 --frames 30 --screenshot 20:" + dir + "/menu.png", &out),
            0)
      << out;
  Picture menu;
  EXPECT_TRUE(menu.Load(dir + "/menu.png")) << out;
  return menu;
}

TEST(RunDate, AScriptedRunRecordsOneDateOnEveryDayAndDateSetsIt) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("faketime");
  NoDateFromTheEnvironment noDate;
  struct Case {
    const char* wallClock;
    const char* option;
    const char* recorded;
  } cases[] = {
      {"2026-12-21 08:00:00", "", "2000-01-01 12:00:00"},
      {"2031-07-09 23:59:00", "", "2000-01-01 12:00:00"},
      {"2031-07-09 23:59:00", "--date 2027-02-03T04:05:06", "2027-02-03 04:05:06"},
      {"2031-07-09 23:59:00", "--date now", "2031-07-09 23:59"},  // the machine's clock, read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wallClock) + " " + c.option);
    const std::string dir = GameFolder();
    std::string out;
    ASSERT_EQ(RunOnDay(c.wallClock,
                       "--headless --data " + dir + " --fps 60 --frames 400 --input " + dir +
                           "/new_game.txt " + c.option,
                       &out),
              0)
        << out;
    EXPECT_EQ(RecordedDate(dir + "/Replays/game-000001.pxr").rfind(c.recorded, 0), 0u)
        << RecordedDate(dir + "/Replays/game-000001.pxr");
  }
}

TEST(RunDate, TheMainMenuWithARecordedGameDrawsTheSameFramesOnAnyDay) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("faketime");
  NoDateFromTheEnvironment noDate;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ChildLeakCheckOff leakCheckOff;
  const Picture first = MenuAfterAGame("2026-12-21 08:00:00", "");
  const Picture later = MenuAfterAGame("2028-02-29 18:30:00", "");
  const Picture otherDate = MenuAfterAGame("2026-12-21 08:00:00", "--date 2031-02-03");
  ASSERT_GT(first.width, 0);
  ASSERT_EQ(first.width, later.width);
  ASSERT_EQ(first.height, later.height);
  EXPECT_TRUE(first.rgba == later.rgba) << "the menu's frame changed with the day";
  // The row shows the replay's day: a game recorded on another date draws another row,
  // so the comparison above can see a date.
  ASSERT_EQ(first.rgba.size(), otherDate.rgba.size());
  EXPECT_FALSE(first.rgba == otherDate.rgba) << "the recorded day is not drawn";
}
}  // namespace
