// PNG decoding with stb_image, compiled here for that format only and with its functions
// kept private to this file (the stb library the project links holds other parts of stb,
// and its own stb_image is never called).
//
// Why stb_image: it reads from the bytes in memory and fails on a short read, where
// SDL2_image's PNG reader ignores short reads and libpng then goes on reading stale bytes
// for ever (a chunk length past the end of the file never ends). Every allocation of a
// decode is taken from a budget set by the sides the header claims, so a small image
// whose compressed data inflates without end is refused when the budget runs out, and
// the time of a decode is bounded with its memory.
#include "platform/sdl_gl/stb_png_decode.h"

#include <cstdlib>
#include <cstring>

#include "platform/image_decode.h"

namespace {
// The memory budget of the decode in progress on this thread (pictures may be decoded on
// several threads at once).
struct DecodeBudget {
  size_t left = 0;
};
thread_local DecodeBudget s_budget;

// Every block carries its size in front, so a free or a realloc gives it back.
constexpr size_t kBlockHeader = 16;

void* BudgetMalloc(size_t size) {
  if (size > s_budget.left || size > SIZE_MAX - kBlockHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof(size));
  s_budget.left -= size;
  return block + kBlockHeader;
}

void BudgetFree(void* pointer) {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
  size_t size;
  std::memcpy(&size, block, sizeof(size));
  s_budget.left += size;
  std::free(block);
}

void* BudgetRealloc(void* pointer, size_t size) {
  if (!pointer) return BudgetMalloc(size);
  unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
  size_t old;
  std::memcpy(&old, block, sizeof(old));
  if (size > old && size - old > s_budget.left) return nullptr;
  void* moved = BudgetMalloc(size);
  if (!moved) return nullptr;
  std::memcpy(moved, pointer, old < size ? old : size);
  BudgetFree(pointer);
  return moved;
}
}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(pointer, size) BudgetRealloc(pointer, size)
#define STBI_FREE(pointer) BudgetFree(pointer)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide, "stb_image refuses what the header check refuses");

namespace {
uint32_t ChunkLength(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// stb_image appends each IDAT chunk's data to what it gathered so far, and before the
// first byte there is no buffer to append to: copying an empty chunk onto none is
// undefined. Such chunks hold nothing, so the file decodes the same without them. True
// when an empty IDAT comes before the first one with data (the chunks lie within the
// file: image_decode.cpp checked them).
bool EmptyIdatComesFirst(const uint8_t* data, size_t size) {
  for (size_t p = 8; size - p >= 12;) {
    const uint32_t length = ChunkLength(data + p);
    if (std::memcmp(data + p + 4, "IDAT", 4) == 0) return length == 0;
    if (size - p - 12 < length) return false;
    p += 12 + static_cast<size_t>(length);
  }
  return false;
}

// A copy (of malloc) of the file without its empty IDAT chunks, its size in *copySize.
uint8_t* WithoutEmptyIdats(const uint8_t* data, size_t size, size_t* copySize) {
  auto* copy = static_cast<uint8_t*>(std::malloc(size));
  if (!copy) return nullptr;
  std::memcpy(copy, data, 8);
  size_t used = 8, p = 8;
  while (size - p >= 12) {
    const size_t chunk = 12 + static_cast<size_t>(ChunkLength(data + p));
    if (size - p < chunk) break;
    if (chunk > 12 || std::memcmp(data + p + 4, "IDAT", 4) != 0) {
      std::memcpy(copy + used, data + p, chunk);
      used += chunk;
    }
    p += chunk;
  }
  *copySize = used;
  return copy;
}
}  // namespace

int32_t DecodePngWithStbImage(const uint8_t* data, size_t size, DecodedImage* out) {
  *out = DecodedImage{};
  if (size < 24 || size > INT32_MAX) return 0;
  if (EmptyIdatComesFirst(data, size)) {
    size_t copySize = 0;
    uint8_t* copy = WithoutEmptyIdats(data, size, &copySize);
    if (!copy) return 0;
    const int32_t ok = DecodePngWithStbImage(copy, copySize, out);
    std::free(copy);
    return ok;
  }
  // The sides of the IHDR chunk, big-endian, at bytes 16 and 20.
  auto side = [data](size_t at) {
    return static_cast<int64_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
  };
  const int64_t wide = side(16), high = side(20);
  if (wide < 1 || high < 1 || wide > kMaxImageSide || high > kMaxImageSide) return 0;
  const int32_t width = static_cast<int32_t>(wide), height = static_cast<int32_t>(high);
  // What a decode of these sides needs at most: the output, the inflated rows (up to 16
  // bits a channel, twice while the buffer grows) and the filter's working rows, with
  // room for the compressed data gathered from the chunks.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  s_budget.left = pixels * 32 + size + (size_t{4} << 20);
  int w = 0, h = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!decoded) return 0;
  int32_t ok = 0;
  if (w == width && h == height) {
    const size_t bytes = pixels * 4;
    auto* rgba = static_cast<uint8_t*>(std::malloc(bytes));
    if (rgba) {
      std::memcpy(rgba, decoded, bytes);
      out->width = w;
      out->height = h;
      out->rgba = rgba;
      ok = 1;
    }
  }
  stbi_image_free(decoded);
  return ok;
}
