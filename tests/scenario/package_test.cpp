// The Debian package of this build, as `cpack -G DEB` makes it: the libraries the program
// needs (read from the program, and the OpenGL it loads by name), the games layout, the
// documents a distribution asks for, and lintian with nothing to object.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../unit/test_support.h"

namespace {
int Shell(const std::string& command, std::string* out) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  out->clear();
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Cpack() {
  std::string cmake = PELLIX_CMAKE;
  return cmake.substr(0, cmake.rfind('/') + 1) + "cpack";
}

TEST(Package, TheDebianPackageNamesItsLibrariesAndPassesLintian) {
  SKIP_OR_FAIL_WITHOUT_TOOLS("dpkg-deb", "dpkg-shlibdeps", "lintian");
  const std::string folder = MakeTempFolder("package");
  std::string out;
  ASSERT_EQ(
      Shell("'" + Cpack() + "' -G DEB --config '" PELLIX_BUILD_DIR "/CPackConfig.cmake' -B '" + folder + "'",
            &out),
      0)
      << out;
  std::string deb;
  ASSERT_EQ(Shell("ls '" + folder + "'/pellix_" PELLIX_VERSION "_*.deb", &deb), 0) << deb;
  deb.erase(deb.find_last_not_of('\n') + 1);

  // From the program's libraries (dpkg-shlibdeps, with versions), and what it loads by
  // name: without libgl1 the package installed on a fresh system and could not start.
  std::string depends;
  ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Depends", &depends), 0) << depends;
  for (const char* name : {"libgl1,", "libegl1,", "libassimp5", "fonts-liberation2",
                           "libsdl2-2.0-0 (>=", "libsdl2-mixer-2.0-0 (>=", "libepoxy0 (>=", "libc6 (>="})
    EXPECT_NE(depends.find(name), std::string::npos) << name << " in " << depends;
  ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Maintainer Section", &out), 0);
  EXPECT_NE(out.find("Maintainer: The Pellix developers <"), std::string::npos) << out;
  EXPECT_NE(out.find("Section: games"), std::string::npos) << out;

  std::string files;
  ASSERT_EQ(Shell("dpkg-deb -c '" + deb + "'", &files), 0) << files;
  for (const char* file : {" ./usr/games/pellix\n", " ./usr/share/games/pellix/settings.txt\n",
                           " ./usr/share/games/pellix/Themes/Default.txt\n",
                           " ./usr/share/doc/pellix/copyright\n", " ./usr/share/doc/pellix/changelog.gz\n",
                           " ./usr/share/man/man6/pellix.6.gz\n", " ./usr/share/lintian/overrides/pellix\n"})
    EXPECT_NE(files.find(file), std::string::npos) << file;
  EXPECT_EQ(files.find(" ./usr/bin/"), std::string::npos) << files;

  // No error and no warning; lintian's notes (info) are allowed.
  ASSERT_EQ(Shell("lintian '" + deb + "'", &out), 0) << out;
  EXPECT_EQ(out.find("E: "), std::string::npos) << out;
  EXPECT_EQ(out.find("W: "), std::string::npos) << out;
}
}  // namespace
