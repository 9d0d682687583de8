// Start-up work split over a few threads (parallel_jobs.h).
#include "platform/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {
// Threads claim indices from one shared atomic counter until it reaches the count, so a slow job
// holds up only the thread running it. RunJobs joins its helpers before returning, because they
// use the JobRun on its stack.
struct JobRun {
  std::atomic<int32_t> next{0};
  int32_t count;
  void (*job)(int32_t, void*);
  void* user;
};

void TakeJobs(JobRun* run) {
  for (int32_t i = run->next++; i < run->count; i = run->next++) run->job(i, run->user);
}
}  // namespace

void RunJobs(int32_t count, void (*job)(int32_t index, void* user), void* user) {
  if (count <= 0 || job == nullptr) return;
  JobRun run;
  run.count = count;
  run.job = job;
  run.user = user;
  const unsigned cores = std::thread::hardware_concurrency();
  const int32_t wanted = std::min<int32_t>({kMaxJobThreads, count, cores > 1 ? (int32_t)cores : 1}) - 1;
  std::thread threads[kMaxJobThreads];
  int32_t helpers = 0;
  // A thread that cannot be had (an address-space or process limit) leaves its share to
  // the threads there are, the caller's at least.
  try {
    for (; helpers < wanted; ++helpers) threads[helpers] = std::thread(TakeJobs, &run);
  } catch (const std::system_error&) {
  }
  TakeJobs(&run);
  for (int32_t t = 0; t < helpers; ++t) threads[t].join();
}
