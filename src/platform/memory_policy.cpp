// How the program's heap treats large blocks (memory_policy.h).
#include "platform/memory_policy.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksOffTheHeap() {
#if defined(__GLIBC__)
  // A fixed threshold also stops the allocator from raising it as blocks are freed.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
}
