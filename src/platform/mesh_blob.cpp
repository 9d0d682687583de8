// The mesh blob written by the import helper and read back by the game; see mesh_blob.h.
#include "platform/mesh_blob.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/mesh_import.h"

// Packs a mesh into one flat byte block and unpacks it again, with the sizes on both sides worked
// out by the same function. Encoding copies the counts and then the three arrays back to back
// without checking them. Decoding does the checking: it settles the header and the total size
// first, then copies the arrays, then tests their contents. The caller's mesh stays empty until
// every test has passed. The record sizes are asserted because records are copied as raw bytes.
static_assert(sizeof(MeshBlobHeader) == 16);
static_assert(sizeof(MeshVertex) == 32);
// Four colours of four floats and the power make 17, so a field added to the material stops the
// build here until MaterialFinite covers it too.
static_assert(sizeof(GfxMaterial) == 17 * sizeof(float));
static_assert(sizeof(MeshSubset) == 8 + sizeof(GfxMaterial));

// One triangle with 3 vertices, 3 indices and 1 subset takes 16 + 96 + 12 + 76 = 200 bytes.
uint64_t MeshBlobBytes(uint32_t vertexCount, uint32_t indexCount, uint32_t subsetCount) {
  return sizeof(MeshBlobHeader) + (uint64_t)vertexCount * sizeof(MeshVertex) +
         (uint64_t)indexCount * sizeof(uint32_t) + (uint64_t)subsetCount * sizeof(MeshSubset);
}

uint64_t MaxMeshBlobBytes() { return MeshBlobBytes(kMaxMeshVertices, kMaxMeshIndices, kMaxMeshSubsets); }

void EncodeMeshBlob(const MeshData* mesh, uint8_t* out) {
  MeshBlobHeader header{kMeshBlobMagic, mesh->vertexCount, mesh->indexCount, mesh->subsetCount};
  memcpy(out, &header, sizeof header);
  out += sizeof header;
  memcpy(out, mesh->vertices, (size_t)mesh->vertexCount * sizeof(MeshVertex));
  out += (size_t)mesh->vertexCount * sizeof(MeshVertex);
  memcpy(out, mesh->indices, (size_t)mesh->indexCount * sizeof(uint32_t));
  out += (size_t)mesh->indexCount * sizeof(uint32_t);
  memcpy(out, mesh->subsets, (size_t)mesh->subsetCount * sizeof(MeshSubset));
}

static bool AllFinite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

static bool VertexFinite(const MeshVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.nx) &&
         std::isfinite(v.ny) && std::isfinite(v.nz) && std::isfinite(v.u) && std::isfinite(v.v);
}

static bool MaterialFinite(const GfxMaterial& m) {
  return AllFinite(m.diffuse, 4) && AllFinite(m.ambient, 4) && AllFinite(m.specular, 4) &&
         AllFinite(m.emissive, 4) && std::isfinite(m.power);
}

int32_t DecodeMeshBlob(const uint8_t* data, size_t size, MeshData* out) {
  *out = MeshData{};
  MeshBlobHeader header;
  if (data == nullptr || size < sizeof header) return 0;
  // Copied rather than cast, since data may not be aligned for the header.
  memcpy(&header, data, sizeof header);
  if (header.magic != kMeshBlobMagic) return 0;
  if (header.vertexCount == 0 || header.vertexCount > kMaxMeshVertices) return 0;
  if (header.indexCount < 3 || header.indexCount > kMaxMeshIndices || header.indexCount % 3 != 0) return 0;
  if (header.subsetCount == 0 || header.subsetCount > kMaxMeshSubsets) return 0;
  // Comes before the allocations, so large counts in a short blob cannot make them large, and the
  // copies below stay inside data.
  if (MeshBlobBytes(header.vertexCount, header.indexCount, header.subsetCount) != size) return 0;

  MeshData mesh;
  mesh.vertexCount = header.vertexCount;
  mesh.indexCount = header.indexCount;
  mesh.subsetCount = header.subsetCount;
  mesh.vertices = (MeshVertex*)malloc((size_t)mesh.vertexCount * sizeof(MeshVertex));
  mesh.indices = (uint32_t*)malloc((size_t)mesh.indexCount * sizeof(uint32_t));
  mesh.subsets = (MeshSubset*)malloc((size_t)mesh.subsetCount * sizeof(MeshSubset));
  // Some of the three may have succeeded; free ignores the null ones.
  if (!mesh.vertices || !mesh.indices || !mesh.subsets) {
    FreeMeshData(&mesh);
    return 0;
  }
  const uint8_t* p = data + sizeof header;
  memcpy(mesh.vertices, p, (size_t)mesh.vertexCount * sizeof(MeshVertex));
  p += (size_t)mesh.vertexCount * sizeof(MeshVertex);
  memcpy(mesh.indices, p, (size_t)mesh.indexCount * sizeof(uint32_t));
  p += (size_t)mesh.indexCount * sizeof(uint32_t);
  memcpy(mesh.subsets, p, (size_t)mesh.subsetCount * sizeof(MeshSubset));

  bool good = true;
  for (uint32_t i = 0; good && i < mesh.vertexCount; ++i) good = VertexFinite(mesh.vertices[i]);
  for (uint32_t i = 0; good && i < mesh.indexCount; ++i) good = mesh.indices[i] < mesh.vertexCount;
  for (uint32_t i = 0; good && i < mesh.subsetCount; ++i) {
    const MeshSubset& s = mesh.subsets[i];
    // The start is tested first so the subtraction cannot wrap. Adding instead could: 4294967292 +
    // 6 gives 2 in 32 bits and would pass. A subset with no indices is accepted.
    good = s.firstIndex <= mesh.indexCount && s.indexCount <= mesh.indexCount - s.firstIndex &&
           s.firstIndex % 3 == 0 && s.indexCount % 3 == 0 && MaterialFinite(s.material);
  }
  if (!good) {
    FreeMeshData(&mesh);
    return 0;
  }
  *out = mesh;
  return 1;
}
