// Fuzz target: the game's reader of the mesh-import helper's blob, which the game treats
// as untrusted. A blob that is accepted must hold only indices and ranges that are safe to
// draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_checks.h"
#include "platform/mesh_blob.h"
#include "platform/mesh_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeshData mesh;
  CheckAndFreeMesh(DecodeMeshBlob(data, size, &mesh), &mesh);
  return 0;
}
