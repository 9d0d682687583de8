// The RIFF/WAVE reader. Every size and count read from the file is checked against the
// bytes that are really there before it is used.
#include "platform/wav_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/files.h"

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Both readers build little-endian values byte by byte, so neither the host's byte order nor an
// odd address matters.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  // Each byte is widened before its shift, since p[3] << 24 as a signed int could reach the sign
  // bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  // Set before the format is checked, but DecodeWav gives up on any complaint, so a data chunk
  // only meets a format that passed.
  bool found = false;
  uint16_t tag = 0;
  int32_t channels = 0;
  int32_t rate = 0;
  int32_t bits = 0;
  int32_t blockAlign = 0;
};

// Gives back 0 so that callers can return it directly, with out already emptied.
int32_t Fail(DecodedSound* out, char* error, size_t errorSize, const char* why) {
  *out = DecodedSound{};
  if (error && errorSize) std::snprintf(error, errorSize, "%s", why);
  return 0;
}

// The "fmt " chunk; an empty reason means it is one we play.
const char* ReadFormat(const uint8_t* p, uint32_t size, Format* f) {
  if (size < 16) return "format chunk too short";
  f->found = true;
  f->tag = Read16(p);
  f->channels = Read16(p + 2);
  // A rate too big for int32_t becomes 0, which the range check below refuses.
  f->rate = static_cast<int32_t>(Read32(p + 4) > 0x7FFFFFFF ? 0 : Read32(p + 4));
  f->blockAlign = Read16(p + 12);
  f->bits = Read16(p + 14);
  if (f->tag == kFormatExtensible) {
    // The sub-format's first two bytes name the real format.
    if (size < 40) return "extensible format chunk too short";
    f->tag = Read16(p + 24);
  }
  if (f->tag != kFormatPcm) return "not uncompressed PCM";
  if (f->channels < 1 || f->channels > 2) return "not one or two channels";
  if (f->rate < kMinSoundRate || f->rate > kMaxSoundRate) return "sample rate out of range";
  if (f->bits != 8 && f->bits != 16 && f->bits != 24) return "not 8, 16 or 24 bits";
  // Stereo at 24 bits must give 2 * 3 = 6. DecodeWav relies on this: the block size is never 0
  // when it divides, and frames * channels * bytes stays inside the chunk.
  if (f->blockAlign != f->channels * (f->bits / 8)) return "block size does not match";
  return "";
}

int16_t SampleAt(const uint8_t* p, int32_t bits) {
  switch (bits) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    case 8: return static_cast<int16_t>((static_cast<int32_t>(p[0]) - 128) * 256);
    case 16: return static_cast<int16_t>(Read16(p));
    default: return static_cast<int16_t>(Read16(p + 1));  // 24 bits: the high two bytes
  }
}
}  // namespace

// Walks the chunks from byte 12, skips unknown ones and finishes at the first data chunk, so a
// format chunk has to come before it.
int32_t DecodeWav(const uint8_t* data, size_t size, DecodedSound* out, char* error, size_t errorSize) {
  *out = DecodedSound{};
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(out, error, errorSize, "not a RIFF WAVE file");
  Format format;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = data + at;
    const uint32_t chunkSize = Read32(chunk + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within size, so this subtraction cannot wrap as body +
    // chunkSize might.
    if (chunkSize > size - body) return Fail(out, error, errorSize, "chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      const char* why = ReadFormat(data + body, chunkSize, &format);
      if (why[0]) return Fail(out, error, errorSize, why);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format.found) return Fail(out, error, errorSize, "sample data before the format");
      // Rounds down, so a partial last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
      const int64_t frames = chunkSize / static_cast<uint32_t>(format.blockAlign);
      if (frames == 0) return Fail(out, error, errorSize, "no samples");
      // At most 192000 * 60 = 11520000 frames pass, so the later cast to int32_t loses nothing.
      if (frames > static_cast<int64_t>(format.rate) * kMaxSoundSeconds)
        return Fail(out, error, errorSize, "longer than a minute");
      const int64_t count = frames * format.channels;
      int16_t* samples = new (std::nothrow) int16_t[static_cast<size_t>(count)];
      if (!samples) return Fail(out, error, errorSize, "out of memory");
      const int32_t bytes = format.bits / 8;
      for (int64_t i = 0; i < count; ++i) samples[i] = SampleAt(data + body + i * bytes, format.bits);
      out->rate = format.rate;
      out->channels = format.channels;
      out->frames = static_cast<int32_t>(frames);
      // The caller now owns the array and releases it with FreeDecodedSound.
      out->samples = samples;
      return 1;
    }
    // A chunk of 5 bytes moves on by 6. If the last pad byte is absent, at ends one past size and
    // the loop stops.
    at = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  return Fail(out, error, errorSize, format.found ? "no sample data" : "no format chunk");
}

int32_t DecodeWavFile(const char* path, DecodedSound* out, char* error, size_t errorSize) {
  *out = DecodedSound{};
  // A FIFO or device opened the usual way could wait for ever: only a regular file opens.
  // Anything else is told apart first, so the complaint is this reader's own line.
  struct stat info {};
  // A failed stat is not reported here; the open below then decides.
  if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
    return Fail(out, error, errorSize, "not a regular file");
  FILE* f = OpenRegularFile(path);
  if (!f) return Fail(out, error, errorSize, "cannot be opened");
  // The path may name something else by now, so the type and size are taken from the open file
  // itself.
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(f);
    return Fail(out, error, errorSize, "not a regular file");
  }
  // The sign is tested first, because a negative size would turn huge in the unsigned cast.
  if (info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > kMaxSoundFileBytes) {
    std::fclose(f);
    return Fail(out, error, errorSize, info.st_size <= 0 ? "empty file" : "file too large");
  }
  const size_t size = static_cast<size_t>(info.st_size);
  uint8_t* bytes = new (std::nothrow) uint8_t[size];
  // A failed allocation skips the read, and a short read counts as a failure.
  const bool read = bytes && std::fread(bytes, 1, size, f) == size;
  std::fclose(f);
  int32_t ok =
      read ? DecodeWav(bytes, size, out, error, errorSize) : Fail(out, error, errorSize, "cannot be read");
  // The samples were decoded into their own array, so the file's bytes can go; deleting null does
  // nothing.
  delete[] bytes;
  return ok;
}

void FreeDecodedSound(DecodedSound* sound) {
  // Clearing the struct afterwards makes a second call harmless.
  delete[] sound->samples;
  *sound = DecodedSound{};
}
