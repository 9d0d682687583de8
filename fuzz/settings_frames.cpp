// Fuzz target: settings values through game frames. The input is read as a settings file
// (settings lines and runfunct lines of script values) after the shipped settings.txt,
// and the game then runs its frames (frame_world.h): every value the settings can set
// (quality, speeds, modes, keys, switches of new behaviour) reaches the code that reads it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frame_world.h"
#include "fuzz_checks.h"

namespace {
char s_path[64];
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  frame_world::Prepare();
  std::snprintf(s_path, sizeof(s_path), "/tmp/settings-frames-fuzz-XXXXXX");
  const int fd = mkstemp(s_path);
  if (fd < 0) abort();
  close(fd);
  atexit([] { remove(s_path); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(s_path, "wb");
  if (!file) abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  Engine& e = frame_world::Start();
  ReadEngineFile(e, frame_world::kSettings);
  frame_world::Load(e, s_path, frame_world::kTheme);
  frame_world::Tour(e);
  CheckTerminated(e.ListLog);
  CheckTerminated(e.MessageQueue);
  frame_world::End(e);
  return 0;
}
