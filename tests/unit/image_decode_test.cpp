// Image decoding: real files made by other programs decode to the pixels their reference
// PNG holds, broken files and oversized claims give nothing, and the colour key turns
// opaque black transparent.
#include "platform/image_decode.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Public images made by other programs (tests/data/samples/README.md names their sources).
std::string ImagesDir() { return std::string(PELLIX_SOURCE_DIR) + "/tests/data/samples/images/"; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  fclose(f);
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A folder of its own per test, removed afterwards.
class ImageDecodeFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "image_decode_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
  }
  void TearDown() override {
    for (const std::string& f : files_) remove(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  std::string Path(const char* name) {
    files_.push_back(dir_ + "/" + name);
    return files_.back();
  }
  std::string dir_;
  std::vector<std::string> files_;
};

// Every DDS with a reference PNG decodes to exactly its pixels: the reference decoder expands and
// interpolates DXT colours and alphas with the same integer rounding as ours, so even the compressed ones
// match to the bit.
TEST(ImageDecode, DdsMatchesItsReferencePng) {
  const char* names[] = {
      "uncompressed_rgb",
      "argb-32bpp_MipMaps-1",  // the extended DX10 header
      "dxt1-rgb-4bbp-noalpha_MipMaps-1",
      "dxt3-argb-8bbp-explicitalpha_MipMaps-1",
      "dxt5-argb-8bbp-interpolatedalpha_MipMaps-1",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    DecodedImage dds, png;
    ASSERT_EQ(DecodeImageFile((ImagesDir() + name + ".dds").c_str(), &dds), 1);
    ASSERT_EQ(DecodeImageFile((ImagesDir() + name + ".png").c_str(), &png), 1);
    ASSERT_EQ(dds.width, png.width);
    ASSERT_EQ(dds.height, png.height);
    const size_t bytes = (size_t)dds.width * dds.height * 4;
    size_t differing = 0, first = 0;
    for (size_t i = bytes; i-- > 0;) {
      if (dds.rgba[i] != png.rgba[i]) {
        ++differing;
        first = i;
      }
    }
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << " channel " << first % 4;
    FreeDecodedImage(&dds);
    FreeDecodedImage(&png);
  }
}

TEST(ImageDecode, FilesDecodeWithTheirSize) {
  struct Case {
    const char* file;
    int32_t width, height;
  };
  const Case cases[] = {
      {"hopper.png", 128, 128},    {"hopper.jpg", 128, 128},     {"hopper.bmp", 128, 128},
      {"bmp_g_pal8.bmp", 127, 64}, {"bmp_g_rgb24.bmp", 127, 64}, {"bmp_g_rgb32.bmp", 127, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DecodedImage image;
    ASSERT_EQ(DecodeImageFile((ImagesDir() + c.file).c_str(), &image), 1);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_NE(image.rgba, nullptr);
    FreeDecodedImage(&image);
    EXPECT_EQ(image.rgba, nullptr);
  }
}

// The three encodings of the same picture agree (the JPEG only roughly), so each decoder
// delivers rows from the top in R, G, B, A order.
TEST(ImageDecode, EncodingsOfOnePictureAgree) {
  DecodedImage png, bmp, jpg;
  ASSERT_EQ(DecodeImageFile((ImagesDir() + "hopper.png").c_str(), &png), 1);
  ASSERT_EQ(DecodeImageFile((ImagesDir() + "hopper.bmp").c_str(), &bmp), 1);
  ASSERT_EQ(DecodeImageFile((ImagesDir() + "hopper.jpg").c_str(), &jpg), 1);
  const size_t bytes = (size_t)png.width * png.height * 4;
  ASSERT_EQ(bytes, (size_t)bmp.width * bmp.height * 4);
  ASSERT_EQ(bytes, (size_t)jpg.width * jpg.height * 4);
  EXPECT_EQ(memcmp(png.rgba, bmp.rgba, bytes), 0);
  long jpegError = 0;
  for (size_t i = 0; i < bytes; ++i) jpegError += abs((int)png.rgba[i] - (int)jpg.rgba[i]);
  EXPECT_LT(jpegError / (long)bytes, 8);
  for (size_t i = 3; i < bytes; i += 4) ASSERT_EQ(png.rgba[i], 255);
  FreeDecodedImage(&png);
  FreeDecodedImage(&bmp);
  FreeDecodedImage(&jpg);
}

TEST(ImageDecode, BrokenAndUnsupportedFilesGiveNothing) {
  const char* files[] = {"broken.png", "bmp_b_badbitcount.bmp", "bmp_b_shortfile.bmp", "no_such_file.png",
                         ""};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    DecodedImage image;
    image.width = 99;
    EXPECT_EQ(DecodeImageFile((ImagesDir() + file).c_str(), &image), 0);
    EXPECT_EQ(image.rgba, nullptr);
    EXPECT_EQ(image.width, 0);
  }
}

TEST_F(ImageDecodeFiles, ContentDecidesTheDecoderNotTheName) {
  const std::string pngNamedBmp = Path("picture.bmp");
  WriteBytes(pngNamedBmp, ReadBytes(ImagesDir() + "hopper.png"));
  const std::string textNamedPng = Path("notes.png");
  WriteBytes(textNamedPng, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  DecodedImage image;
  EXPECT_EQ(DecodeImageFile(pngNamedBmp.c_str(), &image), 1);
  EXPECT_EQ(image.width, 128);
  FreeDecodedImage(&image);
  EXPECT_EQ(DecodeImageFile(textNamedPng.c_str(), &image), 0);
}

// Real files just inside and just outside the side limit, written by another encoder:
// the decoders would read the large ones, so only the header check refuses them.
TEST_F(ImageDecodeFiles, SideLimitIsCheckedBeforeDecoding) {
  enum Format { kPng, kJpeg, kBmp, kBmpTopDown };
  struct Case {
    Format format;
    int width, height;
    int32_t expected;
  };
  const Case cases[] = {
      {kPng, 8192, 1, 1},  {kPng, 8193, 1, 0},        {kPng, 1, 8193, 0},        {kJpeg, 8192, 1, 1},
      {kJpeg, 8193, 1, 0}, {kJpeg, 1, 8200, 0},       {kBmp, 8192, 1, 1},        {kBmp, 8193, 1, 0},
      {kBmp, 1, 8193, 0},  {kBmpTopDown, 1, 8192, 1}, {kBmpTopDown, 1, 8193, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    char name[64];
    snprintf(name, sizeof name, "image%d", n++);
    SCOPED_TRACE(testing::Message() << "format " << c.format << " " << c.width << "x" << c.height);
    const std::string path = Path(name);
    std::vector<uint8_t> pixels((size_t)c.width * c.height * 3, 200);
    int written = 0;
    if (c.format == kPng) written = stbi_write_png(path.c_str(), c.width, c.height, 3, pixels.data(), 0);
    if (c.format == kJpeg) written = stbi_write_jpg(path.c_str(), c.width, c.height, 3, pixels.data(), 90);
    if (c.format == kBmp || c.format == kBmpTopDown)
      written = stbi_write_bmp(path.c_str(), c.width, c.height, 3, pixels.data());
    ASSERT_NE(written, 0);
    if (c.format == kBmpTopDown) {  // a negative height: rows from the top
      std::vector<uint8_t> bytes = ReadBytes(path);
      int32_t height = -c.height;
      memcpy(&bytes[22], &height, 4);
      WriteBytes(path, bytes);
    }
    DecodedImage image;
    EXPECT_EQ(DecodeImageFile(path.c_str(), &image), c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
      EXPECT_EQ(image.rgba[0], 200);
    }
    FreeDecodedImage(&image);
  }
}

// Headers alone that claim 9000 x 9000 pixels.
TEST_F(ImageDecodeFiles, HugeHeaderClaimIsRefused) {
  const uint8_t png[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                         0,    0x23, 0x28, 0,   0,    0x23, 0x28, 8,    6, 0, 0, 0,  0,   0,   0,   0};
  const uint8_t bmp[] = {'B', 'M',  0,    0, 0, 0,    0,    0, 0, 0, 54, 0,  0, 0, 40, 0, 0,
                         0,   0x28, 0x23, 0, 0, 0x28, 0x23, 0, 0, 1, 0,  32, 0, 0, 0,  0, 0};
  const std::string pngPath = Path("huge.png"), bmpPath = Path("huge.bmp");
  WriteBytes(pngPath, std::vector<uint8_t>(png, png + sizeof png));
  WriteBytes(bmpPath, std::vector<uint8_t>(bmp, bmp + sizeof bmp));
  DecodedImage image;
  EXPECT_EQ(DecodeImageFile(pngPath.c_str(), &image), 0);
  EXPECT_EQ(DecodeImageFile(bmpPath.c_str(), &image), 0);
}

// Files that end early or whose chunks run past their end decode to nothing, and return:
// SDL2_image's PNG reader never returned from a chunk length past the end of the file,
// stb_image's BMP reader and libjpeg fill what is missing and report success.
TEST_F(ImageDecodeFiles, FilesThatEndEarlyGiveNothing) {
  std::vector<uint8_t> pixels(16 * 8 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  const std::string source = Path("source");
  std::vector<uint8_t> png, jpg, bmp;
  ASSERT_NE(stbi_write_png(source.c_str(), 16, 8, 3, pixels.data(), 0), 0);
  png = ReadBytes(source);
  ASSERT_NE(stbi_write_jpg(source.c_str(), 16, 8, 3, pixels.data(), 90), 0);
  jpg = ReadBytes(source);
  ASSERT_NE(stbi_write_bmp(source.c_str(), 16, 8, 3, pixels.data()), 0);
  bmp = ReadBytes(source);
  auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
  };
  // The chunk after IHDR (which ends at byte 33) of this type, with a length that runs
  // far past the end, and `keep` bytes of data.
  auto longChunk = [&png](const char* type, size_t keep) {
    std::vector<uint8_t> bytes = png;
    const uint8_t length[4] = {0x7F, 0xFF, 0xFF, 0xF0};
    for (int i = 0; i < 4; ++i) bytes[33 + i] = length[i];
    for (int i = 0; i < 4; ++i) bytes[37 + i] = static_cast<uint8_t>(type[i]);
    bytes.resize(41 + keep);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t expected;
  } cases[] = {
      {"png whole", png, 1},
      {"jpg whole", jpg, 1},
      {"bmp whole", bmp, 1},
      {"png text chunk past the end", longChunk("tEXt", 3), 0},
      {"png data chunk past the end", longChunk("IDAT", png.size() - 41 - 12), 0},
      {"png cut in its data", cut(png, png.size() / 2), 0},
      {"png without its end chunk", cut(png, png.size() - 12), 0},
      {"jpg cut in its data", cut(jpg, jpg.size() / 2), 0},
      {"jpg without its end marker", cut(jpg, jpg.size() - 2), 0},
      {"bmp cut in its pixels", cut(bmp, bmp.size() / 2), 0},
  };
  for (const Case& c : cases) {
    const std::string path = Path(c.what);
    WriteBytes(path, c.bytes);
    DecodedImage image;
    EXPECT_EQ(DecodeImageFile(path.c_str(), &image), c.expected) << c.what;
    if (c.expected == 1) {
      EXPECT_EQ(image.width, 16) << c.what;
      EXPECT_EQ(image.height, 8) << c.what;
    }
    FreeDecodedImage(&image);
  }
}

TEST(ImageDecode, ColourKeyMakesOnlyOpaqueBlackTransparent) {
  struct Case {
    uint8_t in[4], out[4];
  };
  const Case cases[] = {
      {{0, 0, 0, 255}, {0, 0, 0, 0}},   {{0, 0, 0, 254}, {0, 0, 0, 254}},
      {{1, 0, 0, 255}, {1, 0, 0, 255}}, {{0, 0, 1, 255}, {0, 0, 1, 255}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},     {{255, 255, 255, 255}, {255, 255, 255, 255}},
  };
  const int count = (int)(sizeof cases / sizeof cases[0]);
  DecodedImage image;
  image.width = count;
  image.height = 1;
  image.rgba = (uint8_t*)malloc((size_t)count * 4);
  for (int i = 0; i < count; ++i) memcpy(image.rgba + i * 4, cases[i].in, 4);
  ApplyColourKey(&image);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(memcmp(image.rgba + i * 4, cases[i].out, 4), 0);
  }
  FreeDecodedImage(&image);
}

}  // namespace
