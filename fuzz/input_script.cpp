// Fuzz target: the --input parser on arbitrary text. A text that parses is replayed in
// one go (every event applied, the key presses it posts taken off the queue again); one
// that does not must give a terminated reason that names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/message_queue.h"
#include "platform/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char error[200];
  std::memset(error, 'x', sizeof(error));
  const int32_t ok = ParseInputScript(reinterpret_cast<const char*>(data), size, error, sizeof(error));
  if (ok == 1) {
    int32_t x = 0, y = 0;
    ApplyInputEvents(INT64_MAX / 2, &x, &y);
    if (x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) abort();
    PlatformMessage message;
    while (PopPostedMessage(&message)) {
    }
  } else if (ok == 0) {
    if (!std::memchr(error, '\0', sizeof(error))) abort();
    if (std::strncmp(error, "line ", 5) != 0) abort();
  } else {
    abort();
  }
  return 0;
}
