// Small files that would lead a decoder into undefined behaviour, made here byte by byte:
// a PNG whose first data chunk is empty.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image_decode.h"

namespace {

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
