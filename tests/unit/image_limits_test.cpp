// Small files that would keep a decoder busy, or lead it into undefined behaviour, made
// here byte by byte: a progressive JPEG whose scans repeat (each pass over the whole image
// costs a few bytes of the file) and a PNG whose first data chunk is empty.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image_decode.h"

namespace {

// Bits of entropy-coded data, most significant first, with the FF bytes stuffed.
struct BitWriter {
  std::vector<uint8_t>* out;
  uint32_t pending = 0;
  int32_t count = 0;
  void Put(uint32_t value, int32_t bits) {
    for (int32_t i = bits - 1; i >= 0; --i) {
      pending = pending << 1 | ((value >> i) & 1);
      if (++count < 8) continue;
      out->push_back(static_cast<uint8_t>(pending));
      if (pending == 0xFF) out->push_back(0);
      pending = 0;
      count = 0;
    }
  }
  void Finish() {
    while (count != 0) Put(1, 1);
  }
};

void Segment(std::vector<uint8_t>* file, uint8_t marker, const std::vector<uint8_t>& body) {
  const size_t length = body.size() + 2;
  file->insert(file->end(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  file->insert(file->end(), body.begin(), body.end());
}

// A grey progressive JPEG of these sides: one scan of DC values, then acScans scans of the
// same AC band, each nothing but end-of-block runs (every block's coefficients stay 0).
std::vector<uint8_t> ProgressiveJpeg(int32_t width, int32_t height, int32_t acScans) {
  std::vector<uint8_t> file = {0xFF, 0xD8};
  std::vector<uint8_t> quantisation(65, 1);
  quantisation[0] = 0;
  Segment(&file, 0xDB, quantisation);
  Segment(&file, 0xC2,
          {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
           static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
  // DC table: one code "0" for a difference of size 0. AC table: fifteen 4-bit codes for
  // the end-of-block runs EOB0 .. EOB14.
  Segment(&file, 0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
  std::vector<uint8_t> ac = {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t r = 0; r < 15; ++r) ac.push_back(static_cast<uint8_t>(r << 4));
  Segment(&file, 0xC4, ac);
  const int64_t blocks = int64_t{(width + 7) / 8} * ((height + 7) / 8);
  Segment(&file, 0xDA, {1, 1, 0x00, 0, 0, 0});
  BitWriter dc{&file};
  for (int64_t i = 0; i < blocks; ++i) dc.Put(0, 1);
  dc.Finish();
  for (int32_t s = 0; s < acScans; ++s) {
    Segment(&file, 0xDA, {1, 1, 0x00, 1, 63, 0});
    BitWriter bits{&file};
    for (int64_t left = blocks; left > 0;) {
      int32_t r = 14;
      while ((int64_t{1} << r) > left) --r;
      const int64_t run = std::min<int64_t>(left, (int64_t{1} << (r + 1)) - 1);
      bits.Put(static_cast<uint32_t>(r), 4);
      if (r > 0) bits.Put(static_cast<uint32_t>(run - (int64_t{1} << r)), r);
      left -= run;
    }
    bits.Finish();
  }
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

// Within the limits a progressive JPEG decodes to its grey; past the number of scans, or
// past the scans a large image may have, it is refused before the decoder starts (it used
// to decode, for minutes where the file repeated its scans 30,000 times).
TEST(ImageLimits, AProgressiveJpegWithTooManyScansIsRefused) {
  struct Case {
    int32_t width, height, acScans;
    int32_t expected;
  };
  const int32_t largest = kMaxImageSide;
  const int32_t scansOfLargest = static_cast<int32_t>(kMaxJpegScanPixels / (int64_t{largest} * largest));
  const Case cases[] = {
      {64, 48, 9, 1},
      {16, 16, kMaxJpegScans - 1, 1},
      {16, 16, kMaxJpegScans, 0},
      {16, 16, 30000, 0},
      {largest, largest / 2, 2 * scansOfLargest - 1, 1},
      {largest, largest / 2, 2 * scansOfLargest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.acScans + 1 << " scans");
    const std::vector<uint8_t> file = ProgressiveJpeg(c.width, c.height, c.acScans);
    DecodedImage image;
    ASSERT_EQ(DecodeImageData(file.data(), file.size(), &image), c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
      EXPECT_NEAR(image.rgba[0], 128, 1);
      EXPECT_EQ(image.rgba[3], 255);
    }
    FreeDecodedImage(&image);
  }
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// An empty IDAT chunk ahead of the image data holds nothing: the picture decodes as
// without it (stb_image copied the empty chunk onto a buffer it did not have yet).
TEST(ImageLimits, APngWhoseFirstDataChunkIsEmptyDecodes) {
  uint8_t pixels[4 * 3 * 3];
  for (size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<uint8_t>(i * 11);
  std::vector<uint8_t> png;
  ASSERT_NE(stbi_write_png_to_func(AppendBytes, &png, 4, 3, 3, pixels, 0), 0);
  const uint8_t emptyIdat[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  std::vector<uint8_t> withEmpty = png;
  withEmpty.insert(withEmpty.begin() + 33, emptyIdat, emptyIdat + 12);  // after IHDR
  withEmpty.insert(withEmpty.begin() + 33, emptyIdat, emptyIdat + 12);
  DecodedImage plain, image;
  ASSERT_EQ(DecodeImageData(png.data(), png.size(), &plain), 1);
  ASSERT_EQ(DecodeImageData(withEmpty.data(), withEmpty.size(), &image), 1);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  EXPECT_EQ(std::memcmp(image.rgba, plain.rgba, 4 * 3 * 4), 0);
  FreeDecodedImage(&plain);
  FreeDecodedImage(&image);
}

}  // namespace
