// The per-user folder by the XDG rules, what counts as a folder with game content, and
// folders made with their parents.
#include "platform/data_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_support.h"

namespace {
// Checks folder lookup without touching the environment: the XDG and home values are passed in as
// arguments, and each table row states the path expected back. The content check and the folder
// maker work on real files in temporary folders instead, where each case first builds the layout
// it needs. Results are 1 for success and 0 for failure.
TEST(DataFolders, ThePerUserFolderFollowsTheXdgRules) {
  // An unset, empty or relative XDG value falls back to the home folder, which must itself be
  // absolute. A slash at the end of home is not doubled.
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;  // null: none
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/pellix"},
      {nullptr, "/home/p", "/home/p/.local/share/pellix"},
      {"", "/home/p/", "/home/p/.local/share/pellix"},
      {"relative/data", "/home/p", "/home/p/.local/share/pellix"},  // relative: ignored
      {"/x/data", nullptr, "/x/data/pellix"},
      {nullptr, nullptr, nullptr},
      {nullptr, "", nullptr},
      {"relative", "also-relative", nullptr},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a failed lookup is seen to empty the buffer and not merely leave
    // it alone.
    char out[256] = "junk";
    const int32_t found = UserDataFolderFrom(c.xdg, c.home, out, sizeof(out));
    const std::string what = std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)");
    EXPECT_EQ(found, c.expected ? 1 : 0) << what;
    EXPECT_STREQ(out, c.expected ? c.expected : "") << what;
  }
  // A path that does not fit is no folder at all rather than a cut one.
  char small[16];
  // The first path has 17 characters and cannot fit in 16 bytes at all. The second home fits with
  // its 13, but not once the rest of the path is added.
  EXPECT_EQ(UserDataFolderFrom("/a/long/data/home", nullptr, small, sizeof(small)), 0);
  EXPECT_EQ(UserDataFolderFrom(nullptr, "/home/someone", small, sizeof(small)), 0);
  EXPECT_STREQ(small, "");
}

TEST(DataFolders, TheConfigFolderFollowsTheXdgRules) {
  // Unlike the table above, no folder is written here as an empty string, so the first character
  // decides the expected result.
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/config", "/home/p", "/x/config/pellix"},
      {nullptr, "/home/p", "/home/p/.config/pellix"},
      {"relative/config", "/home/p/", "/home/p/.config/pellix"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    char out[256] = "junk";
    EXPECT_EQ(UserConfigFolderFrom(c.xdg, c.home, out, sizeof(out)), c.expected[0] ? 1 : 0) << c.expected;
    EXPECT_STREQ(out, c.expected);
  }
}

// Game content is an engine settings file (its magic after the header) and the default
// theme beside it; a settings.txt of some other program is not, nor a pipe in its place.
TEST(DataFolders, ContentIsEngineSettingsWithTheDefaultTheme) {
  struct Case {
    const char* name;
    void (*make)(const std::string& dir);
    int32_t expected;
  } cases[] = {
      {"empty", [](const std::string&) {}, 0},
      {"engine settings and the theme",
       [](const std::string& d) {
         WriteFile(d + "/settings.txt", "Some header text.\n`TB10,\nsettings`1,800,600,1,0,5,\n");
         mkdir((d + "/Themes").c_str(), 0755);
         WriteFile(d + "/Themes/Default.txt", "x");
       },
       1},
      {"another program's settings.txt and a theme",
       [](const std::string& d) {
         WriteFile(d + "/settings.txt", "volume=3\n`quoted`\n");
         mkdir((d + "/Themes").c_str(), 0755);
         WriteFile(d + "/Themes/Default.txt", "x");
       },
       0},
      {"engine settings, no theme", [](const std::string& d) { WriteFile(d + "/settings.txt", "`tb10,\n"); },
       0},
      {"only the theme",
       [](const std::string& d) {
         mkdir((d + "/Themes").c_str(), 0755);
         WriteFile(d + "/Themes/Default.txt", "x");
       },
       0},
      {"a pipe named settings.txt",
       [](const std::string& d) {
         // Opening a pipe for reading normally waits for a writer, so a check that simply opened
         // the file would hang here instead of returning 0.
         mkfifo((d + "/settings.txt").c_str(), 0644);
         mkdir((d + "/Themes").c_str(), 0755);
         WriteFile(d + "/Themes/Default.txt", "x");
       },
       0},
      {"a folder named settings.txt",
       [](const std::string& d) { mkdir((d + "/settings.txt").c_str(), 0755); }, 0},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempFolder("content");
    c.make(dir);
    EXPECT_EQ(FolderHoldsContent(dir.c_str()), c.expected) << c.name;
  }
}

TEST(DataFolders, FoldersAreMadeWithTheirParents) {
  const std::string dir = MakeTempFolder("make-folders");
  // None of the four levels below the temporary folder has been made yet, so one call has to
  // create them all.
  const std::string deep = dir + "/a/b/pellix/Boards";
  ASSERT_EQ(MakeFolders(deep.c_str()), 1);
  struct stat info;
  ASSERT_EQ(stat(deep.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(MakeFolders(deep.c_str()), 1) << "an existing folder is fine";
  WriteFile(dir + "/file", "x");
  EXPECT_EQ(MakeFolders((dir + "/file/below").c_str()), 0) << "a file in the way";
  // The path exists but is a plain file, so existence alone must not count as success.
  EXPECT_EQ(MakeFolders((dir + "/file").c_str()), 0);
}
}  // namespace
