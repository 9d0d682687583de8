// Fuzz target: the .x count check on arbitrary bytes (the mesh-import helper runs it on
// every file before the importer). Whatever the bytes, it ends with a verdict, and a
// refusal carries a terminated reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/x_file_counts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char reason[160];
  std::memset(reason, 'x', sizeof(reason));
  const XFileCounts verdict = CheckXFileCounts(data, size, reason, sizeof(reason));
  if (!std::memchr(reason, '\0', sizeof(reason))) abort();
  if (verdict == XFileCounts::kTooMany && reason[0] == '\0') abort();
  return 0;
}
