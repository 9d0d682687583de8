// The wall clock's dates: what --date and PELLIX_DATE accept, how a date is written, and
// which one a run's options choose.
#include "platform/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "program/runner_options.h"

namespace {
// Tables of texts and expected results drive ParseDateTime and ParseRunnerOptions, and fixed
// buffers check FormatDateTime. The first two tests touch only local values. The last one changes
// PELLIX_DATE for the whole process in each row, so it notes the old value before its loop and
// puts it back afterwards.
TEST(WallClock, DatesAreReadOnlyWhenTheyAreRealDays) {
  struct Case {
    const char* text;
    int32_t ok;
    LocalDateTime date;
  } cases[] = {
      {"2027-01-05", 1, {2027, 1, 5, 0, 0, 0}},
      {"2028-02-29", 1, {2028, 2, 29, 0, 0, 0}},  // a leap year
      {"2000-02-29", 1, {2000, 2, 29, 0, 0, 0}},
      {"2027-12-31T23:59:59", 1, {2027, 12, 31, 23, 59, 59}},
      {"1970-01-01 00:00:00", 1, {1970, 1, 1, 0, 0, 0}},
      {"2027-02-29", 0, {}},  // no leap year
      {"1900-02-29", 0, {}},
      {"2027-04-31", 0, {}},
      {"2027-13-01", 0, {}},
      {"2027-00-10", 0, {}},
      {"1969-12-31", 0, {}},
      {"2027-01-05T24:00:00", 0, {}},
      {"2027-01-05T12:60:00", 0, {}},
      {"2027-01-05x12:00:00", 0, {}},
      {"2027-1-05", 0, {}},
      {"2027-01-05T12:00", 0, {}},
      {"+027-01-05", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    // Six different non-zero fields, so a refused text that had stored even one parsed field, or
    // cleared the date, would show in the memcmp below.
    LocalDateTime date{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ParseDateTime(c.text, &date), c.ok) << c.text;
    const LocalDateTime expected = c.ok ? c.date : LocalDateTime{1, 2, 3, 4, 5, 6};  // untouched
    EXPECT_EQ(std::memcmp(&date, &expected, sizeof(date)), 0) << c.text;
  }
}

TEST(WallClock, ADateIsWrittenInFullAndCutToItsRoom) {
  char text[20];
  FormatDateTime(LocalDateTime{2027, 1, 5, 9, 8, 7}, text, sizeof(text));
  EXPECT_STREQ(text, "2027-01-05 09:08:07");
  char day[11];
  // Eleven bytes hold the ten characters of the day and the terminator, so the cut falls right
  // before the blank and the time.
  FormatDateTime(LocalDateTime{2027, 1, 5, 9, 8, 7}, day, sizeof(day));
  EXPECT_STREQ(day, "2027-01-05");
}

// The options' date: none, PELLIX_DATE, --date over PELLIX_DATE, "now", and a bad one in
// the environment refused like a bad option.
TEST(WallClock, TheCommandLineDateWinsOverTheEnvironmentsOne) {
  struct Case {
    const char* environment;  // or null
    const char* option;       // or null
    int32_t parses, mode;
    // Compared only where mode is kDateGiven; in the other rows it plays no part.
    LocalDateTime date;
  } cases[] = {
      {nullptr, nullptr, 1, kDateByRun, {}},
      {"2030-06-07", nullptr, 1, kDateGiven, {2030, 6, 7, 0, 0, 0}},
      {"2030-06-07", "--date=2031-08-09T10:11:12", 1, kDateGiven, {2031, 8, 9, 10, 11, 12}},
      {"now", nullptr, 1, kDateNow, {}},
      {"2030-06-07", "--date=now", 1, kDateNow, {2030, 6, 7, 0, 0, 0}},
      {"soon", nullptr, 0, 0, {}},
  };
  const char* saved = std::getenv("PELLIX_DATE");
  // The copy is needed because setenv and unsetenv may invalidate the pointer getenv returned.
  // After the loop, saved is only tested for null, which tells an unset variable from an empty
  // one.
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment ? c.environment : "-") + " " + (c.option ? c.option : "-"));
    if (c.environment)
      setenv("PELLIX_DATE", c.environment, 1);
    else
      unsetenv("PELLIX_DATE");
    char program[] = "pellix";
    char option[64] = "";
    if (c.option) std::snprintf(option, sizeof(option), "%s", c.option);
    // Laid out as main receives it, with a null at the end. Without an option the count passed is
    // 1, so the empty string in the second place is not counted as an argument.
    char* argv[] = {program, option, nullptr};
    RunnerOptions o;
    char error[200] = "";
    ASSERT_EQ(ParseRunnerOptions(c.option ? 2 : 1, argv, &o, error, sizeof(error)), c.parses) << error;
    if (!c.parses) {
      EXPECT_NE(std::strstr(error, "PELLIX_DATE: 'soon'"), nullptr) << error;
      continue;
    }
    EXPECT_EQ(o.dateMode, c.mode);
    if (c.mode == kDateGiven) {
      EXPECT_EQ(std::memcmp(&o.date, &c.date, sizeof(o.date)), 0);
    }
  }
  if (saved)
    setenv("PELLIX_DATE", keep.c_str(), 1);
  else
    unsetenv("PELLIX_DATE");
}
}  // namespace
