// Fuzz target: theme widgets laid out and run. The input is read as the theme file in
// place of the shipped Themes/Default.txt (panels, their widgets and scripts), and the
// game then runs its frames (frame_world.h), the pointer sweeping and clicking over every
// panel in the menus, in play and in the editor.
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
  std::snprintf(s_path, sizeof(s_path), "/tmp/theme-layout-fuzz-XXXXXX");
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
  frame_world::Load(e, frame_world::kSettings, s_path);
  // Every panel of every theme the file made is shown in turn.
  for (int32_t theme = 0; theme < kMaxThemes; ++theme) {
    bool panels = false;
    for (const Panel& p : e.themes[theme].panels) panels = panels || p.used;
    if (!panels) continue;
    e.currentTheme = theme;
    for (Panel& p : e.themes[theme].panels) p.open = 1;
    frame_world::Frames(e, theme * 4, 4);
  }
  e.currentTheme = 0;
  frame_world::Tour(e);
  CheckTerminated(e.ListLog);
  CheckTerminated(e.MessageQueue);
  frame_world::End(e);
  return 0;
}
