// The DDS reader: the classic 128-byte container (magic, 124-byte header with its pixel
// format) holding DXT1/DXT3/DXT5 blocks or uncompressed 24/32-bit RGB(A) pixels
// described by channel masks, and the extended DX10 header with the same block formats
// or 8-bit RGBA/BGRA pixels. Only the top mip level is read. Every other format is
// refused, as is any header whose sizes do not fit the data:
// the file is untrusted, so nothing is read before its bytes are known to be there.
#include <squish.h>

#include <cstdlib>
#include <cstring>

#include "platform/image_decode.h"

namespace {

constexpr size_t kDdsHeaderBytes = 128;  // magic + header
constexpr size_t kDx10HeaderBytes = 20;  // the extended header that may follow it
constexpr uint32_t kDdsHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;

constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return (uint32_t)(uint8_t)a | (uint32_t)(uint8_t)b << 8 | (uint32_t)(uint8_t)c << 16 |
         (uint32_t)(uint8_t)d << 24;
}

uint32_t Read32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// One channel of an uncompressed pixel: where its bits are and how to widen them to 8.
struct Channel {
  uint32_t mask;
  uint32_t shift;
  uint32_t max;  // the channel's largest value
};

Channel MakeChannel(uint32_t mask) {
  Channel c{mask, 0, 0};
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1) == 0) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

uint8_t Extract(const Channel& c, uint32_t pixel, uint8_t absent) {
  if (c.mask == 0) return absent;
  uint64_t value = (pixel & c.mask) >> c.shift;
  return (uint8_t)((value * 255 + c.max / 2) / c.max);
}

// What the header says the surface is; filled only from a header that passed every
// check.
struct DdsLayout {
  int32_t width, height;
  int squishFlags;  // 0 for uncompressed
  uint32_t bytesPerPixel;
  Channel r, g, b, a;
  size_t dataBytes;   // of the top level
  size_t dataOffset;  // where the pixels start
};

void SetBlockSize(DdsLayout* layout) {
  const size_t blockBytes = layout->squishFlags == squish::kDxt1 ? 8 : 16;
  layout->dataBytes = (size_t)((layout->width + 3) / 4) * (size_t)((layout->height + 3) / 4) * blockBytes;
}

// The DXGI formats of the extended header that we read.
bool ReadDx10Format(uint32_t dxgiFormat, DdsLayout* layout) {
  switch (dxgiFormat) {
    case 71:
    case 72: layout->squishFlags = squish::kDxt1; break;  // BC1
    case 74:
    case 75: layout->squishFlags = squish::kDxt3; break;  // BC2
    case 77:
    case 78: layout->squishFlags = squish::kDxt5; break;  // BC3
    case 28:
    case 29:  // R8G8B8A8
      layout->r = MakeChannel(0x000000FF);
      layout->g = MakeChannel(0x0000FF00);
      layout->b = MakeChannel(0x00FF0000);
      layout->a = MakeChannel(0xFF000000);
      break;
    case 87:
    case 91:  // B8G8R8A8
      layout->r = MakeChannel(0x00FF0000);
      layout->g = MakeChannel(0x0000FF00);
      layout->b = MakeChannel(0x000000FF);
      layout->a = MakeChannel(0xFF000000);
      break;
    case 88:
    case 93:  // B8G8R8X8
      layout->r = MakeChannel(0x00FF0000);
      layout->g = MakeChannel(0x0000FF00);
      layout->b = MakeChannel(0x000000FF);
      break;
    default: return false;
  }
  if (layout->squishFlags != 0) {
    SetBlockSize(layout);
  } else {
    layout->bytesPerPixel = 4;
    layout->dataBytes = (size_t)layout->width * 4 * (size_t)layout->height;
  }
  return true;
}

bool ReadRgbFormat(const uint8_t* format, DdsLayout* layout) {
  const uint32_t flags = Read32(format + 4);
  const uint32_t bits = Read32(format + 12);
  if (bits != 24 && bits != 32) return false;
  const uint32_t fit = bits == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
  layout->bytesPerPixel = bits / 8;
  layout->r = MakeChannel(Read32(format + 16));
  layout->g = MakeChannel(Read32(format + 20));
  layout->b = MakeChannel(Read32(format + 24));
  layout->a = MakeChannel((flags & kPfAlphaPixels) ? Read32(format + 28) : 0);
  if (layout->r.mask == 0 || layout->g.mask == 0 || layout->b.mask == 0) return false;
  if ((layout->r.mask | layout->g.mask | layout->b.mask | layout->a.mask) & ~fit) return false;
  // Rows are packed: the pitch field is unreliable across writers, the width is not.
  layout->dataBytes = (size_t)layout->width * layout->bytesPerPixel * (size_t)layout->height;
  return true;
}

bool ReadHeader(const uint8_t* data, size_t size, DdsLayout* layout) {
  if (data == nullptr || size < kDdsHeaderBytes) return false;
  if (memcmp(data, "DDS ", 4) != 0 || Read32(data + 4) != kDdsHeaderSize) return false;
  const uint32_t height = Read32(data + 12);
  const uint32_t width = Read32(data + 16);
  if (width == 0 || height == 0 || width > (uint32_t)kMaxImageSide || height > (uint32_t)kMaxImageSide)
    return false;
  *layout = DdsLayout{};
  layout->width = (int32_t)width;
  layout->height = (int32_t)height;
  layout->dataOffset = kDdsHeaderBytes;
  const uint8_t* format = data + 76;
  if (Read32(format) != kPixelFormatSize) return false;
  const uint32_t formatFlags = Read32(format + 4);
  if (formatFlags & kPfFourCc) {
    const uint32_t fourCc = Read32(format + 8);
    if (fourCc == FourCc('D', 'X', 'T', '1')) {
      layout->squishFlags = squish::kDxt1;
    } else if (fourCc == FourCc('D', 'X', 'T', '3')) {
      layout->squishFlags = squish::kDxt3;
    } else if (fourCc == FourCc('D', 'X', 'T', '5')) {
      layout->squishFlags = squish::kDxt5;
    } else if (fourCc == FourCc('D', 'X', '1', '0')) {
      if (size < kDdsHeaderBytes + kDx10HeaderBytes) return false;
      layout->dataOffset = kDdsHeaderBytes + kDx10HeaderBytes;
      if (!ReadDx10Format(Read32(data + kDdsHeaderBytes), layout)) return false;
      return size - layout->dataOffset >= layout->dataBytes;
    } else {
      return false;  // premultiplied DXT2/DXT4, floating point and the rest
    }
    SetBlockSize(layout);
  } else if (formatFlags & kPfRgb) {
    if (!ReadRgbFormat(format, layout)) return false;
  } else {
    return false;  // luminance, alpha-only, YUV
  }
  return size - layout->dataOffset >= layout->dataBytes;
}

void DecodeRgb(const uint8_t* pixels, const DdsLayout& layout, uint8_t* rgba) {
  const size_t rowBytes = (size_t)layout.width * layout.bytesPerPixel;
  for (int32_t y = 0; y < layout.height; ++y) {
    const uint8_t* row = pixels + (size_t)y * rowBytes;
    uint8_t* outRow = rgba + (size_t)y * layout.width * 4;
    for (int32_t x = 0; x < layout.width; ++x) {
      const uint8_t* p = row + (size_t)x * layout.bytesPerPixel;
      uint32_t pixel = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
      if (layout.bytesPerPixel == 4) pixel |= (uint32_t)p[3] << 24;
      outRow[x * 4 + 0] = Extract(layout.r, pixel, 0);
      outRow[x * 4 + 1] = Extract(layout.g, pixel, 0);
      outRow[x * 4 + 2] = Extract(layout.b, pixel, 0);
      outRow[x * 4 + 3] = Extract(layout.a, pixel, 255);
    }
  }
}

}  // namespace

int32_t DecodeDds(const uint8_t* data, size_t size, DecodedImage* out) {
  *out = DecodedImage{};
  DdsLayout layout;
  if (!ReadHeader(data, size, &layout)) return 0;
  uint8_t* rgba = (uint8_t*)malloc((size_t)layout.width * layout.height * 4);
  if (rgba == nullptr) return 0;
  const uint8_t* pixels = data + layout.dataOffset;
  if (layout.squishFlags != 0) {
    squish::DecompressImage(rgba, layout.width, layout.height, pixels, layout.squishFlags);
  } else {
    DecodeRgb(pixels, layout, rgba);
  }
  out->width = layout.width;
  out->height = layout.height;
  out->rgba = rgba;
  return 1;
}
