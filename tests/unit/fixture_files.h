// Test files of our own, made on the spot: pictures in every image format the game reads
// (PNG, JPEG, BMP with and without a palette, DDS uncompressed and in DXT blocks) and one
// box mesh in the three forms of .x files (text, binary, MSZIP-compressed binary), each
// with the pixels or the mesh it must decode to. The decoders and the mesh importer are
// tested with them in any clone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Rows from the top, R, G, B, A.
struct FixturePicture {
  int width = 0, height = 0;
  Bytes rgba;
};

// An opaque picture in which every 4 x 4 block holds two colours that 5:6:5 bits store
// exactly, so every encoding here (DXT blocks included) gives back exactly these pixels.
FixturePicture MakeTwoColourBlocks(int width, int height);

enum class ImageForm { kPng, kJpeg, kBmp, kBmpPalette, kDdsRgb, kDdsBgraDx10, kDdsDxt1, kDdsDxt3, kDdsDxt5 };
const char* ImageFormName(ImageForm form);       // "png", "dds-dxt1", ...
const char* ImageFormExtension(ImageForm form);  // "png", "jpg", "bmp", "dds"
// The file's bytes; empty when the form cannot hold the picture.
Bytes EncodeImage(const FixturePicture& picture, ImageForm form);
// What the file decodes to: the picture itself, with the DXT3 / DXT5 alpha the encoder
// gives it (a pattern of its own), so alpha is checked too.
FixturePicture ExpectedPixels(const FixturePicture& picture, ImageForm form);

// The box: 24 vertices, 12 triangles, normals, texture coordinates, a frame that moves it
// up by 2, and three materials (bottom, top, sides: 2, 2 and 8 triangles).
enum class XForm { kText, kBinary, kCompressed };
Bytes EncodeXBox(XForm form);
// The MSZIP-compressed form of a binary .x file (header and body), as kCompressed is made.
Bytes CompressBinaryX(const Bytes& binaryFile);
constexpr float kXBoxLift = 2.0f;
constexpr float kXBoxPowers[3] = {10.0f, 20.0f, 30.0f};

bool WriteBytesTo(const std::string& path, const Bytes& bytes);
