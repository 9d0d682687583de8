// .x mesh import. The importer runs in a helper process of our own binary, so a file
// that crashes or hangs the importer is "cannot be loaded" and never takes the game down.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

// 1 and the mesh in out, or 0 and out empty. The path is a host path.
int32_t ImportXMesh(const char* path, MeshData* out);
void FreeMeshData(MeshData* mesh);

// The helper process's entry: when argv asks for it, parses the file, writes the mesh to
// standard output and returns the exit status to end with; otherwise returns -1 at once.
int32_t RunMeshImportHelper(int argc, char** argv);
