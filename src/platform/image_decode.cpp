// Image decoding shared by both backends. The file's content decides the decoder, not
// its name: DDS goes to our own reader (dds_reader.cpp), PNG, JPEG and BMP to the
// program's picture decoder (sdl_gl_backends.cpp), which takes PNG through stb_image and
// JPEG and BMP through SDL2_image. Each was chosen for what it does with a bad file:
// SDL2_image's PNG reader never ends on a chunk that runs past the end of the file, where
// stb_image fails at once; stb_image's JPEG reader (this version) reads out of bounds on
// bad Huffman tables and its BMP reader fills a cut file with black, where libjpeg and
// SDL's BMP reader stay in bounds and SDL's refuses a cut BMP. libjpeg fills a cut JPEG
// with grey instead of failing, so a JPEG must end with its end-of-image marker.
// Decoders allocate whatever size a header claims, so the header is read here first and
// an image larger than kMaxImageSide on a side is refused before a decoder sees it; a
// PNG's chunks must all lie within the file; a JPEG's scans are counted, so that a small
// file cannot keep the decoder busy for minutes. Other formats are refused.
#include "platform/image_decode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/files.h"

namespace {

// The largest file read: an uncompressed 32-bit DDS of the largest size with all its mip
// levels, with room to spare.
constexpr long kMaxImageFileBytes = 400L * 1024 * 1024;

enum ImageKind { kImageUnknown, kImageDds, kImagePng, kImageJpeg, kImageBmp };

uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}
uint32_t ReadBe16(const uint8_t* p) { return (uint32_t)p[0] << 8 | (uint32_t)p[1]; }
uint32_t ReadLe16(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t ReadLe32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

ImageKind Sniff(const uint8_t* data, size_t size) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 4 && memcmp(data, "DDS ", 4) == 0) return kImageDds;
  if (size >= 8 && memcmp(data, kPngSignature, 8) == 0) return kImagePng;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return kImageJpeg;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return kImageBmp;
  return kImageUnknown;
}

bool SideFits(int64_t side) { return side >= 1 && side <= kMaxImageSide; }

// The sides an image header claims.
struct ImageSides {
  int32_t width, height;
};

// The first chunk of a PNG must be IHDR (width and height, big-endian), and every chunk
// up to IEND must lie within the file.
bool PngHeaderFits(const uint8_t* data, size_t size, ImageSides* sides) {
  constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
  if (size < 33 || ReadBe32(data + 8) != 13 || memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = ReadBe32(data + 16), height = ReadBe32(data + 20);
  if (!SideFits(width) || !SideFits(height)) return false;
  *sides = ImageSides{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  size_t p = 8;
  while (size - p >= 12) {
    const uint32_t length = ReadBe32(data + p);
    if (length > kMaxChunkLength || size - p - 12 < length) return false;  // past the end
    if (memcmp(data + p + 4, "IEND", 4) == 0) return true;
    p += 12 + static_cast<size_t>(length);
  }
  return false;  // the file ends before IEND
}

// Walks the markers up to the first start-of-frame (SOF0 to SOF15 without DHT, JPG and
// DAC), which holds the height and the width.
bool JpegHeaderFits(const uint8_t* data, size_t size, ImageSides* sides) {
  size_t p = 2;
  for (;;) {
    if (p >= size || data[p] != 0xFF) return false;
    while (p < size && data[p] == 0xFF) ++p;  // fill bytes
    if (p >= size) return false;
    const uint8_t marker = data[p++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;    // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame yet
    if (size - p < 2) return false;
    const uint32_t length = ReadBe16(data + p);
    if (length < 2 || size - p < length) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7) return false;
      *sides = ImageSides{static_cast<int32_t>(ReadBe16(data + p + 5)),
                          static_cast<int32_t>(ReadBe16(data + p + 3))};
      return SideFits(sides->width) && SideFits(sides->height);
    }
    p += length;
  }
}

// A JPEG cut short lacks its end-of-image marker (FF D9) after the first scan's data:
// inside entropy-coded data an FF is always followed by 00 or a restart marker, so the
// first FF D9 after the scan starts is the end of the image. The markers before the scan
// are walked by their lengths (a thumbnail in them has an end marker of its own).
bool JpegEndsWhole(const uint8_t* data, size_t size) {
  size_t p = 2;
  for (;;) {
    if (p >= size || data[p] != 0xFF) return false;
    while (p < size && data[p] == 0xFF) ++p;
    if (p >= size) return false;
    const uint8_t marker = data[p++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xD9 || size - p < 2) return false;
    const uint32_t length = ReadBe16(data + p);
    if (length < 2 || size - p < length) return false;
    p += length;
    if (marker == 0xDA) {
      static const uint8_t kEnd[2] = {0xFF, 0xD9};
      return memmem(data + p, size - p, kEnd, sizeof(kEnd)) != nullptr;
    }
  }
}

// The scans of a JPEG: every scan begins with its marker FF DA, and inside entropy-coded
// data an FF is always followed by 00 or a restart marker, so the pairs FF DA in the file
// count every scan a decoder can reach (a thumbnail's scans, or the bytes inside another
// segment, count as well: a little too many, never too few). False when the decoder's
// work would pass the limits of image_decode.h.
bool JpegScansFit(const uint8_t* data, size_t size, ImageSides sides) {
  int64_t scans = 0;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  while (end - p >= 2) {
    const uint8_t* mark = static_cast<const uint8_t*>(memchr(p, 0xFF, static_cast<size_t>(end - p - 1)));
    if (mark == nullptr) break;
    if (mark[1] == 0xDA && ++scans > kMaxJpegScans) return false;
    p = mark + 1;
  }
  return scans * sides.width * sides.height <= kMaxJpegScanPixels;
}

// The info header after the 14-byte file header: the old 12-byte core header holds
// 16-bit sides, every later one signed 32-bit sides (a negative height is top-down).
bool BmpHeaderFits(const uint8_t* data, size_t size) {
  if (size < 18) return false;
  const uint32_t infoSize = ReadLe32(data + 14);
  if (infoSize == 12) {
    if (size < 26) return false;
    return SideFits(ReadLe16(data + 18)) && SideFits(ReadLe16(data + 20));
  }
  if (infoSize < 16 || size < 26) return false;
  const int64_t width = (int32_t)ReadLe32(data + 18);
  const int64_t height = (int32_t)ReadLe32(data + 22);
  return SideFits(width) && SideFits(height < 0 ? -height : height);
}

// Reads the whole file into a buffer of malloc; null when it cannot be read or is too big.
uint8_t* ReadFile(const char* path, size_t* size) {
  FILE* file = OpenRegularFile(path);
  if (file == nullptr) return nullptr;
  uint8_t* data = nullptr;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  if (length > 0 && length <= kMaxImageFileBytes && fseek(file, 0, SEEK_SET) == 0) {
    data = (uint8_t*)malloc((size_t)length);
    if (data != nullptr && fread(data, 1, (size_t)length, file) != (size_t)length) {
      free(data);
      data = nullptr;
    }
  }
  fclose(file);
  *size = data != nullptr ? (size_t)length : 0;
  return data;
}

// Pictures other than DDS go to the program's decoder; without one they are not decoded.
int32_t DecodePicture(const uint8_t* data, size_t size, const char* type, DecodedImage* out) {
  if (g_backends.decodePicture == nullptr) return 0;
  return g_backends.decodePicture(data, size, type, out);
}

}  // namespace

int32_t DecodeImageFile(const char* path, DecodedImage* out) {
  *out = DecodedImage{};
  if (path == nullptr) return 0;
  size_t size = 0;
  uint8_t* data = ReadFile(path, &size);
  if (data == nullptr) return 0;
  const int32_t ok = DecodeImageData(data, size, out);
  free(data);
  return ok;
}

int32_t DecodeImageData(const uint8_t* data, size_t size, DecodedImage* out) {
  *out = DecodedImage{};
  if (data == nullptr) return 0;
  int32_t ok = 0;
  ImageSides sides{};
  switch (Sniff(data, size)) {
    case kImageDds: ok = DecodeDds(data, size, out); break;
    case kImagePng: ok = PngHeaderFits(data, size, &sides) && DecodePicture(data, size, "PNG", out); break;
    case kImageJpeg:
      ok = JpegHeaderFits(data, size, &sides) && JpegEndsWhole(data, size) &&
           JpegScansFit(data, size, sides) && DecodePicture(data, size, "JPG", out);
      break;
    case kImageBmp: ok = BmpHeaderFits(data, size) && DecodePicture(data, size, "BMP", out); break;
    case kImageUnknown: break;
  }
  return ok;
}

bool ImageDecodesOnAnyThread(const uint8_t* data, size_t size) {
  const ImageKind kind = Sniff(data, size);
  return kind == kImageDds || kind == kImagePng;
}

size_t MaxImageFileBytes() { return (size_t)kMaxImageFileBytes; }

void ApplyColourKey(DecodedImage* image) {
  if (image == nullptr || image->rgba == nullptr) return;
  const size_t count = (size_t)image->width * image->height;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = image->rgba + i * 4;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255) p[3] = 0;
  }
}

void FreeDecodedImage(DecodedImage* image) {
  if (image == nullptr) return;
  free(image->rgba);
  *image = DecodedImage{};
}
