// How the program's heap treats large blocks. Pictures being decoded, their smaller
// levels, font surfaces and the GL driver's own texture and target storage are blocks of
// hundreds of kilobytes to megabytes that start-up makes and frees by the dozen, several
// of them on threads of their own. The C library's allocator serves such blocks from its
// heaps once a few have been freed (it raises its limit as it sees them go), and freed
// heap memory stays resident, so start-up's garbage would count for the rest of the run.
#pragma once

//
// The other way round, a frame's own garbage: the GL driver (Mesa's software rasteriser
// above all) allocates its working blocks for each frame, a few megabytes at a large
// window, and frees them when the frame is done. Left to itself the allocator gives the
// freed top of the heap back to the system as soon as more than 128 KB lie free there,
// and takes it again in the next frame: tens of brk calls and hundreds of page faults a
// frame, each page zeroed anew by the kernel. Up to kHeapKeptBytes freed at the top are
// kept for the next frame instead; what stays resident is the most a frame ever used.

//
// Threads besides: each thread that allocates while another holds the heap gets a heap of
// its own (an arena), whose free memory no other thread reuses. The threads that decode
// the pictures and resample the sounds run only while the content loads, and left a
// handful of arenas resident, nearly all of them free memory. One heap for every thread
// (kHeaps) keeps what they free for the rest of the run to reuse.

// Blocks of at least kLargeBlockBytes are mapped from the system one by one and given back
// when freed; up to kHeapKeptBytes free at the top of the heap stay. Called once, first
// thing in main().
constexpr long kLargeBlockBytes = 128 * 1024;
constexpr long kHeapKeptBytes = 32L * 1024 * 1024;
constexpr int kHeaps = 1;
void KeepLargeBlocksOffTheHeap();
