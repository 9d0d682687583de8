// Texts kept gzip-compressed on disk (replays): packing into and unpacking from fixed
// buffers with zlib, its working memory taken from a fixed arena, so neither allocates.
#pragma once
#include <cstddef>
#include <cstdint>

// Packs text into out as one gzip member. The packed size, or 0 when it does not fit.
size_t PackGzip(const char* text, size_t size, char* out, size_t outSize);
// Unpacks a gzip member into out; a text that is not gzip-compressed is copied as it is.
// The unpacked size, or -1 when the data is broken or does not fit (reason says which).
// With prefixOnly, a text that does not fit gives its first outSize bytes instead.
int64_t UnpackGzip(const char* data, size_t size, char* out, size_t outSize, const char** reason,
                   bool prefixOnly = false);
// 1 when the data begins as a gzip member does.
int32_t LooksGzipped(const char* data, size_t size);
