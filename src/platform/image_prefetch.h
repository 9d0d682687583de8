// Pictures decoded ahead of their loading, on a few threads of their own, while start-up
// makes the window, the device and the fonts: the loader then takes each picture decoded,
// in the order it loads them, and only uploads it. What the loader is handed is what
// DecodeImageFile would have given it for the same file, so the log and the textures do
// not change; files that are not plain regular files, and formats whose decoders are not
// made for several threads (JPEG, BMP), are left to the loader's own decode, which reports
// them as it always did. Nothing here logs.
//
// At most kImagesDecodedAhead pictures wait decoded at a time, so the pictures of a folder
// are never all in memory at once, and together with the files being decoded (at their
// decode's most) they take at most a budget (kImagePrefetchBudgetBytes), or one picture
// more than it: a worker waits for room before it reads a file, except for the one the
// loader waits for.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

constexpr int32_t kImagesDecodedAhead = 6;
constexpr int64_t kImagePrefetchBudgetBytes = int64_t{512} << 20;

// Starts decoding these host paths, in this order (a new prefetch ends the previous one).
void PrefetchImages(const char* const* hostPaths, int32_t count);
// 1 when the path's picture was decoded ahead: `out` and `*decoded` then hold what
// DecodeImageFile gives (the picture, or nothing and 0). 0 when it was not: the caller
// decodes it itself. Waits for a picture being decoded.
int32_t TakePrefetchedImage(const char* hostPath, DecodedImage* out, int32_t* decoded);
// Waits for the threads and drops every picture nobody took.
void EndImagePrefetch();
// The budget of the next prefetches (tests set a small one); the most the pictures ahead
// took in the last prefetch.
void SetImagePrefetchBudget(int64_t bytes);
int64_t ImagePrefetchPeakBytes();
