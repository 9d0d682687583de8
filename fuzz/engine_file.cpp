// Fuzz target: the engine text reader on arbitrary bytes, written to a file and read as an
// engine file. Between runs only what the reader fills is cleared (themes, templates, the
// list log and the message queue), so a run costs little; script variables that runfunct
// lines set carry over, which the reader does not depend on. Run it in a scratch folder: a
// settings line that switches logging on makes the engine write Log.txt there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/engine_file.h"
#include "core/engine.h"
#include "fuzz_checks.h"
#include "platform/headless_backend.h"

namespace {
char s_path[64];
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_platform = HeadlessBackend();
  ResetEngine();
  std::snprintf(s_path, sizeof(s_path), "/tmp/engine-file-fuzz-XXXXXX");
  int fd = mkstemp(s_path);
  if (fd < 0) abort();
  close(fd);
  atexit([] { remove(s_path); });  // the scratch file goes with the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine& e = TheEngine();
  std::memset(static_cast<void*>(e.themes), 0, sizeof(e.themes));
  std::memset(static_cast<void*>(e.world.objectstore), 0, sizeof(e.world.objectstore));
  e.ListLog[0] = '\0';
  e.MessageQueue[0] = '\0';
  e.logMode = 0;
  FILE* file = std::fopen(s_path, "wb");
  if (!file) abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  if (ReadEngineFile(e, s_path) != 1) abort();
  // Every text the reader filled is still terminated within its field.
  for (const Theme& theme : e.themes) {
    if (!std::memchr(theme.name, 0, sizeof(theme.name))) abort();
    if (!std::memchr(theme.desc, 0, sizeof(theme.desc))) abort();
    for (const Panel& panel : theme.panels) {
      if (!std::memchr(panel.script, 0, sizeof(panel.script))) abort();
      for (const Widget& w : panel.widgets)
        if (!std::memchr(w.text, 0, sizeof(w.text)) || !std::memchr(w.image, 0, sizeof(w.image))) abort();
    }
  }
  for (const ObjectTemplate& t : e.world.objectstore) CheckPartIndexes(e.world, t);
  if (e.currentTheme < 0 || e.currentTheme >= kMaxThemes) abort();
  if (!std::memchr(e.MessageQueue, 0, sizeof(e.MessageQueue))) abort();
  return 0;
}
