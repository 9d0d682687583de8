// The shipped content as the repository holds it, for tests to copy and read: only the
// files git tracks under assets/, so what a player's runs left there (Log.txt,
// Highscore.txt, replays, options, a saved board) never reaches a test.
#include "shipped_copy.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const std::string kAssets = std::string(PELLIX_SOURCE_DIR) + "/assets";

// The tracked files under assets/, relative to it; empty where git cannot tell (no git,
// or a source tree that is no checkout).
std::vector<std::string> TrackedFiles() {
  std::vector<std::string> files;
  const std::string command =
      "git -C '" + std::string(PELLIX_SOURCE_DIR) + "' ls-files -z -- assets 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return files;
  std::string all;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) all.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    const std::string path = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (path.rfind("assets/", 0) == 0) files.push_back(path.substr(7));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return files;
}

// What the game writes into its folder: never shipped content.
bool WrittenByTheGame(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  return top == "Log.txt" || top.rfind("Highscore.txt", 0) == 0 || top == ".pellix-lock" ||
         top == "options.txt" || top == "Replays" || top == "Screenshots" ||
         relative == "Boards/Boardsaved.brd";
}

// Without git (a source tarball): every file of assets/ but what the game writes.
std::vector<std::string> FilesOfTheFolder() {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAssets)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), kAssets).string();
    if (!WrittenByTheGame(relative)) files.push_back(relative);
  }
  return files;
}
}  // namespace

void CopyShippedContent(const std::string& to) {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> tracked = TrackedFiles();
    return tracked.empty() ? FilesOfTheFolder() : tracked;
  }();
  for (const std::string& file : files) {
    const fs::path from = fs::path(kAssets) / file;
    if (!fs::is_regular_file(from)) continue;  // tracked, but removed from the work tree
    const fs::path target = fs::path(to) / file;
    fs::create_directories(target.parent_path());
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
  }
}
