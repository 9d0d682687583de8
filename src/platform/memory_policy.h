// How the program's heap treats large blocks. Pictures being decoded, their smaller
// levels, font surfaces and the GL driver's own texture and target storage are blocks of
// hundreds of kilobytes to megabytes that start-up makes and frees by the dozen, several
// of them on threads of their own. The C library's allocator serves such blocks from its
// heaps once a few have been freed (it raises its limit as it sees them go), and freed
// heap memory stays resident, so start-up's garbage would count for the rest of the run.
#pragma once

// Blocks of at least kLargeBlockBytes are mapped from the system one by one and given back
// when freed. Called once, first thing in main().
constexpr long kLargeBlockBytes = 128 * 1024;
void KeepLargeBlocksOffTheHeap();
