// What the fuzz targets check after a reader ran: texts terminated within their fields,
// boards read into packed lists, the data kept beside names and actions equal to what
// they find, meshes that are safe to draw. A failed check aborts, which
// libFuzzer reports with the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "content/action_text.h"
#include "content/world.h"
#include "platform/mesh_import.h"

template <size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (strnlen(field, N) >= N) abort();
}

// A template's parts below its part end carry the indexes their names find; none from
// the end on is in use.
inline void CheckPartIndexes(const World& world, const ObjectTemplate& t) {
  if (t.partEnd < 0 || t.partEnd > kMaxParts) abort();
  for (int32_t p = 0; p < kMaxParts; ++p) {
    const TemplatePart& part = t.parts[p];
    if (p >= t.partEnd) {
      if (part.kind != 0) abort();
    } else if (part.mesh != FindMesh(world, part.meshname) ||
               part.texture != FindTexture(world, part.texname)) {
      abort();
    }
  }
}

// Every board set and board checked, then cleared for the next run: texts terminated, and
// each board's objects a packed list from slot 0 whose fragments are those of its actions.
inline void CheckAndClearBoardsets(World& world) {
  for (Boardset& set : world.boardsets) {
    CheckTerminated(set.name);
    CheckTerminated(set.desc);
    for (Board& board : set.boards) {
      if (!board.used && !board.objects[0].used && !board.name[0]) continue;
      CheckTerminated(board.name);
      CheckTerminated(board.desc);
      bool gap = false;
      for (const Object& o : board.objects) {
        if (o.used != 0 && o.used != 1) abort();
        if (o.used && gap) abort();
        if (!o.used) gap = true;
        CheckTerminated(o.name);
        CheckTerminated(o.act);
        CheckTerminated(o.origact);
        if (o.fragments != FindActionFragments(o.act)) abort();
      }
      std::memset(static_cast<void*>(&board), 0, sizeof(board));
    }
    std::memset(set.name, 0, sizeof(set.name));
    std::memset(set.desc, 0, sizeof(set.desc));
    set.used = 0;
  }
}

// A mesh a reader accepted (`accepted` 1) holds only indices and subset ranges inside its
// vertices and indices, and is freed; a refused one holds nothing.
inline void CheckAndFreeMesh(int32_t accepted, MeshData* mesh) {
  if (accepted == 1) {
    for (uint32_t i = 0; i < mesh->indexCount; ++i)
      if (mesh->indices[i] >= mesh->vertexCount) abort();
    for (uint32_t s = 0; s < mesh->subsetCount; ++s) {
      const MeshSubset& subset = mesh->subsets[s];
      if ((uint64_t)subset.firstIndex + subset.indexCount > mesh->indexCount) abort();
    }
    FreeMeshData(mesh);
  } else if (mesh->vertices != nullptr || mesh->vertexCount != 0) {
    abort();
  }
}
