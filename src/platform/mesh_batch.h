// The wire format of a batch mesh import: one helper process is given several .x files
// and answers with one frame per file, in the order given. Each file is imported in a
// child process of its own, exactly as a single import would run, so a file that crashes
// or hangs the importer fails alone: the frame of a file says whether its child ended
// with status 0 after writing a whole blob, and carries that blob (mesh_blob.h).
// Both ends are the same binary; the game checks each frame and blob before use.
#pragma once
#include <cstdint>

constexpr uint32_t kMeshBatchFrameMagic = 0x46425850;  // "PXBF" in memory
constexpr const char* kMeshBatchFlag = "--mesh-import-batch";
constexpr int32_t kMaxMeshBatchFiles = 256;  // files one helper run takes at most

struct MeshBatchFrame {
  uint32_t magic;
  uint32_t index;  // of the file among the helper's arguments, from 0
  uint32_t ok;     // 1: the child ended with status 0 and the blob below is whole
  uint32_t reserved;
  uint64_t blobBytes;  // the blob that follows (0 unless ok)
};
