// The mesh blob between the import helper and the game: a blob round-trips, and every
// blob that lies about its counts, indices or ranges is refused.
#include "platform/mesh_blob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/mesh_import.h"

namespace {

// Two triangles over four vertices in two subsets.
struct QuadMesh {
  // Position, normal and texture coordinates in each row; all four normals point along -z.
  MeshVertex vertices[4] = {{0, 0, 0, 0, 0, -1, 0, 0},
                            {1, 0, 0, 0, 0, -1, 1, 0},
                            {1, 1, 0, 0, 0, -1, 1, 1},
                            {0, 1, 0, 0, 0, -1, 0, 1}};
  // The triangles share the edge 0-2. The highest index is 3, so 4 is the smallest one that must
  // be refused.
  uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  // First index, index count, material. The ranges 0..2 and 3..5 cover all six indices without
  // overlap.
  MeshSubset subsets[2] = {{0, 3, {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 5}},
                           {3, 3, {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 9}}};
  // The result points into this object's own arrays, so the QuadMesh must outlive it.
  MeshData Data() {
    MeshData mesh;
    mesh.vertices = vertices;
    mesh.vertexCount = 4;
    mesh.indices = indices;
    mesh.indexCount = 6;
    mesh.subsets = subsets;
    mesh.subsetCount = 2;
    return mesh;
  }
};

// EncodeMeshBlob gets no buffer size, so the vector must have its full length before the call.
std::vector<uint8_t> Encode(MeshData mesh) {
  std::vector<uint8_t> blob((size_t)MeshBlobBytes(mesh.vertexCount, mesh.indexCount, mesh.subsetCount));
  EncodeMeshBlob(&mesh, blob.data());
  return blob;
}

// Byte offsets of the sections, which lie back to back. They hold only for QuadMesh's 4 vertices
// and 6 indices and must change with it.
constexpr size_t kVerticesAt = sizeof(MeshBlobHeader);
constexpr size_t kIndicesAt = kVerticesAt + 4 * sizeof(MeshVertex);
constexpr size_t kSubsetsAt = kIndicesAt + 6 * sizeof(uint32_t);

// Overwrites four bytes in native byte order; at + 4 must not pass the end of the blob.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { memcpy(&b[at], &v, 4); }

TEST(MeshBlob, RoundTrips) {
  QuadMesh quad;
  const std::vector<uint8_t> blob = Encode(quad.Data());
  MeshData mesh;
  ASSERT_EQ(DecodeMeshBlob(blob.data(), blob.size(), &mesh), 1);
  // Wrong counts must end the test here, because the memcmp calls below read as many bytes as
  // quad's arrays hold.
  ASSERT_EQ(mesh.vertexCount, 4u);
  ASSERT_EQ(mesh.indexCount, 6u);
  ASSERT_EQ(mesh.subsetCount, 2u);
  EXPECT_EQ(memcmp(mesh.vertices, quad.vertices, sizeof quad.vertices), 0);
  EXPECT_EQ(memcmp(mesh.indices, quad.indices, sizeof quad.indices), 0);
  EXPECT_EQ(memcmp(mesh.subsets, quad.subsets, sizeof quad.subsets), 0);
  EXPECT_NE(mesh.vertices, quad.vertices);  // its own copy
  FreeMeshData(&mesh);
}

TEST(MeshBlob, LyingBlobsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  const float nan = std::nanf("");
  // The header keeps the vertex, index and subset counts at bytes 4, 8 and 12. From "index past
  // the vertices" on, counts and length stay right, so only the contents can give the blob away.
  // There, kIndicesAt + 20 is the sixth index, and 8 + 64 skips a subset's two range fields and
  // four colours of 16 bytes to reach the power.
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"header cut", [](std::vector<uint8_t>& b) { b.resize(15); }},
      {"bad magic", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
      {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"one byte extra", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"more vertices than sent", [](std::vector<uint8_t>& b) { Put32(b, 4, 5); }},
      {"no vertices", [](std::vector<uint8_t>& b) { Put32(b, 4, 0); }},
      {"vertex count past the limit", [](std::vector<uint8_t>& b) { Put32(b, 4, kMaxMeshVertices + 1); }},
      {"counts that overflow 32 bits",
       [](std::vector<uint8_t>& b) {
         // With 32-byte vertices and 4-byte indices the sections take 2^32 and 3 * 2^32 bytes,
         // both 0 in 32-bit arithmetic. The index count is still a multiple of 3.
         Put32(b, 4, 0x08000000);
         Put32(b, 8, 0xC0000000);
       }},
      {"index count not whole triangles", [](std::vector<uint8_t>& b) { Put32(b, 8, 5); }},
      {"no subsets", [](std::vector<uint8_t>& b) { Put32(b, 12, 0); }},
      {"index past the vertices", [](std::vector<uint8_t>& b) { Put32(b, kIndicesAt + 20, 4); }},
      {"huge index", [](std::vector<uint8_t>& b) { Put32(b, kIndicesAt, 0xFFFFFFFF); }},
      {"subset past the indices",
       [](std::vector<uint8_t>& b) { Put32(b, kSubsetsAt + sizeof(MeshSubset), 6); }},
      {"subset range wraps", [](std::vector<uint8_t>& b) { Put32(b, kSubsetsAt + 4, 0xFFFFFFFD); }},
      {"subset not whole triangles", [](std::vector<uint8_t>& b) { Put32(b, kSubsetsAt + 4, 2); }},
      {"vertex not a number", [nan](std::vector<uint8_t>& b) { memcpy(&b[kVerticesAt + 4], &nan, 4); }},
      {"material power not a number",
       [nan](std::vector<uint8_t>& b) { memcpy(&b[kSubsetsAt + 8 + 64], &nan, 4); }},
  };
  QuadMesh quad;
  const std::vector<uint8_t> good = Encode(quad.Data());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that changes do not add up.
    std::vector<uint8_t> blob = good;
    c.change(blob);
    // Asks for the spare capacity to be dropped, so that a read past the cut end would leave the
    // allocation instead of finding old bytes.
    blob.shrink_to_fit();
    MeshData mesh;
    EXPECT_EQ(DecodeMeshBlob(blob.data(), blob.size(), &mesh), 0);
    // A refusal leaves the mesh empty, so there is nothing to free here.
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_EQ(mesh.vertexCount, 0u);
  }
}

}  // namespace
