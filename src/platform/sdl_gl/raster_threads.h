// How many threads Mesa's software rasteriser (llvmpipe) draws paced play with.
#pragma once
#include <cstdint>

// Threads for pictures of up to `pixels` a frame on `cores` processors: one for every
// `pixelsPerThread`, two at the least, never more than the processors. Paced play needs
// only 60 pictures a second (kPixelsPerRasterThread); an unpaced run draws one picture
// after the other, and more threads shorten each (kPixelsPerUnpacedThread).
constexpr int64_t kPixelsPerRasterThread = 400000;
constexpr int64_t kPixelsPerUnpacedThread = 120000;
int32_t RasterThreadsFor(int64_t pixels, int32_t cores, int64_t pixelsPerThread = kPixelsPerRasterThread);

// Sets LP_NUM_THREADS for the largest picture the desktop can show (the 4:3 picture that
// fits it), for paced or unpaced frames, when the player has not set it. Call after SDL's
// video has started and before the first OpenGL window, while no other thread runs (it
// changes the environment).
void ChooseRasterThreads(bool paced);

// The log's line on it when `renderer` is llvmpipe and the count was chosen here; "".
const char* RasterThreadsNote(const char* renderer);
