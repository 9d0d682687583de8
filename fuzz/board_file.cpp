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

namespace {
char g_path[64];

template <size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (strnlen(field, N) >= N) abort();
}

void CheckAndClear(World& world) {
  for (Boardset& set : world.boardsets) {
    CheckTerminated(set.name);
    CheckTerminated(set.desc);
    for (Board& board : set.boards) {
      if (!board.used && !board.objects[0].used && !board.name[0]) continue;
      CheckTerminated(board.name);
      CheckTerminated(board.desc);
      bool gap = false;
      for (const Object& o : board.objects) {
        if (o.used != 0 && o.used != 1) abort();
        if (o.used && gap) abort();
        if (!o.used) gap = true;
        CheckTerminated(o.name);
        CheckTerminated(o.act);
        CheckTerminated(o.origact);
      }
      std::memset(static_cast<void*>(&board), 0, sizeof(board));
    }
    std::memset(set.name, 0, sizeof(set.name));
    std::memset(set.desc, 0, sizeof(set.desc));
    set.used = 0;
  }
}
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
  ReadBoardFile(g_path);
  CheckAndClear(TheEngine().world);
  return 0;
}
