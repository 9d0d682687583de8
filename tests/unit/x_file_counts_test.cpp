// The counts of a .x file checked against its size before the importer sees it: every
// shipped mesh and fixture is read to its end and passes, in all three forms of the file;
// a count that more than the rest of the file would have to hold is refused, wherever in
// the mesh it stands and in whichever form.
#include "platform/x_file_counts.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "test_support.h"

namespace {

XFileCounts Check(const Bytes& file, std::string* reason = nullptr) {
  char text[200];
  const XFileCounts result = CheckXFileCounts(file.data(), file.size(), text, sizeof text);
  if (reason) *reason = text;
  return result;
}

Bytes Replaced(const Bytes& file, const std::string& from, const std::string& to) {
  std::string text(file.begin(), file.end());
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return Bytes(text.begin(), text.end());
}

// The binary box with the dword after `pattern` set to value.
Bytes Patched(Bytes file, const Bytes& pattern, uint32_t value) {
  auto at = std::search(file.begin(), file.end(), pattern.begin(), pattern.end());
  EXPECT_NE(at, file.end());
  if (at == file.end()) return file;
  for (int i = 0; i < 4; ++i)
    at[static_cast<long>(pattern.size()) + i] = static_cast<uint8_t>(value >> (8 * i));
  return file;
}

// A compressed file of `blocks` blocks, each 32 KiB of zeros packed into a few bytes.
Bytes ZeroBlocks(int blocks) {
  Bytes zeros(32768, 0), packed(1024);
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  z.next_in = zeros.data();
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  Bytes file = {'x', 'o', 'f', ' ', '0', '3', '0', '3', 'b', 'z', 'i', 'p', '0', '0', '3', '2', 0, 0, 0, 0};
  for (int b = 0; b < blocks; ++b) {
    const size_t length = packed.size() + 2;
    file.insert(file.end(),
                {0x00, 0x80, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 'C', 'K'});
    file.insert(file.end(), packed.begin(), packed.end());
  }
  return file;
}

TEST(XFileCounts, ShippedMeshesAndFixturesAreReadToTheirEnd) {
  std::vector<std::string> paths;
  for (const char* folder : {"/assets/Objects/", "/tests/data/"}) {
    const std::string dir = std::string(PELLIX_SOURCE_DIR) + folder;
    DIR* listing = opendir(dir.c_str());
    ASSERT_NE(listing, nullptr) << dir;
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name.size() > 2 && name.compare(name.size() - 2, 2, ".x") == 0) paths.push_back(dir + name);
    }
    closedir(listing);
  }
  EXPECT_GE(paths.size(), 10u);
  for (const std::string& path : paths) {
    const std::string text = ReadFile(path);
    EXPECT_EQ(Check(Bytes(text.begin(), text.end())), XFileCounts::kFit) << path;
  }
  for (XForm form : {XForm::kText, XForm::kBinary, XForm::kCompressed})
    EXPECT_EQ(Check(EncodeXBox(form)), XFileCounts::kFit) << static_cast<int>(form);
}

TEST(XFileCounts, ACountPastWhatTheFileHoldsIsRefused) {
  const Bytes text = EncodeXBox(XForm::kText);
  const Bytes binary = EncodeXBox(XForm::kBinary);
  // The box's vertex count (after the name "Box" and "{"), and its face count (after
  // the integer list's own count of 49).
  const Bytes vertexCount = {1, 0, 3, 0, 0, 0, 'B', 'o', 'x', 0x0A, 0, 6, 0, 1, 0, 0, 0};
  const Bytes faceCount = {6, 0, 49, 0, 0, 0};
  std::string small = "xof 0303txt 0032\n// ten files like this one held start-up for 15 s\n";
  small += "Mesh Claim {\n 300000000;\n 0.0;0.0;0.0;;\n 1;\n 3;0,0,0;;\n}\n";
  const std::string skin =
      "  SkinWeights {\n  \"Root\";\n  300000000;\n  0;\n  1.0;\n"
      "  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n  }\n  MeshNormals {";
  const struct {
    const char* what;
    Bytes file;
    const char* says;
  } cases[] = {
      {"a small file claiming 300,000,000 vertices", Bytes(small.begin(), small.end()),
       "it claims 300000000 vertices, more than its remaining"},
      {"vertices = -1", Replaced(Bytes(small.begin(), small.end()), "300000000", "-1"),
       "claims 4294967295 vertices"},
      {"text vertices", Replaced(text, "Mesh Box {\n  24;", "Mesh Box {\n  2400;"), "claims 2400 vertices"},
      {"text faces", Replaced(text, "  12;\n", "  100000;\n"), "claims 100000 faces"},
      {"text face indices", Replaced(text, "  3;0,1,2;", "  300000000;0,1,2;"),
       "claims 300000000 indices in a face"},
      {"text normals", Replaced(text, "MeshNormals {\n  24;", "MeshNormals {\n  24000;"),
       "claims 24000 normals"},
      {"text skin weights", Replaced(text, "  MeshNormals {", skin), "claims 300000000 skin weights"},
      {"binary vertices", Patched(binary, vertexCount, 300000000), "claims 300000000 vertices"},
      {"binary faces", Patched(binary, faceCount, 0x7FFFFFFF), "claims 2147483647 faces"},
      {"compressed vertices", CompressBinaryX(Patched(binary, vertexCount, 300000000)),
       "claims 300000000 vertices"},
      {"compressed to unpack past the limit", ZeroBlocks(static_cast<int>(kMaxXFileBytes / 32768) + 1),
       "unpacks to more than"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(Check(c.file, &reason), XFileCounts::kTooMany) << c.what;
    EXPECT_NE(reason.find(c.says), std::string::npos) << c.what << ": " << reason;
  }
  // A file the reader cannot follow goes to the importer, which refuses it itself.
  EXPECT_EQ(Check(Replaced(text, "Mesh Box {\n  24;", "Mesh Box {\n  24 24;")), XFileCounts::kNotFollowed);
}

}  // namespace
