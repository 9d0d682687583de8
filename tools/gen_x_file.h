// Triangle meshes of the asset generator and their output as text .x files.
//
// Coordinates are the engine's: left-handed, y up, z into the screen. A triangle is
// wound clockwise as seen from outside (the side its normals point to), the order the
// engine keeps when it culls counter-clockwise faces. Texture v = 0 is the top row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct XVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

struct XMesh {
  std::vector<XVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// Index of a vertex equal to v, added when there is none yet.
uint32_t AddVertex(XMesh* mesh, const XVertex& v);
// A triangle; its order is turned clockwise seen from the side its normals point to.
void AddTriangle(XMesh* mesh, const XVertex& a, const XVertex& b, const XVertex& c);
// A planar quad a-b-c-d (in order around it) as two triangles.
void AddQuad(XMesh* mesh, const XVertex& a, const XVertex& b, const XVertex& c, const XVertex& d);

// Writes the mesh as a text .x file with normals, texture coordinates and one white
// material (so the texture shows as it is); 1 on success.
int32_t WriteXFile(const XMesh& mesh, const std::string& meshName, const std::string& path);
