// .x mesh import. The importer runs in a helper process of our own binary, so a file
// that crashes or hangs the importer is "cannot be loaded" and never takes the game down.
//
// How the helper is found: ImportXMesh starts the helper binary (by default
// /proc/self/exe, the running program) with the arguments `--mesh-import-helper <path>`
// and reads the mesh from its standard output. The program's main() must therefore call
// RunMeshImportHelper (platform/assimp/mesh_import_helper.h, a library of its own, the
// only code that links Assimp) first thing and end with its result when that is not -1.
// A program
// whose main() cannot do that (the test binary runs GoogleTest's own main) points
// ImportXMesh at one that does with SetMeshImportHelperBinary, e.g. the pellix executable.
// The helper is killed when it runs longer than the timeout or when its parent dies; its
// output is checked against its own sizes before anything of it is used.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

// 1 and the mesh in out, or 0 and out empty. The path is a host path.
int32_t ImportXMesh(const char* path, MeshData* out);

// Starts importing these .x files (host paths) ahead of time, in this order, in one batch
// helper run (mesh_batch.h); ImportXMesh of the same paths, asked for in the same order,
// then takes their results, which are those a single import would give. Paths skipped
// over are dropped; a path not in the batch, or asked for after the batch broke down, is
// imported the single way. A new prefetch ends the previous one.
void PrefetchXMeshes(const char* const* paths, int32_t count);
// Ends the batch helper and drops what it has not given yet.
void EndXMeshPrefetch();
void FreeMeshData(MeshData* mesh);

// The binary ImportXMesh starts as its helper; null or "" restores /proc/self/exe.
// The path is copied (at most 4095 characters; a longer one is refused and the setting
// kept).
void SetMeshImportHelperBinary(const char* path);
// How long a helper may run before it is killed and the mesh counts as not loadable;
// 5000 ms unless set (values below 1 restore the default).
void SetMeshImportTimeout(int32_t milliseconds);

// Each helper process (and each child of a batch) runs under limits set before it starts:
// processor time as long as the timeout (in whole seconds, at least 1), no core file, and
// an address space of kMeshImportHelperAddressSpace. The importer needs some 2.9 GB for a
// mesh at the vertex limit, and takes longer than the timeout for it; 2 GB is what one of
// some 600,000 vertices needs, with the program's own libraries mapped.
constexpr uint64_t kMeshImportHelperAddressSpace = uint64_t{2} << 30;
int32_t MeshImportHelperCpuSeconds();
// The address space set, in bytes; 0 for none in a build with AddressSanitizer, whose
// shadow memory alone takes terabytes of address space.
uint64_t MeshImportHelperAddressSpace();
