// Start-up work split over threads: every job runs exactly once, whatever their number.
#include "platform/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

void Count(int32_t index, void* user) { (*static_cast<std::vector<std::atomic<int32_t>>*>(user))[index]++; }

TEST(ParallelJobs, EveryJobRunsExactlyOnce) {
  for (int32_t count : {0, 1, 3, kMaxJobThreads, 1000}) {
    std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(count) + 1);
    RunJobs(count, Count, &runs);
    int32_t wrong = 0;
    for (int32_t i = 0; i < count; ++i) wrong += runs[i] != 1;
    EXPECT_EQ(wrong, 0) << count;
    EXPECT_EQ(runs[count], 0) << count;  // none past the end
  }
}

}  // namespace
