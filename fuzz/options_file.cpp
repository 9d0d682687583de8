// Fuzz target: the options reader on arbitrary file contents, the whole start-up path
// (the file read, parsed into a scratch record, applied only when whole). Whatever it
// accepts holds only values in each option's range, and a text it accepts is accepted
// again in the form the writer gives it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "content/options_file.h"
#include "core/engine.h"

namespace {
char g_path[64];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetEngine();
  std::snprintf(g_path, sizeof(g_path), "/tmp/pellix-fuzz-options-%d.txt", static_cast<int>(getpid()));
  SetOptionsFilePath(TheEngine(), g_path);
  atexit([] {
    remove(g_path);
    char kept[80];
    std::snprintf(kept, sizeof(kept), "%s.broken", g_path);
    remove(kept);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OptionValues values;
  char reason[160];
  const char* text = reinterpret_cast<const char*>(data);
  if (ParseOptionsText(text, size, &values, reason, sizeof(reason))) {
    for (int32_t i = 0; i < EngineFieldCount(kOption); ++i) {
      const FieldRange range = EngineFieldOf(kOption, i).optionRange;
      if (values.present[i] && (values.value[i] < range.lowest || values.value[i] > range.highest)) abort();
    }
  }
  FILE* file = std::fopen(g_path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  Engine& e = TheEngine();
  e.saveOptions = 1;
  e.ListLog[0] = '\0';
  ReadOptionsFile(e);
  char written[4096];
  const size_t length = FormatOptionsText(e, written, sizeof(written));
  if (length == 0 || !ParseOptionsText(written, length, &values, reason, sizeof(reason))) abort();
  return 0;
}
