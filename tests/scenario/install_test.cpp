// The installed game: `cmake --install` into a temporary prefix lays out the program, its
// shipped content, the desktop entry and the icons; the installed program started from
// an empty folder plays from the per-user folder with the shipped content behind it,
// while a folder with content, or --data, is used alone as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/test_support.h"

namespace {
// A missing path and a plain file both give false. stat follows symbolic links, so a link to a
// folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for files and folders alike. A link whose target is gone counts as missing, because stat
// looks at the target.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The output and exit status of a shell command.
int Shell(const std::string& command, std::string* out = nullptr) {
  // The added 2>&1 binds to the last simple command only. After "cd X && pellix" it merges the
  // game's error output into the text, and after a pipeline it covers just the final stage.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  // The pipe is read to its end before pclose waits for the shell; closing it earlier could break
  // a command that is still writing.
  const int status = pclose(pipe);
  if (out) *out = text;
  // Exit statuses run from 0 to 255, so -1 can't be mistaken for one; it means the shell didn't
  // start or didn't end by a normal exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh install of this build under a temporary prefix, removed with the object;
// path is "" when the install failed.
struct Installed {
  std::string path;
  std::string output;
  // A constructor can't report a failed ASSERT to its test, so failure shows as an empty path.
  // Each test checks that first and prints output, which holds what cmake said.
  Installed() {
    const std::string prefix = MakeTempFolder("install-prefix");
    if (Shell("'" PELLIX_CMAKE "' --install '" PELLIX_BUILD_DIR "' --prefix '" + prefix + "'", &output) == 0)
      path = prefix;
  }
  // Runs also when an ASSERT leaves the test early. The object must outlive every use of the
  // prefix, and a copy of it would delete the same folder a second time.
  ~Installed() {
    if (!path.empty()) Shell("rm -rf '" + path + "'");
  }
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
  // A PNG has an 8-byte signature with "PNG" at bytes 1 to 3, then the header chunk's length and
  // type, 4 bytes each. Width therefore starts at 16 and height at 20, and 24 bytes are needed.
  // Anything else gives 0 x 0, which matches no expected icon size.
  const std::string png = ReadFile(path);
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads a big-endian number: the bytes 0, 0, 1, 0 give 1 << 8 = 256. The casts keep bytes of 128
  // and above from turning negative where char is signed.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {be32(16), be32(20)};
}

std::vector<std::string> BoardSetNames(const std::string& statePath) {
  std::vector<std::string> names;
  // With exceptions turned off, bad JSON gives a discarded value instead of a throw. It then
  // yields an empty list, the same answer as a state without board sets. Names keep the order of
  // the state's array, and callers compare that order too.
  const nlohmann::json state = nlohmann::json::parse(ReadFile(statePath), nullptr, false);
  if (state.is_discarded() || !state.contains("boardsets")) return names;
  for (const auto& set : state["boardsets"]) names.push_back(set["name"].get<std::string>());
  return names;
}

// --help names both folders; --version the version; a full standard output is a failure.
void ExpectHelpAndVersion(const std::string& prefix, const std::string& home, const std::string& xdg,
                          const std::string& user, const std::string& data) {
  std::string out;
  ASSERT_EQ(
      Shell("HOME='" + home + "' XDG_DATA_HOME='" + xdg + "' '" + prefix + "/games/pellix' --help", &out), 0);
  EXPECT_NE(out.find("Usage: pellix [options]"), std::string::npos) << out;
  EXPECT_NE(out.find(user), std::string::npos) << out;
  EXPECT_NE(out.find(data), std::string::npos) << out;
  EXPECT_NE(out.find("--data DIR"), std::string::npos) << out;
  ASSERT_EQ(Shell("'" + prefix + "/games/pellix' --version", &out), 0);
  EXPECT_EQ(out.find(std::string("pellix ") + PELLIX_VERSION + " (Tobrask Engine V1.0)\n"), 0u) << out;
  EXPECT_NE(out.find("License MIT"), std::string::npos) << out;
  EXPECT_NE(out.find("Copyright"), std::string::npos) << out;
  // A full standard output is a failure.
  if (Exists("/dev/full")) {
    EXPECT_EQ(Shell("'" + prefix + "/games/pellix' --version > /dev/full"), 1);
  }
}

TEST(Install, TheInstalledGamePlaysFromThePerUserFolder) {
  std::string out;
  const Installed installed;
  const std::string& prefix = installed.path;
  ASSERT_FALSE(prefix.empty()) << installed.output;

  // The layout.
  const std::string data = prefix + "/share/games/pellix";
  EXPECT_EQ(access((prefix + "/games/pellix").c_str(), X_OK), 0);
  for (const char* file :
       {"settings.txt", "Themes/Default.txt", "Images/ball.png", "Objects/Ball.wob", "Objects/paddle.x",
        "Boards/01-Tutorial.brd", "Boards/02-Classic.brd", "Sounds/paddle.wav", "Sounds/music_play.wav"})
    EXPECT_TRUE(Exists(data + "/" + file)) << file;
  EXPECT_FALSE(Exists(data + "/Icons")) << "the icons are no game content";
  const std::string entry = ReadFile(prefix + "/share/applications/io.github.pellix.Pellix.desktop");
  // The entry starts the program by its full path: a desktop session's PATH need not hold
  // the games folder.
  for (const std::string& line :
       {std::string("[Desktop Entry]"), std::string("\nType=Application\n"),
        "\nExec=" + prefix + "/games/pellix\n", std::string("\nIcon=io.github.pellix.Pellix\n"),
        std::string("\nCategories=Game;ArcadeGame;\n")})
    EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
  for (int size : {48, 256}) {
    const std::string icon = prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/apps/io.github.pellix.Pellix.png";
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }

  // The first run, from an empty folder: the per-user folder is made and receives the log
  // and the high scores; the shipped board sets, objects and meshes are loaded.
  const std::string empty = MakeTempFolder("install-start");
  const std::string home = MakeTempFolder("install-home");
  const std::string xdg = home + "/data";
  const std::string user = xdg + "/pellix";
  const std::string run = "cd '" + empty + "' && HOME='" + home + "' XDG_DATA_HOME='" + xdg +
                          "' XDG_CONFIG_HOME='" + home + "/config' '" + prefix +
                          "/games/pellix' --headless --frames 5 --state '" + home + "/state.json'";
  ASSERT_EQ(Shell(run, &out), 0) << out;
  const std::string log = ReadFile(user + "/Log.txt");
  EXPECT_NE(log.find("Loading File 'settings.txt'.... Done."), std::string::npos) << log.substr(0, 400);
  EXPECT_NE(log.find("Entering Message Loop"), std::string::npos);
  EXPECT_NE(log.find("Found 'Sounds\\music_play.wav' Done.\nDone Loading Sounds"), std::string::npos)
      << "the shipped sounds are read from the installed folder";
  EXPECT_NE(log.find("Highscore file not found."), std::string::npos) << "nothing to read on the first run";
  EXPECT_TRUE(Exists(user + "/Highscore.txt"));
  EXPECT_TRUE(IsFolder(user + "/Boards"));
  EXPECT_EQ(Shell("ls -A '" + empty + "'", &out), 0);
  EXPECT_EQ(out, "") << "the folder it was started from stays empty";
  EXPECT_FALSE(Exists(data + "/Log.txt"));
  EXPECT_FALSE(Exists(data + "/Highscore.txt"));
  EXPECT_EQ(BoardSetNames(home + "/state.json"),
            (std::vector<std::string>{"Tutorial", "Classic", "Arena", "Glacier", "Volcano", "Nebula"}));
  const nlohmann::json state = nlohmann::json::parse(ReadFile(home + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  ASSERT_EQ(Shell("ls '" + data + "/Objects' | grep -c '[.]x$'", &out), 0);
  EXPECT_EQ(state["counts"]["meshes"], std::stoi(out)) << "every shipped .x mesh imported";
  EXPECT_GT(state["counts"]["templates"], 0);

  // A board set the player saved loads beside the shipped ones; the kept high scores are
  // read back.
  WriteFile(user + "/Boards/Mine.brd", ReadFile(PELLIX_SOURCE_DIR "/tests/data/game/Boards/Game.brd"));
  ASSERT_EQ(Shell(run, &out), 0) << out;
  EXPECT_EQ(BoardSetNames(home + "/state.json"),
            (std::vector<std::string>{"Tutorial", "Classic", "Arena", "Glacier", "Volcano", "Nebula",
                                      "Game test"}));
  EXPECT_EQ(ReadFile(user + "/Log.txt").find("Highscore file not found."), std::string::npos);

  // Without XDG_DATA_HOME the folder is ~/.local/share/pellix.
  const std::string home2 = MakeTempFolder("install-home");
  ASSERT_EQ(Shell("cd '" + empty + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home2 + "' '" +
                      prefix + "/games/pellix' --headless --frames 2",
                  &out),
            0)
      << out;
  EXPECT_NE(ReadFile(home2 + "/.local/share/pellix/Log.txt").find("Entering Message Loop"),
            std::string::npos);

  ExpectHelpAndVersion(prefix, home, xdg, user, data);
}

TEST(Install, AFolderWithContentOrDataIsUsedAlone) {
  std::string out;
  const Installed installed;
  const std::string& prefix = installed.path;
  ASSERT_FALSE(prefix.empty()) << installed.output;
  const std::string home = MakeTempFolder("install-home");
  const std::string env =
      "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home + "/config' ";

  struct Case {
    const char* name;
    const char* settings;  // settings.txt made in the start folder beside a theme; null for none
    bool withData;
    bool usedAlone;  // the start folder is the game folder, no per-user folder is made
  } cases[] = {
      {"engine settings and a theme here", "`tb10,\n", false, true},
      {"another program's settings.txt and a theme here", "[General]\nvolume=3\n", false, false},
      {"--data", nullptr, true, true},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempFolder("install-here");
    if (c.settings) {
      mkdir((dir + "/Themes").c_str(), 0755);
      WriteFile(dir + "/Themes/Default.txt", "`tb10,\n");
      WriteFile(dir + "/settings.txt", c.settings);
    }
    const std::string command =
        c.withData ? env + "'" + prefix + "/games/pellix' --headless --frames 2 --data '" + dir +
                         "' --state '" + home + "/state.json'"
                   : "cd '" + dir + "' && " + env + "'" + prefix +
                         "/games/pellix' --headless --frames 2 --state '" + home + "/state.json'";
    ASSERT_EQ(Shell(command, &out), 0) << c.name << ": " << out;
    const std::string folder = c.usedAlone ? dir : home + "/data/pellix";
    EXPECT_NE(ReadFile(folder + "/Log.txt").find("Entering Message Loop"), std::string::npos) << c.name;
    EXPECT_TRUE(Exists(folder + "/Highscore.txt")) << c.name;
    EXPECT_EQ(BoardSetNames(home + "/state.json").empty(), c.usedAlone) << c.name << ": shipped board sets";
    EXPECT_EQ(Exists(home + "/data/pellix"), !c.usedAlone) << c.name << ": the per-user folder";
    if (!c.usedAlone) {
      EXPECT_FALSE(Exists(dir + "/Log.txt"))
          << c.name << ": nothing written into a folder that is not the game's";
      EXPECT_EQ(ReadFile(dir + "/settings.txt"), c.settings);
      Shell("rm -rf '" + home + "/data'");
    }
  }
}

// The packaging files validate with the desktop's own checkers, when they are installed.
TEST(Install, DesktopEntryAppStreamDataAndManualPageAreValid) {
  std::string out;
  const Installed installed;
  const std::string& prefix = installed.path;
  ASSERT_FALSE(prefix.empty()) << installed.output;
  const std::string share = prefix + "/share";
  // The manual page and the changelog compressed, the copyright in Debian's
  // machine-readable format with the whole licence in it.
  EXPECT_EQ(ReadFile(share + "/man/man6/pellix.6.gz").substr(0, 2), "\x1f\x8b");
  EXPECT_EQ(ReadFile(share + "/doc/pellix/changelog.gz").substr(0, 2), "\x1f\x8b");
  const std::string copyright = ReadFile(share + "/doc/pellix/copyright");
  EXPECT_EQ(
      copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
      << copyright;
  EXPECT_NE(copyright.find("\nLicense: MIT\n MIT License\n .\n Copyright (c) 2026 the Pellix developers\n"),
            std::string::npos)
      << copyright;
  EXPECT_NE(copyright.find("\n SOFTWARE.\n"), std::string::npos) << "the licence to its last line";

  // Each screenshot the AppStream data names is in docs/screenshots/, of the size it says.
  const std::string metainfo = ReadFile(share + "/metainfo/io.github.pellix.Pellix.metainfo.xml");
  int screenshots = 0;
  for (size_t at = metainfo.find("<image "); at != std::string::npos; at = metainfo.find("<image ", at + 1)) {
    int width = 0, height = 0;
    char name[200] = "";
    const std::string tag = metainfo.substr(at, metainfo.find("</image>", at) - at);
    ASSERT_EQ(std::sscanf(tag.c_str(), "<image type=\"source\" width=\"%d\" height=\"%d\">", &width, &height),
              2)
        << tag;
    const size_t file = tag.find("/docs/screenshots/");
    ASSERT_NE(file, std::string::npos) << tag;
    std::snprintf(name, sizeof(name), "%s", tag.c_str() + file);
    EXPECT_EQ(PngSize(std::string(PELLIX_SOURCE_DIR) + name), std::make_pair(width, height)) << tag;
    ++screenshots;
  }
  EXPECT_GE(screenshots, 3);
  int checked = 0;
  if (Shell("command -v desktop-file-validate") == 0) {
    EXPECT_EQ(
        Shell("desktop-file-validate '" + share + "/applications/io.github.pellix.Pellix.desktop'", &out), 0)
        << out;
    ++checked;
  }
  if (Shell("command -v appstreamcli") == 0) {
    EXPECT_EQ(
        Shell("appstreamcli validate --no-net '" + share + "/metainfo/io.github.pellix.Pellix.metainfo.xml'",
              &out),
        0)
        << out;
    ++checked;
  }
  if (Shell("command -v man") == 0) {
    // man's sandbox refuses calls a preloaded library makes (faketime's, when the whole
    // test run is under faketime), and its pipeline then fails.
    EXPECT_EQ(
        Shell("MAN_DISABLE_SECCOMP=1 MANWIDTH=80 man -l '" + share + "/man/man6/pellix.6.gz' | col -b", &out),
        0)
        << out;
    // Every option the program's help lists, and the sections a reader looks for.
    std::string help;
    ASSERT_EQ(Shell("'" + prefix + "/games/pellix' --help", &help), 0) << help;
    int options = 0;
    for (size_t at = help.find("\n  -"); at != std::string::npos; at = help.find("\n  -", at + 1)) {
      const size_t start = help.find("--", at);
      const std::string option = help.substr(start, help.find_first_of(" \n", start) - start);
      EXPECT_NE(out.find(option), std::string::npos) << option << " is not in the manual page";
      ++options;
    }
    EXPECT_GE(options, 14) << help;
    for (const char* part : {"\nOPTIONS\n", "\nFILES\n", "Replays/", "\nEXIT STATUS\n", "\nBUGS\n",
                             "\nSEE ALSO\n", "/usr/share/games/pellix/"})
      EXPECT_NE(out.find(part), std::string::npos) << part;
    ++checked;
  }
  if (checked == 3) return;
  SKIP_OR_FAIL_WITHOUT_TOOLS("desktop-file-validate", "appstreamcli", "man");
}

// The installed README's links to the guides (docs/NAME.md) lead to installed files.
TEST(Install, TheReadmesGuidesAreInstalledBesideIt) {
  const Installed installed;
  ASSERT_FALSE(installed.path.empty()) << installed.output;
  const std::string doc = installed.path + "/share/doc/pellix/";
  const std::string readme = ReadFile(doc + "README.md");
  int guides = 0;
  for (size_t at = readme.find("](docs/"); at != std::string::npos; at = readme.find("](docs/", at + 1)) {
    const std::string link = readme.substr(at + 2, readme.find_first_of(")#", at) - at - 2);
    if (link.size() < 3 || link.compare(link.size() - 3, 3, ".md") != 0) continue;
    struct stat st {};
    EXPECT_EQ(stat((doc + link).c_str(), &st), 0) << link << " is not installed";
    ++guides;
  }
  EXPECT_GE(guides, 5);
  EXPECT_NE(ReadFile(doc + "docs/example/Boards/Example.brd").find("`tb10,Example,"), std::string::npos);
}

// The player's options of an installed game live in the per-user configuration folder:
// $XDG_CONFIG_HOME/pellix, else ~/.config/pellix; never among the data it writes.
TEST(Install, TheOptionsLiveInThePerUserConfigFolder) {
  std::string out;
  const Installed installed;
  const std::string& prefix = installed.path;
  ASSERT_FALSE(prefix.empty()) << installed.output;
  const std::string empty = MakeTempFolder("install-start");
  const std::string home = MakeTempFolder("install-home");
  const std::string config = home + "/config/pellix";
  ASSERT_EQ(Shell("mkdir -p '" + config + "'"), 0);
  WriteFile(config + "/options.txt", "`tb10,\nrunfunct`Mousespeed=77;,\nrunfunct`KeyLeft=65;,\n");
  const std::string run = "cd '" + empty + "' && HOME='" + home + "' XDG_DATA_HOME='" + home +
                          "/data' XDG_CONFIG_HOME='" + home + "/config' '" + prefix +
                          "/games/pellix' --headless --frames 3 --state '" + home + "/state.json'";
  ASSERT_EQ(Shell(run, &out), 0) << out;
  const nlohmann::json state = nlohmann::json::parse(ReadFile(home + "/state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["vars"]["Mousespeed"], 77);
  EXPECT_EQ(state["vars"]["KeyLeft"], 65);
  EXPECT_NE(
      ReadFile(home + "/data/pellix/Log.txt").find("Loading Options '" + config + "/options.txt'.... Done."),
      std::string::npos);
  EXPECT_NE(ReadFile(config + "/options.txt").find("runfunct`Mousespeed=77;,"), std::string::npos)
      << "written back at exit";
  EXPECT_FALSE(Exists(home + "/data/pellix/options.txt"));

  // Without XDG_CONFIG_HOME: ~/.config/pellix, made by the first run.
  const std::string home2 = MakeTempFolder("install-home");
  ASSERT_EQ(Shell("cd '" + empty + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home2 + "' '" +
                      prefix + "/games/pellix' --headless --frames 2",
                  &out),
            0)
      << out;
  EXPECT_NE(ReadFile(home2 + "/.config/pellix/options.txt").find("`tb10,\n"), std::string::npos);
  EXPECT_EQ(Shell("ls -A '" + empty + "'", &out), 0);
  EXPECT_EQ(out, "") << "the folder it was started from stays empty";
}
}  // namespace
