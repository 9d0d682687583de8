// Start-up work split over a few threads: job(i) for every i of a range, run on up to
// kMaxJobThreads threads at once (the caller's among them), back once all are done. The
// jobs must not touch each other's data or anything the caller's thread may use meanwhile.
#pragma once
#include <cstdint>

constexpr int32_t kMaxJobThreads = 4;

void RunJobs(int32_t count, void (*job)(int32_t index, void* user), void* user);
