// The counts a .x file claims, checked against the bytes it has, before the importer sees
// it. The importer (Assimp) makes room for as many vertices, faces, normals and weights as
// a count says before it reads one of them: a 0.4 KB file claiming 300,000,000 vertices
// made it take 3.5 GB, and a binary file that ends early is read on as zeros for as many
// elements as claimed. Here the file is read the way the importer reads it (text, binary
// and both compressed forms), counting instead of storing, and each such count must fit
// in what follows it: every element takes at least one number, and a number at least two
// bytes of text ("0;") or four of binary data.
//
// Only what is plainly too much is refused: a file this reader cannot follow to its end
// (one the importer would refuse anyway, or written in a way this reader does not know)
// goes to the importer, and the helper's own limits (mesh_import.h) then bound what it does.
#pragma once
#include <cstddef>
#include <cstdint>

// The largest .x file read, packed or unpacked.
constexpr size_t kMaxXFileBytes = size_t{256} << 20;

enum class XFileCounts {
  kFit,          // the file was read to its end and every count fits
  kNotFollowed,  // the reader lost its way before a count failed: the importer judges
  kTooMany,      // a count does not fit, or the file is larger than kMaxXFileBytes
};
// The verdict, with the reason (cut to fit) when the file is refused.
XFileCounts CheckXFileCounts(const uint8_t* data, size_t size, char* reason, size_t reasonSize);
