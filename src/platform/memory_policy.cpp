// How the program's heap treats large blocks, memory freed at its top and threads (memory_policy.h).
#include "platform/memory_policy.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksOffTheHeap() {
#if defined(__GLIBC__)
  // A fixed threshold also stops the allocator from raising it as blocks are freed, and
  // with it the trim threshold it would raise alongside: that one is set here too.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeptBytes));
  mallopt(M_ARENA_MAX, kHeaps);
#endif
}
