// Writers of the test files of our own (fixture_files.h). The DDS blocks are built by hand
// from the two colours of each block, so what they decode to is known without any
// decoder; the binary .x form is written token by token, and its compressed form is that
// body in MSZIP blocks (raw deflate after "CK").
#include "fixture_files.h"

#include <stb/stb_image_write.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {
// Test pictures and a box mesh are built in memory and encoded as image and .x files whose
// contents are known beforehand. MakeTwoColourBlocks paints the picture, EncodeImage turns it into
// a file, and ExpectedPixels tells what a reader should get back. The DXT writers take only the
// size from the picture and work out the pixels again from BlockColour, Which and Alpha, so they
// fit only pictures from MakeTwoColourBlocks. EncodeXBox sends one XBox through the text or the
// binary writer, and the compressed form wraps the binary body.
struct Rgb565 {
  int r, g, b;  // 5, 6 and 5 bits
  uint16_t Packed() const { return static_cast<uint16_t>(r << 11 | g << 5 | b); }
  // The top bits are repeated in the low ones, so the full range is reached: 31 gives 248 | 7 =
  // 255, and 16 gives 128 | 4 = 132.
  uint8_t R() const { return static_cast<uint8_t>(r << 3 | r >> 2); }
  uint8_t G() const { return static_cast<uint8_t>(g << 2 | g >> 4); }
  uint8_t B() const { return static_cast<uint8_t>(b << 3 | b >> 2); }
};

// The two colours of block (bx, by), and which of them pixel (x, y) takes.
Rgb565 BlockColour(int bx, int by, int which) {
  // The masks keep each part within its 5, 6 or 5 bits, which Packed relies on because it does not
  // mask. Block (0, 0) gets 4, 8, 20.
  const Rgb565 a{(bx * 5 + by * 3 + 4) & 31, (bx * 11 + by * 7 + 8) & 63, (bx * 3 + by * 9 + 20) & 31};
  if (which == 0) return a;
  // For block (0, 0) this is 27, 55, 1. Red can never equal its counterpart, since r and 31 - r
  // add up to an odd number, so the two colours of a block always differ.
  return Rgb565{31 - a.r, 63 - a.g, (a.b + 13) & 31};
}
// A chequered pattern that shifts by one at each block column: pixels (3, 0) and (4, 0) both give
// 1, where a plain chequer would alternate.
int Which(int x, int y) { return (x + y + x / 4) & 1; }

// The alpha of the forms that carry one: 4-bit steps for DXT3 and BGRA, two levels a block
// for DXT5.
uint8_t Alpha(ImageForm form, int x, int y) {
  // Steps of 17 map the 4-bit values 0 to 15 onto 0 to 255 exactly, so dividing by 17 gets the
  // stored value back. Pixel (1, 2) has 13, which is 221.
  if (form == ImageForm::kDdsDxt3 || form == ImageForm::kDdsBgraDx10)
    return static_cast<uint8_t>(((x * 3 + y * 5) % 16) * 17);
  if (form == ImageForm::kDdsDxt5) {
    const int bx = x / 4, by = y / 4;
    // The high level is 200 to 230 and the low one 40 to 96, so the two never meet. AlphaBlock
    // repeats both formulas and must change along with them.
    return static_cast<uint8_t>((x + y) % 3 == 0 ? 200 + (bx % 4) * 10 : 40 + (by % 8) * 8);
  }
  return 255;
}

void Put16(Bytes* b, uint32_t v) {
  // Low byte first, as the DDS, BMP and binary .x forms all need; bits above the sixteenth are
  // dropped.
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutFloat(Bytes* b, float f) {
  uint32_t v;
  // Copies the bits of the float; a cast would convert its value to an integer.
  std::memcpy(&v, &f, 4);
  Put32(b, v);
}

void StbToBytes(void* context, void* data, int size) {
  Bytes* out = static_cast<Bytes*>(context);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // stb may hand over a file in several pieces, so each one is appended.
  out->insert(out->end(), p, p + size);
}

Bytes PaletteBmp(const FixturePicture& p) {
  std::map<uint32_t, uint8_t> index;
  Bytes palette;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    // Alpha is left out of the key, so pixels that differ only in alpha share one palette entry.
    const uint32_t key = p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2];
    if (index.count(key)) continue;
    // An 8-bit index reaches 256 entries; a picture with one more colour gives an empty result.
    if (index.size() == 256) return {};
    // The index has to be the count before this colour is added. C++17 evaluates the right side of
    // an assignment first, so the first colour gets 0, its place in the palette.
    index[key] = static_cast<uint8_t>(index.size());
    palette.insert(palette.end(), {p.rgba[i + 2], p.rgba[i + 1], p.rgba[i], 0});
  }
  // BMP rows are padded to a multiple of four bytes: a width of 6 takes 8.
  const uint32_t rowBytes = (p.width + 3u) & ~3u;
  // palette.size() counts bytes, four for each colour, so two colours put the pixels at 14 + 40 +
  // 8 = 62.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
  Bytes b{'B', 'M'};
  Put32(&b, offset + rowBytes * p.height);
  Put32(&b, 0);
  Put32(&b, offset);
  for (uint32_t v : {40u, static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height)}) Put32(&b, v);
  Put16(&b, 1);
  Put16(&b, 8);
  for (uint32_t v : {0u, rowBytes * p.height, 2835u, 2835u, static_cast<uint32_t>(index.size()), 0u})
    Put32(&b, v);
  b.insert(b.end(), palette.begin(), palette.end());
  for (int y = p.height - 1; y >= 0; --y) {  // rows from the bottom
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      b.push_back(index[px[0] << 16 | px[1] << 8 | px[2]]);
    }
    b.resize(b.size() + rowBytes - p.width, 0);
  }
  return b;
}

// The 128-byte DDS header (magic included), then the DX10 header when dxgi is not 0.
Bytes DdsHeader(const FixturePicture& p, uint32_t formatFlags, uint32_t fourCc, uint32_t bits,
                const uint32_t masks[4], uint32_t dxgi) {
  Bytes b{'D', 'D', 'S', ' '};
  // After the magic come 7, 11, 8 and 5 words. These 31 words are the 124 bytes that the first of
  // them states, so none may be added or dropped.
  for (uint32_t v :
       {124u, 0x1007u, static_cast<uint32_t>(p.height), static_cast<uint32_t>(p.width), 0u, 0u, 1u})
    Put32(&b, v);
  for (int i = 0; i < 11; ++i) Put32(&b, 0);
  for (uint32_t v : {32u, formatFlags, fourCc, bits, masks[0], masks[1], masks[2], masks[3]}) Put32(&b, v);
  for (uint32_t v : {0x1000u, 0u, 0u, 0u, 0u}) Put32(&b, v);
  if (dxgi != 0)
    for (uint32_t v : {dxgi, 3u, 0u, 1u, 0u}) Put32(&b, v);
  return b;
}

void ColourBlock(Bytes* b, int bx, int by) {
  Put16(b, BlockColour(bx, by, 0).Packed());
  Put16(b, BlockColour(bx, by, 1).Packed());
  // Two bits a pixel, the block's first pixel lowest. Only indices 0 and 1 occur, and these name
  // the two stored colours themselves, so no blended colour is ever needed.
  uint32_t indices = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      indices |= static_cast<uint32_t>(Which(bx * 4 + i, by * 4 + j)) << (2 * (j * 4 + i));
  Put32(b, indices);
}

void AlphaBlock(Bytes* b, ImageForm form, int bx, int by) {
  if (form == ImageForm::kDdsDxt3) {
    // Two pixels share a byte, the left one in the low half.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; i += 2)
        b->push_back(static_cast<uint8_t>(Alpha(form, bx * 4 + i, by * 4 + j) / 17 |
                                          (Alpha(form, bx * 4 + i + 1, by * 4 + j) / 17) << 4));
  } else if (form == ImageForm::kDdsDxt5) {
    const uint8_t high = static_cast<uint8_t>(200 + (bx % 4) * 10),
                  low = static_cast<uint8_t>(40 + (by % 8) * 8);
    b->push_back(high);
    b->push_back(low);
    // Sixteen indices of three bits fill 48 bits, so only the low six bytes are written. Index 0
    // is the high level and 1 the low one.
    uint64_t indices = 0;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        indices |= static_cast<uint64_t>(Alpha(form, bx * 4 + i, by * 4 + j) == high ? 0 : 1)
                   << (3 * (j * 4 + i));
    for (int k = 0; k < 6; ++k) b->push_back(static_cast<uint8_t>(indices >> (8 * k)));
  }
}

Bytes Dds(const FixturePicture& p, ImageForm form) {
  const uint32_t none[4] = {0, 0, 0, 0};
  if (form == ImageForm::kDdsRgb) {
    const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    Bytes b = DdsHeader(p, 0x40, 0, 24, masks, 0);
    // The pixels are stored as blue, green, red with no alpha, which agrees with Alpha giving 255
    // for this form.
    for (size_t i = 0; i < p.rgba.size(); i += 4)
      b.insert(b.end(), {p.rgba[i + 2], p.rgba[i + 1], p.rgba[i]});
    return b;
  }
  if (form == ImageForm::kDdsBgraDx10) {
    Bytes b = DdsHeader(p, 0x4, 0x30315844 /* DX10 */, 0, none, 87);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
        // The alpha comes from the formula and not from the picture, whose own alpha is 255
        // throughout.
        b.insert(b.end(), {px[2], px[1], px[0], Alpha(form, x, y)});
      }
    return b;
  }
  const uint32_t fourCc = form == ImageForm::kDdsDxt1   ? 0x31545844
                          : form == ImageForm::kDdsDxt3 ? 0x33545844
                                                        : 0x35545844;
  Bytes b = DdsHeader(p, 0x4, fourCc, 0, none, 0);
  // Only whole blocks are written; EncodeImage has already turned away sizes that are not
  // multiples of four.
  for (int by = 0; by < p.height / 4; ++by)
    for (int bx = 0; bx < p.width / 4; ++bx) {
      // In DXT3 and DXT5 the eight alpha bytes stand before the colours of their block. For DXT1
      // this call adds nothing.
      AlphaBlock(&b, form, bx, by);
      ColourBlock(&b, bx, by);
    }
  return b;
}
}  // namespace

FixturePicture MakeTwoColourBlocks(int width, int height) {
  FixturePicture p{width, height, Bytes(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The colours go through the 5-6-5 form here too, so the picture holds just what a decoder
      // that repeats the top bits produces.
      const Rgb565 c = BlockColour(x / 4, y / 4, Which(x, y));
      uint8_t* px = &p.rgba[(static_cast<size_t>(y) * width + x) * 4];
      px[0] = c.R();
      px[1] = c.G();
      px[2] = c.B();
      px[3] = 255;
    }
  return p;
}

const char* ImageFormName(ImageForm form) {
  // Looked up by the enum's value with no range check, so a change in ImageForm needs the same
  // change at the same place here.
  const char* names[] = {"png",           "jpeg",     "bmp",      "bmp-palette", "dds-rgb",
                         "dds-bgra-dx10", "dds-dxt1", "dds-dxt3", "dds-dxt5"};
  return names[static_cast<int>(form)];
}

const char* ImageFormExtension(ImageForm form) {
  switch (form) {
    case ImageForm::kPng: return "png";
    case ImageForm::kJpeg: return "jpg";
    case ImageForm::kBmp:
    case ImageForm::kBmpPalette: return "bmp";
    default: return "dds";
  }
}

Bytes EncodeImage(const FixturePicture& p, ImageForm form) {
  Bytes out;
  switch (form) {
    case ImageForm::kPng:
      stbi_write_png_to_func(StbToBytes, &out, p.width, p.height, 4, p.rgba.data(), p.width * 4);
      return out;
    case ImageForm::kJpeg:
      // Even at quality 100 JPEG is lossy, so its pixels may come back slightly different from
      // ExpectedPixels.
      stbi_write_jpg_to_func(StbToBytes, &out, p.width, p.height, 4, p.rgba.data(), 100);
      return out;
    case ImageForm::kBmp:
      stbi_write_bmp_to_func(StbToBytes, &out, p.width, p.height, 4, p.rgba.data());
      return out;
    case ImageForm::kBmpPalette: return PaletteBmp(p);
    // The multiple-of-four rule covers every DDS form, the uncompressed ones included; other sizes
    // give an empty result.
    default: return (p.width % 4 || p.height % 4) ? Bytes{} : Dds(p, form);
  }
}

FixturePicture ExpectedPixels(const FixturePicture& picture, ImageForm form) {
  FixturePicture expected = picture;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      expected.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] = Alpha(form, x, y);
  return expected;
}

// ---- The .x box ----
namespace {
// There are 24 corners instead of 8 because a corner shared by three sides needs a different
// normal for each.
struct XBox {
  float positions[24][3], normals[24][3], uvs[24][2];
  uint32_t faces[12][3];
  uint32_t faceMaterial[12];
};

// Six sides of four corners each: bottom, top, then the four around; two triangles a side.
XBox MakeBox() {
  static const float kSides[6][4][3] = {
      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
      {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}};
  static const float kNormals[6][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  static const float kUv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  XBox box{};
  for (uint32_t s = 0; s < 6; ++s) {
    for (int c = 0; c < 4; ++c) {
      std::memcpy(box.positions[s * 4 + c], kSides[s][c], sizeof(float) * 3);
      std::memcpy(box.normals[s * 4 + c], kNormals[s], sizeof(float) * 3);
      std::memcpy(box.uvs[s * 4 + c], kUv[c], sizeof(float) * 2);
    }
    const uint32_t v = s * 4;
    const uint32_t tris[2][3] = {{v, v + 1, v + 2}, {v, v + 2, v + 3}};
    // Copies both triangles at once, filling two rows of faces. Side 1 starts at corner 4 and
    // gives 4, 5, 6 and 4, 6, 7.
    std::memcpy(box.faces[s * 2], tris, sizeof(tris));
    // Side 0 takes material 0, side 1 material 1, and the four around share 2, in the order of
    // kMaterialNames.
    box.faceMaterial[s * 2] = box.faceMaterial[s * 2 + 1] = s < 2 ? s : 2;
  }
  return box;
}

const char* const kMaterialNames[3] = {"Bottom", "Top", "Side"};
const float kMaterialColours[3][3] = {{0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f}};

// Numbers are written with a decimal point: the importer reads a comma right after digits
// as one, so "1,0" would be a single number.
std::string Text(const XBox& box) {
  std::string s = "xof 0303txt 0032\n";
  // snprintf cuts anything longer than this without a word, so a longer template needs a larger
  // buffer.
  char line[256];
  for (int m = 0; m < 3; ++m) {
    std::snprintf(line, sizeof line,
                  "Material %s {\n %f;%f;%f;1.0;;\n %f;\n 0.5;0.5;0.5;;\n 0.0;0.0;0.0;;\n}\n",
                  kMaterialNames[m], kMaterialColours[m][0], kMaterialColours[m][1], kMaterialColours[m][2],
                  kXBoxPowers[m]);
    s += line;
  }
  std::snprintf(line, sizeof line,
                "Frame Root {\n FrameTransformMatrix {\n  "
                "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,%f,0.0,1.0;;\n }\n Mesh Box {\n  24;\n",
                kXBoxLift);
  s += line;
  auto vectors = [&](const float(*v)[3]) {
    for (int i = 0; i < 24; ++i) {
      // Each number ends with a semicolon, then a comma parts the vectors and a second semicolon
      // closes the list.
      std::snprintf(line, sizeof line, "  %f;%f;%f;%s\n", v[i][0], v[i][1], v[i][2], i < 23 ? "," : ";");
      s += line;
    }
  };
  auto faces = [&]() {
    s += "  12;\n";
    for (int f = 0; f < 12; ++f) {
      std::snprintf(line, sizeof line, "  3;%u,%u,%u;%s\n", box.faces[f][0], box.faces[f][1], box.faces[f][2],
                    f < 11 ? "," : ";");
      s += line;
    }
  };
  vectors(box.positions);
  faces();
  s += "  MeshNormals {\n  24;\n";
  vectors(box.normals);
  // The normals have a face list of their own. It is the same one, because corner and normal share
  // an index.
  faces();
  s += "  }\n  MeshTextureCoords {\n  24;\n";
  for (int i = 0; i < 24; ++i) {
    std::snprintf(line, sizeof line, "  %f;%f;%s\n", box.uvs[i][0], box.uvs[i][1], i < 23 ? "," : ";");
    s += line;
  }
  s += "  }\n  MeshMaterialList {\n  3;\n  12;\n";
  for (int f = 0; f < 12; ++f) {
    std::snprintf(line, sizeof line, "  %u%s\n", box.faceMaterial[f], f < 11 ? "," : ";");
    s += line;
  }
  // The names must follow the order of kMaterialNames, since the face list above refers to them by
  // position.
  s += "  {Bottom}\n  {Top}\n  {Side}\n  }\n }\n}\n";
  return s;
}

// Tokens of the binary form.
enum : uint16_t { kName = 1, kIntegerList = 6, kFloatList = 7, kOpenBrace = 10, kCloseBrace = 11 };
void Name(Bytes* b, const char* name) {
  Put16(b, kName);
  // The length goes first and no terminating zero is written.
  Put32(b, static_cast<uint32_t>(std::strlen(name)));
  b->insert(b->end(), name, name + std::strlen(name));
}
void Open(Bytes* b, const char* kind, const char* name) {
  Name(b, kind);
  if (name) Name(b, name);
  Put16(b, kOpenBrace);
}
void Close(Bytes* b) { Put16(b, kCloseBrace); }
void Ints(Bytes* b, const std::vector<uint32_t>& v) {
  Put16(b, kIntegerList);
  Put32(b, static_cast<uint32_t>(v.size()));
  for (uint32_t x : v) Put32(b, x);
}
void Floats(Bytes* b, const float* v, size_t n) {
  Put16(b, kFloatList);
  Put32(b, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) PutFloat(b, v[i]);
}

Bytes BinaryBody(const XBox& box) {
  Bytes b;
  for (int m = 0; m < 3; ++m) {
    Open(&b, "Material", kMaterialNames[m]);
    const float* c = kMaterialColours[m];
    // The same order as in the text form: colour with alpha, power, then two more colours of three
    // numbers.
    const float values[11] = {c[0], c[1], c[2], 1.0f, kXBoxPowers[m], 0.5f, 0.5f, 0.5f, 0, 0, 0};
    Floats(&b, values, 11);
    Close(&b);
  }
  Open(&b, "Frame", "Root");
  Open(&b, "FrameTransformMatrix", nullptr);
  const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, kXBoxLift, 0, 1};
  Floats(&b, matrix, 16);
  Close(&b);
  // One flat list: the face count, then for each face its corner count and three indices, 1 + 12 *
  // 4 = 49 integers.
  std::vector<uint32_t> faces{12};
  for (const auto& f : box.faces) faces.insert(faces.end(), {3, f[0], f[1], f[2]});
  Open(&b, "Mesh", "Box");
  Ints(&b, {24});
  // The rows lie one after another in memory, so 24 corners of three floats are passed as 72.
  Floats(&b, &box.positions[0][0], 72);
  Ints(&b, faces);
  Open(&b, "MeshNormals", nullptr);
  Ints(&b, {24});
  Floats(&b, &box.normals[0][0], 72);
  Ints(&b, faces);
  Close(&b);
  Open(&b, "MeshTextureCoords", nullptr);
  Ints(&b, {24});
  Floats(&b, &box.uvs[0][0], 48);
  Close(&b);
  Open(&b, "MeshMaterialList", nullptr);
  std::vector<uint32_t> list{3, 12};
  list.insert(list.end(), box.faceMaterial, box.faceMaterial + 12);
  Ints(&b, list);
  // A name alone in braces refers to a material written earlier, so the materials have to come
  // first in the body.
  for (const char* m : kMaterialNames) {
    Put16(&b, kOpenBrace);
    Name(&b, m);
    Close(&b);
  }
  Close(&b);  // MeshMaterialList
  Close(&b);  // Mesh
  Close(&b);  // Frame
  return b;
}

// The body in blocks of at most 32 KiB: each the sizes before and after, "CK", raw deflate.
Bytes Compressed(const Bytes& body) {
  Bytes b{'x', 'o', 'f', ' ', '0', '3', '0', '3', 'b', 'z', 'i', 'p', '0', '0', '3', '2'};
  // The size of the whole file when unpacked, with its 16-byte header, and not that of the packed
  // data.
  Put32(&b, static_cast<uint32_t>(16 + body.size()));
  for (size_t at = 0; at < body.size(); at += 32768) {
    const size_t n = std::min<size_t>(32768, body.size() - at);
    z_stream z{};
    // Negative window bits make zlib leave out its own header and checksum. Each block starts a
    // new stream, so nothing carries over from the one before.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so the single call with Z_FINISH can complete
    // the block.
    Bytes packed(deflateBound(&z, n));
    z.next_in = const_cast<uint8_t*>(body.data() + at);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    Put16(&b, static_cast<uint32_t>(n));
    // The stored size also counts the two letters "CK".
    Put16(&b, static_cast<uint32_t>(packed.size() + 2));
    b.insert(b.end(), {'C', 'K'});
    b.insert(b.end(), packed.begin(), packed.end());
  }
  return b;
}
}  // namespace

Bytes EncodeXBox(XForm form) {
  const XBox box = MakeBox();
  if (form == XForm::kText) {
    const std::string s = Text(box);
    return Bytes(s.begin(), s.end());
  }
  const Bytes body = BinaryBody(box);
  if (form == XForm::kCompressed) return Compressed(body);
  Bytes b{'x', 'o', 'f', ' ', '0', '3', '0', '3', 'b', 'i', 'n', ' ', '0', '0', '3', '2'};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes CompressBinaryX(const Bytes& binaryFile) {
  // Drops the 16-byte header, which Compressed replaces with its own. The min keeps a shorter
  // input from running past its end and leaves an empty body; whether the input is of the binary
  // form is not checked.
  return Compressed(Bytes(binaryFile.begin() + std::min<size_t>(16, binaryFile.size()), binaryFile.end()));
}

bool WriteBytesTo(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered bytes may fail only then.
  return std::fclose(f) == 0 && ok;
}
