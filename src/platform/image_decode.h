// Image decoding shared by both backends: PNG through stb_image, JPEG and BMP through
// SDL2_image, DDS by a small reader of our own. A file that cannot be decoded (also one
// that ends early, or one that is not a regular file) yields nothing, the same in the
// window and in the headless run.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

constexpr int32_t kMaxImageSide = 8192;
// A progressive JPEG is decoded in scans, each over the whole image, and a scan of
// nothing but end-of-block runs takes a few bytes of the file: a small file could make
// the decoder pass over its pixels tens of thousands of times. A JPEG may have at most
// this many scans, and its scans times its pixels may come to at most the second limit
// (64 scans of the largest image).
constexpr int32_t kMaxJpegScans = 256;
constexpr int64_t kMaxJpegScanPixels = int64_t{64} * kMaxImageSide * kMaxImageSide;

// 1 and the pixels in out, or 0 and out empty. The path is a host path.
int32_t DecodeImageFile(const char* path, DecodedImage* out);
// The same for the bytes of a whole file already read.
int32_t DecodeImageData(const uint8_t* data, size_t size, DecodedImage* out);
// Whether these bytes go to a decoder that keeps no state between decodes (PNG through
// stb_image, DDS), so decodes of them may run on several threads at once.
bool ImageDecodesOnAnyThread(const uint8_t* data, size_t size);
// The largest image file read.
size_t MaxImageFileBytes();
int32_t DecodeDds(const uint8_t* data, size_t size, DecodedImage* out);
// The colour key: opaque black becomes transparent black.
void ApplyColourKey(DecodedImage* image);
void FreeDecodedImage(DecodedImage* image);
