// The shipped images, icons, meshes and sounds are the generator's: a fresh run writes
// every one of them byte for byte, and writes nothing the repository does not ship. A
// picture changed by hand, or a generator changed without its files written again, fails
// here. (The .wob templates, boards, theme and settings are not generated.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../unit/shipped_copy.h"
#include "../unit/test_support.h"

#ifdef PELLIX_GEN_ASSETS
namespace {
namespace fs = std::filesystem;

// The files under dir, by their path relative to it.
std::set<std::string> FilesUnder(const std::string& dir) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).generic_string());
  return files;
}

// The kinds of file the generator makes, by where they lie.
const char* const kGeneratedKinds[] = {"Images/", "Icons/", "Objects/", "Sounds/"};

// The kind of a file (an index of kGeneratedKinds), or -1 for one the generator does not
// make. Of Objects/ only the meshes are its.
int32_t KindOf(const std::string& path) {
  for (int32_t k = 0; k < 4; ++k) {
    if (path.rfind(kGeneratedKinds[k], 0) != 0) continue;
    const bool mesh = path.size() > 2 && path.compare(path.size() - 2, 2, ".x") == 0;
    return k != 2 || mesh ? k : -1;
  }
  return -1;
}

TEST(GeneratedAssets, AFreshRunWritesEveryShippedImageMeshAndSound) {
  const std::string made = MakeTempFolder("generated-assets-made");
  const std::string shipped = MakeTempFolder("generated-assets-shipped");
  CopyShippedContent(shipped);
  const std::string command = std::string(PELLIX_GEN_ASSETS) + " '" + made + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::set<std::string> madeFiles = FilesUnder(made);
  int32_t kinds[4] = {};  // images, icons, meshes, sounds compared
  for (const std::string& path : madeFiles) {
    const int32_t kind = KindOf(path);
    EXPECT_GE(kind, 0) << path << ": the generator writes a kind of file the game does not ship";
    EXPECT_TRUE(fs::exists(shipped + "/" + path)) << path << ": written by the generator, not shipped";
    EXPECT_TRUE(ReadFile(made + "/" + path) == ReadFile(shipped + "/" + path))
        << path << ": the generator writes other bytes than assets/ holds; regenerate the assets";
    if (kind >= 0) ++kinds[kind];
  }
  for (const std::string& path : FilesUnder(shipped)) {
    if (KindOf(path) >= 0) {
      EXPECT_EQ(madeFiles.count(path), 1u) << path << ": shipped, but no longer generated";
    }
  }
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_GT(kinds[k], 0) << "no file of " << kGeneratedKinds[k] << " was compared";
}
}  // namespace
#endif
