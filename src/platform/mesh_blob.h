// The wire format between the mesh-import helper and the game: a header with three
// counts, then the vertices, the indices and the subsets, in the layout of the records in
// gfx.h (both ends are the same binary). The game treats every blob as untrusted: the
// helper may have been fed a hostile file, so each count, index and range is checked
// against the blob's own size before anything is copied out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx.h"

constexpr uint32_t kMeshBlobMagic = 0x424D5850;  // "PXMB" in memory
constexpr uint32_t kMaxMeshVertices = 1000000;
constexpr uint32_t kMaxMeshIndices = 6000000;  // 2,000,000 triangles
constexpr uint32_t kMaxMeshSubsets = 4096;

struct MeshBlobHeader {
  uint32_t magic;
  uint32_t vertexCount, indexCount, subsetCount;
};

// Bytes of a blob with these counts (64-bit, so no count can overflow it).
uint64_t MeshBlobBytes(uint32_t vertexCount, uint32_t indexCount, uint32_t subsetCount);
// The largest blob the limits allow; a reader stops there.
uint64_t MaxMeshBlobBytes();
// Writes the blob of mesh into out, which holds MeshBlobBytes of its counts.
void EncodeMeshBlob(const MeshData* mesh, uint8_t* out);
// 1 and a mesh (own copies, freed with FreeMeshData) when the blob is well formed:
// magic, counts within the limits, exact size, whole triangles, every index below the
// vertex count, every subset inside the index list, every number finite. 0 and out empty
// otherwise.
int32_t DecodeMeshBlob(const uint8_t* data, size_t size, MeshData* out);
