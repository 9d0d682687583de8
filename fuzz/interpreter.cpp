// Fuzz target: the panel-script interpreter on arbitrary text. The message queue carries
// over between runs so that appends near a full queue are reached; it is emptied once it is
// nearly full, as the game frame would empty it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "platform/headless_backend.h"
#include "script/interpreter.h"

namespace {
constexpr size_t kMaxScript = 4096;
char s_script[kMaxScript + 1];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_platform = HeadlessBackend();
  ResetEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxScript) size = kMaxScript;
  std::memcpy(s_script, data, size);
  s_script[size] = '\0';
  Engine& e = TheEngine();
  int32_t result = RunScript(e, s_script);
  if (result != 0 && result != 1) abort();
  size_t queued = strnlen(e.MessageQueue, sizeof(e.MessageQueue));
  if (queued >= sizeof(e.MessageQueue)) abort();
  if (queued > 950) e.MessageQueue[0] = '\0';
  e.ListLog[0] = '\0';
  return 0;
}
