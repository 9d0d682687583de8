// The .x count check (x_file_counts.h). The reader follows the importer's grammar: data
// objects "Name [name] { ... }", templates skipped, and inside Frame, Mesh and its child
// objects the numbers in the importer's order. In text a number ends with ';' or ','; in
// binary data numbers come as single integers or as lists of integers or floats, and a
// read past the end gives 0 without moving on (as the importer does, which is why a count
// there is never bounded by the loop that reads it).
#include "platform/x_file_counts.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kPackedBlockBytes = 32786;  // the most one compressed block unpacks to
constexpr int32_t kMaxDepth = 256;           // nested objects followed

// Why a read stopped: the file does not follow the grammar (the importer judges it), or
// a count does not fit (the file is refused).
enum class Stop { kNone, kLost, kTooMany };

struct Reader {
  const char* p = nullptr;
  const char* end = nullptr;
  bool binary = false;
  uint32_t floatBytes = 4;
  uint32_t listLeft = 0;  // numbers left in the current binary list
  Stop stop = Stop::kNone;
  char* reason = nullptr;
  size_t reasonSize = 0;

  bool Ok() const { return stop == Stop::kNone; }
  void Lost() {
    if (Ok()) stop = Stop::kLost;
  }

  void SkipSpace() {
    for (;;) {
      while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
      if (p < end && (*p == '#' || (*p == '/' && end - p > 1 && p[1] == '/'))) {
        while (p < end && *p != '\n' && *p != '\r') ++p;
        continue;
      }
      return;
    }
  }

  // The next token of the object grammar: a name, "{", "}", ";" or ","; "" at the end.
  std::string_view Token() {
    if (binary) return BinaryToken();
    SkipSpace();
    const char* start = p;
    while (p < end && !std::isspace(static_cast<unsigned char>(*p))) {
      if (*p == ';' || *p == ',' || *p == '{' || *p == '}') {
        if (p == start) ++p;
        break;
      }
      ++p;
    }
    return std::string_view(start, static_cast<size_t>(p - start));
  }

  uint32_t Word() {
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    p += 2;
    return q[0] | static_cast<uint32_t>(q[1]) << 8;
  }
  uint32_t Dword() {
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    p += 4;
    return q[0] | static_cast<uint32_t>(q[1]) << 8 | static_cast<uint32_t>(q[2]) << 16 |
           static_cast<uint32_t>(q[3]) << 24;
  }
  // Moves on by a length the file gives, or to the end.
  void Skip(uint64_t bytes) { p = bytes < static_cast<uint64_t>(end - p) ? p + bytes : end; }

  std::string_view BinaryToken() {
    if (end - p < 2) return "";
    const uint32_t kind = Word();
    switch (kind) {
      case 1:    // a name
      case 2: {  // a string, then its terminating token
        if (end - p < 4) return "";
        const uint32_t length = Dword();
        if (length > static_cast<uint64_t>(end - p)) return "";
        const std::string_view text(p, length);
        Skip(length + (kind == 2 ? 2 : 0));
        return kind == 1 ? text : "<string>";
      }
      case 3: Skip(4); return "<integer>";
      case 5: Skip(16); return "<guid>";
      case 6:
      case 7: {
        if (end - p < 4) return "";
        const uint64_t count = Dword();
        Skip(count * (kind == 6 ? 4 : floatBytes));
        return "<list>";
      }
      case 0x0A: return "{";
      case 0x0B: return "}";
      case 0x14: return ";";
      case 0x13: return ",";
      case 0x1F: return "template";
      default: return kind >= 0x0C && kind <= 0x34 ? "<symbol>" : "";
    }
  }

  // A number's separator in text: the importer wants one after every number.
  void Separator() {
    if (binary) return;
    SkipSpace();
    if (p < end && (*p == ';' || *p == ',')) {
      ++p;
      return;
    }
    Lost();
  }
  // The separator that may follow a vector or a face.
  void MaybeSeparator() {
    if (binary) return;
    SkipSpace();
    if (p < end && (*p == ';' || *p == ',')) ++p;
  }

  // The next number of a binary list, or a single one; 0 past the end.
  uint32_t BinaryNumber(uint32_t listKind, uint32_t bytes) {
    if (listLeft == 0 && end - p >= 2) listLeft = Word() == listKind && end - p >= 4 ? Dword() : 1;
    if (listLeft > 0) --listLeft;
    if (static_cast<uint64_t>(end - p) < bytes) {
      p = end;
      return 0;
    }
    const uint32_t value = bytes == 4 ? Dword() : 0;
    if (bytes != 4) Skip(bytes);
    return value;
  }

  uint32_t Int() {
    if (!Ok()) return 0;
    if (binary) return BinaryNumber(6, 4);
    SkipSpace();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p >= end || !std::isdigit(static_cast<unsigned char>(*p))) {
      Lost();
      return 0;
    }
    uint32_t value = 0;  // wraps as the importer's does
    while (p < end && std::isdigit(static_cast<unsigned char>(*p)))
      value = value * 10 + static_cast<uint32_t>(*p++ - '0');
    Separator();
    return negative ? 0u - value : value;
  }

  void Float() {
    if (!Ok()) return;
    if (binary) {
      BinaryNumber(7, floatBytes);
      return;
    }
    SkipSpace();
    for (const char* odd : {"-1.#IND00", "1.#IND00", "1.#QNAN0"}) {
      const size_t n = std::strlen(odd);
      if (static_cast<size_t>(end - p) >= n && std::memcmp(p, odd, n) == 0) {
        p += n;
        Separator();
        return;
      }
    }
    const char* start = p;
    while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || std::strchr("+-.eE", *p) != nullptr))
      ++p;
    if (p == start) Lost();
    Separator();
  }
  void Floats(uint64_t count) {
    for (uint64_t i = 0; i < count && Ok(); ++i) Float();
  }
  // Vectors of `size` numbers, each with the separator that may follow it.
  void Vectors(uint32_t count, uint32_t size) {
    for (uint32_t i = 0; i < count && Ok(); ++i) {
      Floats(size);
      MaybeSeparator();
    }
  }

  // A count of elements that take at least `numbers` numbers each: it must fit in what
  // is left of the file.
  uint32_t Count(const char* what, uint32_t numbers) {
    const uint32_t count = Int();
    if (!Ok()) return 0;
    const uint64_t numberBytes = binary ? 4 : 2;
    const uint64_t left = static_cast<uint64_t>(end - p) + numberBytes;
    if (static_cast<uint64_t>(count) * numbers * numberBytes > left) {
      std::snprintf(reason, reasonSize, "it claims %u %s, more than its remaining %llu bytes can hold", count,
                    what, static_cast<unsigned long long>(end - p));
      stop = Stop::kTooMany;
      return 0;
    }
    return count;
  }

  // "{" after an optional name.
  void Head() {
    std::string_view token = Token();
    if (token != "{" && Token() != "{") Lost();
  }
  // The rest of an object whose head was read, nested objects and all.
  void SkipBody() {
    for (int32_t depth = 1; depth > 0 && Ok();) {
      const std::string_view token = Token();
      if (token.empty()) Lost();
      if (token == "{") ++depth;
      if (token == "}") --depth;
    }
  }
  void SkipObject() {
    for (std::string_view token = Token(); token != "{"; token = Token())
      if (token.empty()) return Lost();
    SkipBody();
  }

  void Faces(uint32_t count) {
    for (uint32_t f = 0; f < count && Ok(); ++f) {
      const uint32_t indices = Count("indices in a face", 1);
      for (uint32_t i = 0; i < indices && Ok(); ++i) Int();
      MaybeSeparator();
    }
  }

  void Mesh(int32_t depth);
  void MeshPart(std::string_view name, int32_t depth);
  void Objects(int32_t depth);
};

// One of the objects inside a mesh whose numbers the importer reads; their name was read.
void Reader::MeshPart(std::string_view name, int32_t depth) {
  Head();
  if (name == "MeshNormals") {
    Vectors(Count("normals", 3), 3);
    Faces(Count("normal faces", 1));
  } else if (name == "MeshTextureCoords") {
    Vectors(Count("texture coordinates", 2), 2);
  } else if (name == "MeshVertexColors") {
    const uint32_t colours = Count("vertex colours", 5);
    for (uint32_t i = 0; i < colours && Ok(); ++i) {
      Int();
      Vectors(1, 4);
      MaybeSeparator();
    }
  } else if (name == "MeshMaterialList") {
    Int();
    const uint32_t indices = Count("material indices", 1);
    for (uint32_t i = 0; i < indices && Ok(); ++i) Int();
    MaybeSeparator();
    Objects(depth + 1);
    return;
  } else if (name == "SkinWeights") {
    if (!binary) {
      SkipSpace();
      if (p >= end || *p != '"') return Lost();
      const void* close = std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1));
      if (close == nullptr) return Lost();
      p = static_cast<const char*>(close) + 1;
      Separator();
    } else if (Token().empty()) {
      return Lost();
    }
    const uint32_t weights = Count("skin weights", 2);
    for (uint32_t i = 0; i < weights && Ok(); ++i) Int();
    Floats(uint64_t{weights} + 16);
  }
  if (Ok()) SkipBody();
}

void Reader::Mesh(int32_t depth) {
  Head();
  Vectors(Count("vertices", 3), 3);
  Faces(Count("faces", 1));
  while (Ok()) {
    const std::string_view token = Token();
    if (token.empty()) return Lost();
    if (token == "}") return;
    if (token == ";" || token == ",") continue;
    if (token == "MeshNormals" || token == "MeshTextureCoords" || token == "MeshVertexColors" ||
        token == "MeshMaterialList" || token == "SkinWeights") {
      MeshPart(token, depth);
    } else {
      SkipObject();
    }
  }
}

// Objects up to the closing brace (or the end of the file at the top): frames and meshes
// are followed, every other object is skipped whole.
void Reader::Objects(int32_t depth) {
  if (depth > kMaxDepth) return Lost();
  while (Ok()) {
    const std::string_view token = Token();
    if (token.empty()) {
      if (depth > 0) Lost();
      return;
    }
    if (token == "}") {
      if (depth > 0) return;
    } else if (token == "{") {  // a reference to an object by name
      SkipBody();
    } else if (token == "Mesh") {
      Mesh(depth);
    } else if (token == "Frame") {
      Head();
      Objects(depth + 1);
    } else if (token != ";" && token != ",") {
      SkipObject();
    }
  }
}

enum class Unpacked { kWhole, kTooLarge, kBroken };

// Unpacks the compressed forms' blocks (each a raw deflate stream that starts from the
// block before it) into out, as the importer does.
Unpacked Unpack(const uint8_t* data, size_t size, std::string* out) {
  size_t at = kHeaderBytes + 6;  // the unpacked size and a block header before the first block
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Unpacked::kBroken;
  Unpacked result = Unpacked::kWhole;
  while (result == Unpacked::kWhole && at < size && size - at > 3) {
    // The importer lets the last block run up to two bytes past the end.
    const size_t length = std::min(data[at] | static_cast<size_t>(data[at + 1]) << 8, size - at - 4);
    if (data[at + 2] != 'C' || data[at + 3] != 'K') {
      result = Unpacked::kBroken;
    } else if (out->size() + kPackedBlockBytes > kMaxXFileBytes) {
      result = Unpacked::kTooLarge;
    } else {
      const size_t used = out->size();
      out->resize(used + kPackedBlockBytes);
      z.next_in = const_cast<Bytef*>(data + at + 4);
      z.avail_in = static_cast<uInt>(length);
      z.next_out = reinterpret_cast<Bytef*>(out->data() + used);
      z.avail_out = static_cast<uInt>(kPackedBlockBytes);
      const int status = inflate(&z, Z_SYNC_FLUSH);
      const size_t made = kPackedBlockBytes - z.avail_out;
      out->resize(used + made);
      if ((status != Z_OK && status != Z_STREAM_END) || inflateReset(&z) != Z_OK ||
          inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(out->data() + used),
                               static_cast<uInt>(made)) != Z_OK)
        result = Unpacked::kBroken;
    }
    at += 4 + length;
  }
  inflateEnd(&z);
  return result;
}

}  // namespace

XFileCounts CheckXFileCounts(const uint8_t* data, size_t size, char* reason, size_t reasonSize) {
  if (reasonSize > 0) reason[0] = '\0';
  if (size > kMaxXFileBytes) {
    std::snprintf(reason, reasonSize, "the file is larger than %zu bytes", kMaxXFileBytes);
    return XFileCounts::kTooMany;
  }
  if (size < kHeaderBytes || std::memcmp(data, "xof ", 4) != 0)
    return XFileCounts::kNotFollowed;  // the importer refuses it
  const char* format = reinterpret_cast<const char*>(data) + 8;
  const bool packed = std::memcmp(format, "tzip", 4) == 0 || std::memcmp(format, "bzip", 4) == 0;
  const bool binary = std::memcmp(format, "bin ", 4) == 0 || std::memcmp(format, "bzip", 4) == 0;
  if (!packed && !binary && std::memcmp(format, "txt ", 4) != 0) return XFileCounts::kNotFollowed;
  std::string unpacked;
  const char* begin = reinterpret_cast<const char*>(data) + kHeaderBytes;
  const char* end = reinterpret_cast<const char*>(data) + size;
  if (packed) {
    const Unpacked result = Unpack(data, size, &unpacked);
    if (result == Unpacked::kTooLarge) {
      std::snprintf(reason, reasonSize, "its compressed data unpacks to more than %zu bytes", kMaxXFileBytes);
      return XFileCounts::kTooMany;
    }
    if (result == Unpacked::kBroken) return XFileCounts::kNotFollowed;  // the importer refuses it
    begin = unpacked.data();
    end = begin + unpacked.size();
  }
  Reader reader{};
  reader.p = begin;
  reader.end = end;
  reader.binary = binary;
  reader.floatBytes = std::memcmp(data + 12, "0064", 4) == 0 ? 8 : 4;
  reader.reason = reason;
  reader.reasonSize = reasonSize;
  if (!packed && !binary) {  // the rest of the header line
    while (reader.p < end && *reader.p != '\n' && *reader.p != '\r') ++reader.p;
  }
  reader.Objects(0);
  if (reader.stop == Stop::kTooMany) return XFileCounts::kTooMany;
  return reader.stop == Stop::kLost ? XFileCounts::kNotFollowed : XFileCounts::kFit;
}
