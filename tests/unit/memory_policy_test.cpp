// The heap policy: threads share the program's one heap, so memory a loading thread frees
// is there for the rest of the run rather than kept in a heap of that thread's own.
#include "platform/memory_policy.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
// The heaps the C library keeps (its own report lists each as a "<heap nr=" element).
int HeapCount() {
  char* text = nullptr;
  size_t size = 0;
  FILE* report = open_memstream(&text, &size);
  if (!report || malloc_info(0, report) != 0) return -1;
  std::fclose(report);
  int heaps = 0;
  for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++heaps;
  std::free(text);
  return heaps;
}

// Four threads that allocate and free as the picture decoders do, then the heap count,
// as the exit status of a process of its own (no other thread has allocated there).
[[noreturn]] void AllocateOnThreadsAndExitWithTheHeapCount() {
  KeepLargeBlocksOffTheHeap();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) {
        void* block = std::malloc(64 * 1024);
        std::memset(block, i, 64 * 1024);
        std::free(block);
      }
    });
  for (std::thread& thread : threads) thread.join();
  std::exit(HeapCount());
}

TEST(MemoryPolicy, ThreadsShareTheOneHeap) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AllocateOnThreadsAndExitWithTheHeapCount(), ::testing::ExitedWithCode(kHeaps), "");
}
}  // namespace
