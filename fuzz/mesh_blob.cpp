// Fuzz target: the game's reader of the mesh-import helper's blob, which the game treats
// as untrusted. A blob that is accepted must hold only indices and ranges that are safe to
// draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/mesh_blob.h"
#include "platform/mesh_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeshData mesh;
  if (DecodeMeshBlob(data, size, &mesh) == 1) {
    for (uint32_t i = 0; i < mesh.indexCount; ++i) {
      if (mesh.indices[i] >= mesh.vertexCount) abort();
    }
    for (uint32_t s = 0; s < mesh.subsetCount; ++s) {
      const MeshSubset& subset = mesh.subsets[s];
      if ((uint64_t)subset.firstIndex + subset.indexCount > mesh.indexCount) abort();
    }
    FreeMeshData(&mesh);
  } else if (mesh.vertices != nullptr || mesh.vertexCount != 0) {
    abort();
  }
  return 0;
}
