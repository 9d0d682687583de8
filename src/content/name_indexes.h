// Names that stand for table entries, and the indexes found for them where the names or
// the tables are written. A template part names its mesh and texture; the part keeps the
// Meshstore and texture-table index those names find (first match ignoring case, -1 for
// none) beside the names, and a template or slot keeps the end of its parts in use, so a
// frame draws its parts without comparing a name or walking all 200 parts.
//
// Every write of a part's kind or names, and of a texture or mesh name, goes through
// these functions; copying a whole template or slot copies its indexes with it.
#pragma once
#include <cstdint>

#include "content/world.h"

// Part p takes a kind; a kind other than 0 raises the part end past it (the parts the
// end passes over find their indexes).
void SetPartKind(const World& world, ObjectTemplate& slot, int32_t p, int32_t kind);
// Every part freed (kind 0), the part end back to 0; names and boxes stay.
void ClearParts(ObjectTemplate& slot);

// A part's mesh or texture name (cut to its field) and the index it finds now.
void SetPartMesh(const World& world, TemplatePart& part, const char* meshname);
void SetPartTexture(const World& world, TemplatePart& part, const char* texname);

// A texture-table or Meshstore entry takes a name (cut to its field); every part of the
// Objectstore and the live slots then finds its index again, since the new name may be
// an earlier match or the old one may have been the match.
void SetTextureName(World& world, int32_t slot, const char* name);
void SetMeshName(World& world, int32_t slot, const char* name);

// Every part below the part end finds its mesh and texture index again by its names: after a table
// was written some other way (a test, a reset).
void RefreshPartIndexes(World& world);
