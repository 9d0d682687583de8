// The WAV reader: the formats it takes with their samples, and every kind of broken file
// refused with its reason and nothing kept.
#include "platform/wav_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first, as WAV stores numbers: 0x1234 with n = 2 gives 0x34,
// 0x12. n must not exceed 4, or the shift passes the width of v.
void Put(Bytes* b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Exactly four characters are read, so a shorter name needs its blank, as in "fmt ".
void Tag(Bytes* b, const char* t) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(t[i]));
}

// Cases fill this by position, so the field order matters. blockAlign is not derived: a valid
// format needs channels * bits / 8, such as 2 * 8 / 8 = 2 for 8-bit stereo.
struct Fmt {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16, blockAlign = 2;
  bool extensible = false;
};

// The size field leaves out the padding byte: a body of 3 bytes is recorded as 3 but takes 4 after
// the header, keeping the next chunk on an even offset.
Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes b;
  Tag(&b, tag);
  Put(&b, static_cast<uint32_t>(body.size()), 4);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
  return b;
}

// Gives 16 bytes for the plain form and 40 for the extensible one, whose extension size of 22
// covers the valid bits (2), the channel mask (4) and the sub-format (16).
Bytes FmtBody(const Fmt& f) {
  Bytes b;
  Put(&b, f.extensible ? 0xFFFE : f.tag, 2);
  Put(&b, f.channels, 2);
  Put(&b, f.rate, 4);
  Put(&b, f.rate * f.blockAlign, 4);
  Put(&b, f.blockAlign, 2);
  Put(&b, f.bits, 2);
  if (f.extensible) {
    Put(&b, 22, 2);
    Put(&b, f.bits, 2);
    Put(&b, 0, 4);
    Put(&b, f.tag, 2);  // the sub-format's first two bytes
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  return b;
}

// The outer size counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself.
Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  Tag(&body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  Tag(&b, "RIFF");
  Put(&b, static_cast<uint32_t>(body.size()), 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Wav(const Fmt& f, const Bytes& samples) {
  return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", samples)});
}

// Eight-bit samples are unsigned around 0x80, so 0xFF becomes (255 - 128) * 256 = 127 * 256 and
// 0x00 becomes -32768. For 24 bits the lowest byte, 0xAA, is dropped, leaving 0x1234.
TEST(WavReader, ReadsEachFormatToSixteenBitSamples) {
  struct Case {
    const char* what;
    Fmt fmt;
    Bytes data;
    std::vector<int16_t> expect;
  } cases[] = {
      {"16-bit mono", Fmt{}, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
      {"8-bit stereo", Fmt{1, 2, 8000, 8, 2, false}, {0x80, 0xFF, 0x00, 0x81}, {0, 127 * 256, -32768, 256}},
      {"24-bit mono keeps the high bytes", Fmt{1, 1, 48000, 24, 3, false}, {0xAA, 0x34, 0x12}, {0x1234}},
      {"extensible 16-bit", Fmt{1, 1, 44100, 16, 2, true}, {0xFF, 0x7F}, {32767}},
      {"an odd last byte is no frame", Fmt{}, {0x01, 0x00, 0x02}, {1}},
  };
  for (const Case& c : cases) {
    Bytes file = Wav(c.fmt, c.data);
    DecodedSound s;
    char error[80] = "";
    ASSERT_EQ(DecodeWav(file.data(), file.size(), &s, error, sizeof(error)), 1) << c.what << ": " << error;
    EXPECT_EQ(s.rate, static_cast<int32_t>(c.fmt.rate)) << c.what;
    EXPECT_EQ(s.channels, c.fmt.channels) << c.what;
    EXPECT_EQ(s.frames * s.channels, static_cast<int32_t>(c.expect.size())) << c.what;
    // The count check above does not stop the test, so the loop is bounded by both lengths to
    // avoid reading past either.
    for (size_t i = 0; i < c.expect.size() && i < static_cast<size_t>(s.frames * s.channels); ++i)
      EXPECT_EQ(s.samples[i], c.expect[i]) << c.what << " sample " << i;
    FreeDecodedSound(&s);
  }
}

// Forgetting the padding after the 3-byte LIST body would put the next header one byte early, and
// "fmt " would not be found.
TEST(WavReader, SkipsOtherChunksWithTheirPadding) {
  // An odd-sized chunk before the format and one between format and data.
  Bytes file = Riff({Chunk("LIST", {1, 2, 3}), Chunk("fmt ", FmtBody(Fmt{})), Chunk("fact", {9, 9, 9, 9, 9}),
                     Chunk("data", {0x10, 0x00})});
  DecodedSound s;
  // A caller not interested in the reason may pass a null buffer of size 0.
  ASSERT_EQ(DecodeWav(file.data(), file.size(), &s, nullptr, 0), 1);
  ASSERT_EQ(s.frames, 1);
  EXPECT_EQ(s.samples[0], 16);
  FreeDecodedSound(&s);
}

TEST(WavReader, RefusesBrokenFilesWithTheirReason) {
  const Bytes good = Wav(Fmt{}, {1, 0, 2, 0});
  Bytes truncated = good;
  // The data chunk still announces 4 bytes while only 3 remain.
  truncated.resize(truncated.size() - 1);
  Bytes notRiff = good;
  notRiff[0] = 'X';
  Fmt floatFormat;
  floatFormat.tag = 3;
  floatFormat.bits = 32;
  // Matches one 32-bit channel, so the tag is what gets refused, not the block size.
  floatFormat.blockAlign = 4;
  struct Case {
    Bytes file;
    const char* reason;
  } cases[] = {
      {{}, "not a RIFF WAVE file"},
      {notRiff, "not a RIFF WAVE file"},
      {truncated, "chunk runs past the end of the file"},
      {Riff({Chunk("data", {1, 0}), Chunk("fmt ", FmtBody(Fmt{}))}), "sample data before the format"},
      {Riff({Chunk("fmt ", FmtBody(Fmt{}))}), "no sample data"},
      {Riff({Chunk("LIST", {1})}), "no format chunk"},
      {Riff({Chunk("fmt ", {1, 0, 1, 0})}), "format chunk too short"},
      {Wav(floatFormat, {0, 0, 0, 0}), "not uncompressed PCM"},
      {Wav(Fmt{1, 3, 22050, 16, 6, false}, {0, 0, 0, 0, 0, 0}), "not one or two channels"},
      {Wav(Fmt{1, 1, 0, 16, 2, false}, {0, 0}), "sample rate out of range"},
      {Wav(Fmt{1, 1, 22050, 12, 2, false}, {0, 0}), "not 8, 16 or 24 bits"},
      {Wav(Fmt{1, 2, 22050, 16, 2, false}, {0, 0}), "block size does not match"},
      {Wav(Fmt{}, {7}), "no samples"},
      {Wav(Fmt{1, 1, 4000, 8, 1, false}, Bytes(4000 * kMaxSoundSeconds + 1, 0x80)), "longer than a minute"},
  };
  for (const Case& c : cases) {
    DecodedSound s;
    // A value other than zero shows that a refusal resets the sound.
    s.frames = 99;
    char error[80] = "";
    EXPECT_EQ(DecodeWav(c.file.data(), c.file.size(), &s, error, sizeof(error)), 0) << c.reason;
    EXPECT_STREQ(error, c.reason);
    EXPECT_EQ(s.samples, nullptr) << c.reason;
    EXPECT_EQ(s.frames, 0) << c.reason;
  }
}

TEST(WavReader, ReadsOnlyRegularFiles) {
  const std::string dir = MakeTempFolder("wav-reader");
  const Bytes good = Wav(Fmt{}, {1, 0});
  WriteFile(dir + "/good.wav", std::string(good.begin(), good.end()));
  WriteFile(dir + "/empty.wav", "");
  struct Case {
    std::string path;
    int32_t ok;
    const char* reason;
  } cases[] = {
      {dir + "/good.wav", 1, ""},
      {dir, 0, "not a regular file"},
      {dir + "/empty.wav", 0, "empty file"},
      {dir + "/missing.wav", 0, "cannot be opened"},
  };
  for (const Case& c : cases) {
    DecodedSound s;
    char error[80] = "";
    EXPECT_EQ(DecodeWavFile(c.path.c_str(), &s, error, sizeof(error)), c.ok) << c.path;
    EXPECT_STREQ(error, c.reason) << c.path;
    // Runs after refused files as well, so freeing has to cope with what a failed decode leaves.
    FreeDecodedSound(&s);
  }
}
}  // namespace
