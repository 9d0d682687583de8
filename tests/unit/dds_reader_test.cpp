// The DDS reader on hand-made files: known blocks give known pixels, and every header
// that lies about the data is refused. Buffers are sized exactly, so a read past the end
// shows under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_decode.h"

namespace {

// Builds small DDS files in memory, passes them to DecodeDds and checks either the decoded pixels
// or the refusal. Header lays down the 128 bytes that all the files share; Dxt and Rgb fill in the
// pixel format and append the data; Pixel reads a result back. An accepted file returns 1 and its
// image goes to FreeDecodedImage, while a refused one returns 0. The refusal test decodes two good
// files first, then damages a copy of one of them for each case.
constexpr uint32_t kDdsdCaps = 0x1, kDdsdHeight = 0x2, kDdsdWidth = 0x4, kDdsdPixelFormat = 0x1000;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfFourCc = 0x4, kPfRgb = 0x40;

// Writes v with the lowest byte first, whatever the byte order of the machine: 124 becomes 7C 00
// 00 00. The vector must already reach at + 4, since nothing here grows it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// 4 bytes of magic and 124 of header make the 128. Fields not written stay 0, among them the pixel
// format flags at offset 80, so Dxt or Rgb must still choose a format. Height is stored before
// width, the reverse of the parameters.
std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b(128, 0);
  memcpy(b.data(), "DDS ", 4);
  Put32(b, 4, 124);
  Put32(b, 8, kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPixelFormat);
  Put32(b, 12, height);
  Put32(b, 16, width);
  Put32(b, 76, 32);
  Put32(b, 108, 0x1000);  // texture
  return b;
}

// Exactly four characters of fourCc are copied, without a terminator. The block count is not
// compared with the size, so the caller supplies one block for each 4x4 area, rounded up: 5x3
// takes two.
std::vector<uint8_t> Dxt(const char* fourCc, uint32_t width, uint32_t height,
                         const std::vector<uint8_t>& blocks) {
  std::vector<uint8_t> b = Header(width, height);
  Put32(b, 80, kPfFourCc);
  memcpy(&b[84], fourCc, 4);
  b.insert(b.end(), blocks.begin(), blocks.end());
  return b;
}

// The alpha flag is set only for a nonzero alpha mask. Pixels are appended as given, with no
// padding between rows, so a 3x2 image of 24 bits has 18 bytes of data.
std::vector<uint8_t> Rgb(uint32_t bits, uint32_t width, uint32_t height, uint32_t r, uint32_t g, uint32_t bl,
                         uint32_t a, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b = Header(width, height);
  Put32(b, 80, kPfRgb | (a != 0 ? kPfAlphaPixels : 0));
  Put32(b, 88, bits);
  Put32(b, 92, r);
  Put32(b, 96, g);
  Put32(b, 100, bl);
  Put32(b, 104, a);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// One DXT1 block, 4-colour mode: colour 0 pure red, colour 1 pure blue, the first row
// using indices 0, 1, 2, 3 and the other rows index 0.
const std::vector<uint8_t> kRedBlueBlock = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};

// Rows are packed, four bytes a pixel: in an image 3 wide, pixel (2, 1) starts at byte (3 + 2) * 4
// = 20. x and y must lie inside the image. The bytes are copied, so the result outlives
// FreeDecodedImage.
std::vector<uint8_t> Pixel(const DecodedImage& image, int x, int y) {
  const uint8_t* p = image.rgba + ((size_t)y * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(DdsReader, Dxt1BlockGivesItsFourColours) {
  const std::vector<uint8_t> file = Dxt("DXT1", 4, 4, kRedBlueBlock);
  DecodedImage image;
  ASSERT_EQ(DecodeDds(file.data(), file.size(), &image), 1);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 4);
  // The two interpolated colours lie a third and two thirds of the way.
  EXPECT_EQ(Pixel(image, 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(image, 1, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
  // Index 2 is two parts red and one part blue: 2 * 255 / 3 = 170 and 255 / 3 = 85. Index 3 swaps
  // the shares.
  EXPECT_EQ(Pixel(image, 2, 0), (std::vector<uint8_t>{170, 0, 85, 255}));
  EXPECT_EQ(Pixel(image, 3, 0), (std::vector<uint8_t>{85, 0, 170, 255}));
  EXPECT_EQ(Pixel(image, 3, 3), (std::vector<uint8_t>{255, 0, 0, 255}));
  FreeDecodedImage(&image);
}

// A DXT1 block whose first colour is not above the second has three colours and
// transparent black.
TEST(DdsReader, Dxt1ThreeColourBlockHasTransparentBlack) {
  // The same two colours in the other order: 0x001F is below 0xF800, which selects the
  // three-colour mode. Index 0 is now blue and index 1 red.
  const std::vector<uint8_t> block = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
  const std::vector<uint8_t> file = Dxt("DXT1", 4, 4, block);
  DecodedImage image;
  ASSERT_EQ(DecodeDds(file.data(), file.size(), &image), 1);
  // The single mixed colour is the plain average, 255 / 2 rounded down to 127.
  EXPECT_EQ(Pixel(image, 2, 0), (std::vector<uint8_t>{127, 0, 127, 255}));
  EXPECT_EQ(Pixel(image, 3, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  FreeDecodedImage(&image);
}

// Sizes that are not multiples of 4 use the top-left part of the edge blocks.
TEST(DdsReader, PartialBlocksAtTheEdges) {
  std::vector<uint8_t> blocks;
  // A width of 5 needs two blocks across and a height of 3 needs one down.
  for (int i = 0; i < 2; ++i) blocks.insert(blocks.end(), kRedBlueBlock.begin(), kRedBlueBlock.end());
  const std::vector<uint8_t> file = Dxt("DXT1", 5, 3, blocks);
  DecodedImage image;
  ASSERT_EQ(DecodeDds(file.data(), file.size(), &image), 1);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  // Column 4 is the first column of the second block, so it has index 0 and is red again.
  EXPECT_EQ(Pixel(image, 4, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(image, 3, 0), (std::vector<uint8_t>{85, 0, 170, 255}));
  FreeDecodedImage(&image);
}

TEST(DdsReader, UncompressedChannelsFollowTheirMasks) {
  struct Case {
    const char* what;
    uint32_t bits, r, g, b, a;
    std::vector<uint8_t> pixel;
    std::vector<uint8_t> expected;
  };
  // Masks apply to the pixel read lowest byte first: 10, 20, 30, 40 is 0x281E140A, and the red
  // mask 0x00FF0000 picks out 0x1E, which is 30. Without an alpha mask the fourth byte is ignored
  // and alpha becomes 255.
  const Case cases[] = {
      {"32-bit BGRA", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, {10, 20, 30, 40}, {30, 20, 10, 40}},
      {"32-bit RGBA", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"32-bit no alpha", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, {10, 20, 30, 40}, {30, 20, 10, 255}},
      {"24-bit BGR", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, {10, 20, 30}, {30, 20, 10, 255}},
      // 10-10-10-2: full-scale channels widen to 255, alpha 1 of 3 to 85.
      {"32-bit 10:10:10:2",
       32,
       0x000003FF,
       0x000FFC00,
       0x3FF00000,
       0xC0000000,
       {0xFF, 0x03, 0x00, 0x40},
       {255, 0, 0, 85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 6; ++i) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
    const std::vector<uint8_t> file = Rgb(c.bits, 3, 2, c.r, c.g, c.b, c.a, pixels);
    DecodedImage image;
    ASSERT_EQ(DecodeDds(file.data(), file.size(), &image), 1);
    EXPECT_EQ(Pixel(image, 0, 0), c.expected);
    // The last pixel of the second row is found only if rows follow each other without padding.
    EXPECT_EQ(Pixel(image, 2, 1), c.expected);
    FreeDecodedImage(&image);
  }
}

// A valid file, then the same file with one lie or unsupported choice each.
TEST(DdsReader, LyingOrUnsupportedHeadersAreRefused) {
  std::vector<uint8_t> blocks;
  for (int i = 0; i < 4; ++i) blocks.insert(blocks.end(), kRedBlueBlock.begin(), kRedBlueBlock.end());
  const std::vector<uint8_t> good = Dxt("DXT1", 8, 8, blocks);
  const std::vector<uint8_t> goodRgb =
      Rgb(32, 2, 2, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, std::vector<uint8_t>(16, 7));
  {
    // Both base files must decode first; otherwise a case below could be refused for a reason
    // other than its own change.
    DecodedImage image;
    ASSERT_EQ(DecodeDds(good.data(), good.size(), &image), 1);
    FreeDecodedImage(&image);
    ASSERT_EQ(DecodeDds(goodRgb.data(), goodRgb.size(), &image), 1);
    FreeDecodedImage(&image);
  }
  struct Case {
    const char* what;
    bool rgb;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  const Case cases[] = {
      {"one block short", false, [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"no data", false, [](std::vector<uint8_t>& b) { b.resize(128); }},
      {"header cut", false, [](std::vector<uint8_t>& b) { b.resize(127); }},
      {"wider than its data", false, [](std::vector<uint8_t>& b) { Put32(b, 16, 12); }},
      {"width 0", false, [](std::vector<uint8_t>& b) { Put32(b, 16, 0); }},
      {"height 0", false, [](std::vector<uint8_t>& b) { Put32(b, 12, 0); }},
      {"width 8193", false, [](std::vector<uint8_t>& b) { Put32(b, 16, 8193); }},
      {"height 2^32-1", false, [](std::vector<uint8_t>& b) { Put32(b, 12, 0xFFFFFFFF); }},
      {"both 0x40000000", false,
       [](std::vector<uint8_t>& b) {
         // The two sizes multiply to 2^60, which is 0 in 32 bits, so a data size worked out in 32
         // bits would seem to fit.
         Put32(b, 12, 0x40000000);
         Put32(b, 16, 0x40000000);
       }},
      {"bad magic", false, [](std::vector<uint8_t>& b) { b[3] = 'X'; }},
      {"header size 128", false, [](std::vector<uint8_t>& b) { Put32(b, 4, 128); }},
      {"pixel format size 0", false, [](std::vector<uint8_t>& b) { Put32(b, 76, 0); }},
      {"DX10 header cut off", false,
       [](std::vector<uint8_t>& b) {
         // The DX10 header adds 20 bytes after the first 128, so 140 ends inside it.
         memcpy(&b[84], "DX10", 4);
         b.resize(140);
       }},
      {"DX10 floating point", false,
       [](std::vector<uint8_t>& b) {
         memcpy(&b[84], "DX10", 4);
         Put32(b, 128, 2);
       }},
      {"DXT2", false, [](std::vector<uint8_t>& b) { memcpy(&b[84], "DXT2", 4); }},
      {"ATI2", false, [](std::vector<uint8_t>& b) { memcpy(&b[84], "ATI2", 4); }},
      {"no format flags", false, [](std::vector<uint8_t>& b) { Put32(b, 80, 0); }},
      {"luminance", false, [](std::vector<uint8_t>& b) { Put32(b, 80, 0x20000); }},
      {"rgb short", true, [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"rgb taller than its data", true, [](std::vector<uint8_t>& b) { Put32(b, 12, 3); }},
      {"rgb 16-bit", true, [](std::vector<uint8_t>& b) { Put32(b, 88, 16); }},
      {"rgb 0 bits", true, [](std::vector<uint8_t>& b) { Put32(b, 88, 0); }},
      {"rgb no red mask", true, [](std::vector<uint8_t>& b) { Put32(b, 92, 0); }},
      {"rgb 24-bit with a 32-bit mask", true, [](std::vector<uint8_t>& b) { Put32(b, 88, 24); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = c.rgb ? goodRgb : good;
    c.change(file);
    // resize keeps the old allocation, where a read past the new end could go unnoticed.
    file.shrink_to_fit();
    DecodedImage image;
    EXPECT_EQ(DecodeDds(file.data(), file.size(), &image), 0);
    EXPECT_EQ(image.rgba, nullptr);
  }
  DecodedImage image;
  EXPECT_EQ(DecodeDds(nullptr, 0, &image), 0);
}

}  // namespace
