// Fuzz target (slow, for the long runs only): the .x importer through its helper process,
// on arbitrary file contents. Every input costs a helper start, so it runs a few hundred
// inputs a second at best. The helper is the pellix program beside this target (or the
// one PELLIX_MESH_HELPER names). Whatever the helper does with the file (crash, hang,
// garbage on its output), the game's side must come back with a mesh that is safe to
// draw or with nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "platform/mesh_import.h"

namespace {
char s_path[64];
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string helper;
  if (const char* named = std::getenv("PELLIX_MESH_HELPER")) {
    helper = named;
  } else {
    std::string self = *argc > 0 ? (*argv)[0] : "";
    size_t slash = self.rfind('/');
    helper = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/pellix";
  }
  if (access(helper.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "no mesh-import helper at %s (set PELLIX_MESH_HELPER)\n", helper.c_str());
    std::exit(1);
  }
  SetMeshImportHelperBinary(helper.c_str());
  SetMeshImportTimeout(3000);
  std::snprintf(s_path, sizeof(s_path), "/tmp/pellix-fuzz-mesh-%d.x", static_cast<int>(getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(s_path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  MeshData mesh;
  CheckAndFreeMesh(ImportXMesh(s_path, &mesh), &mesh);
  remove(s_path);
  return 0;
}
