// Fuzz target: the high-score reader on arbitrary file contents, with three board sets
// loaded (one of them under an empty name). The engine is reset once; between runs only
// the tables are cleared. Every name, also of the lines carried for sets not loaded, must
// stay terminated within its field.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/highscore_file.h"
#include "core/engine.h"
#include "platform/files.h"

namespace {
char g_path[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetEngine();
  World& world = TheEngine().world;
  const char* names[] = {"Tutorial", "Classic", ""};
  for (int i = 0; i < 3; ++i) {
    world.boardsets[i].used = 1;
    CopyField(world.boardsets[i].name, names[i]);
  }
  std::snprintf(g_path, sizeof(g_path), "/tmp/pellix-fuzz-highscore-%d.txt", static_cast<int>(getpid()));
  atexit([] {  // the scratch file and the copies kept of unclean ones go with the run
    remove(g_path);
    char copy[80];
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
      if (n == 1)
        std::snprintf(copy, sizeof(copy), "%s.bak", g_path);
      else
        std::snprintf(copy, sizeof(copy), "%s.bak%d", g_path, n);
      remove(copy);
    }
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ReadHighScores(TheEngine(), g_path);
  for (Boardset& set : TheEngine().world.boardsets) {
    for (HighScoreEntry& entry : set.highscores)
      if (strnlen(entry.name, sizeof(entry.name)) >= sizeof(entry.name)) abort();
    std::memset(set.highscores, 0, sizeof(set.highscores));
  }
  const CarriedHighScores& carried = TheEngine().world.carriedHighScores;
  if (carried.count < 0 || carried.count > kMaxCarriedHighScoreLines) abort();
  for (int32_t i = 0; i < carried.count; ++i)
    if (strnlen(carried.lines[i].name, sizeof(carried.lines[i].name)) >= sizeof(carried.lines[i].name) ||
        strnlen(carried.lines[i].score, sizeof(carried.lines[i].score)) >= sizeof(carried.lines[i].score))
      abort();
  return 0;
}
