// Fuzz target: the board-file reader on arbitrary file contents. The engine is reset once;
// between runs only what a read can have filled is cleared, so each run stays cheap. After
// every read the texts must be terminated within their fields and every board's objects
// must form a packed list from slot 0.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/board_file.h"
#include "core/engine.h"
#include "fuzz_checks.h"

namespace {
char g_path[64];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetEngine();
  CopyField(TheEngine().magic, "tb10");
  std::snprintf(g_path, sizeof(g_path), "/tmp/pellix-fuzz-board-%d.brd", static_cast<int>(getpid()));
  atexit([] { remove(g_path); });  // the scratch file goes with the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(g_path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ReadBoardFile(TheEngine(), g_path);
  CheckAndClearBoardsets(TheEngine().world);
  return 0;
}
