// The mesh-import helper: the part of the program that parses .x files with Assimp, run
// as a process of its own (platform/mesh_import.h says how the game starts it). A
// program that imports meshes calls RunMeshImportHelper first thing in main() and ends
// with its result when that is not -1.
#pragma once
#include <cstdint>

// When argv asks for the helper, parses the file(s), writes the mesh(es) to standard
// output and returns the exit status to end with; otherwise returns -1 at once.
int32_t RunMeshImportHelper(int argc, char** argv);
