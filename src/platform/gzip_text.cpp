// gzip packing with zlib over a fixed arena.
#include "platform/gzip_text.h"

#include <zlib.h>

#include <cstring>

#include "platform/platform_state.h"

namespace {
// The arena is the platform state's (zlib asks for its state and windows there).

voidpf ArenaAlloc(voidpf, uInt items, uInt size) {
  // Rounded up to a multiple of 16 so that every block starts at a 16-byte step from the arena's
  // start: a request for 100 bytes takes 112.
  const size_t bytes = (static_cast<size_t>(items) * size + 15) & ~static_cast<size_t>(15);
  // Compares with the room left instead of adding to the used count, so the sum cannot wrap.
  // Z_NULL makes zlib's init call fail, which PackGzip turns into 0 and UnpackGzip into -1.
  if (bytes > sizeof(g_platformState.gzipArena) - g_platformState.gzipUsed) return Z_NULL;
  void* p = g_platformState.gzipArena + g_platformState.gzipUsed;
  g_platformState.gzipUsed += bytes;
  return p;
}
// Single blocks are never given back; the next ArenaStream rewinds the whole arena.
void ArenaFree(voidpf, voidpf) {}

// Rewinding hands the same memory out again, so only one stream may be in use at a time, whether
// packing or unpacking.
z_stream ArenaStream() {
  g_platformState.gzipUsed = 0;
  z_stream z;
  std::memset(&z, 0, sizeof(z));
  z.zalloc = ArenaAlloc;
  z.zfree = ArenaFree;
  return z;
}
constexpr int kGzipWindow = 15 + 16;  // deflate's 32 KB window with the gzip wrapper
}  // namespace

int32_t LooksGzipped(const char* data, size_t size) {
  return size >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
                 static_cast<unsigned char>(data[1]) == 0x8b
             ? 1
             : 0;
}

size_t PackGzip(const char* text, size_t size, char* out, size_t outSize) {
  z_stream z = ArenaStream();
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return 0;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(outSize);
  // All input and all output space are given at once, so one Z_FINISH call must reach
  // Z_STREAM_END; otherwise the partial output counts as a failure.
  const int status = deflate(&z, Z_FINISH);
  const size_t packed = z.total_out;
  deflateEnd(&z);
  return status == Z_STREAM_END ? packed : 0;
}

int64_t UnpackGzip(const char* data, size_t size, char* out, size_t outSize, const char** reason,
                   bool prefixOnly) {
  if (!LooksGzipped(data, size)) {
    // With size 10 and outSize 4, a prefix read copies 4 bytes and returns 4; a full read returns
    // -1.
    if (prefixOnly && size > outSize) size = outSize;
    if (size > outSize) {
      *reason = "too large";
      return -1;
    }
    std::memcpy(out, data, size);
    return static_cast<int64_t>(size);
  }
  z_stream z = ArenaStream();
  if (inflateInit2(&z, kGzipWindow) != Z_OK) {
    *reason = "cannot unpack";
    return -1;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out);
  z.avail_out = static_cast<uInt>(outSize);
  const int status = inflate(&z, Z_FINISH);
  const int64_t unpacked = static_cast<int64_t>(z.total_out);
  inflateEnd(&z);
  if (status == Z_STREAM_END) return unpacked;
  // Stopping on a full buffer is success for a prefix read, but a data error still fails.
  if (prefixOnly && z.avail_out == 0 && (status == Z_OK || status == Z_BUF_ERROR)) return unpacked;
  *reason = status == Z_BUF_ERROR && z.avail_out == 0 ? "too large" : "broken compressed data";
  return -1;
}
