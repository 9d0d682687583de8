// Mesh building and the text .x writer of the asset generator.
#include "gen_x_file.h"

#include <cmath>
#include <cstdio>

namespace {

// Numbers are written rounded to six decimals; a value that rounds to zero is written as
// plain 0 so that "-0.000000" never appears.
float Tidy(float v) { return std::fabs(v) < 5e-7f ? 0.0f : v; }

// Exact comparison over position, normal and texture coordinates: corners at one point with
// different normals or u, v stay separate, which keeps hard edges and texture seams.
bool SameVertex(const XVertex& a, const XVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz &&
         a.u == b.u && a.v == b.v;
}

}  // namespace

// A linear search from the front, so building a mesh takes time quadratic in its distinct
// vertices. Existing indices stay valid because vertices are only appended.
uint32_t AddVertex(XMesh* mesh, const XVertex& v) {
  for (size_t i = 0; i < mesh->vertices.size(); ++i)
    if (SameVertex(mesh->vertices[i], v)) return (uint32_t)i;
  mesh->vertices.push_back(v);
  return (uint32_t)(mesh->vertices.size() - 1);
}

void AddTriangle(XMesh* mesh, const XVertex& a, const XVertex& b, const XVertex& c) {
  float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  // In left-handed coordinates e1 x e2 points toward the viewer who sees a, b, c clockwise.
  float fx = e1y * e2z - e1z * e2y, fy = e1z * e2x - e1x * e2z, fz = e1x * e2y - e1y * e2x;
  // The sum is left unnormalised because only the sign of its dot product with the face vector
  // matters.
  float nx = a.nx + b.nx + c.nx, ny = a.ny + b.ny + c.ny, nz = a.nz + b.nz + c.nz;
  uint32_t ia = AddVertex(mesh, a), ib = AddVertex(mesh, b), ic = AddVertex(mesh, c);
  // For a = (0,0,0), b = (1,0,0), c = (0,1,0) with normals (0,0,-1), the face vector is (0,0,1)
  // and the dot product -3, so the indices become a, c, b. A dot product of zero keeps the
  // caller's order.
  if (fx * nx + fy * ny + fz * nz < 0) {
    uint32_t t = ib;
    ib = ic;
    ic = t;
  }
  mesh->indices.push_back(ia);
  mesh->indices.push_back(ib);
  mesh->indices.push_back(ic);
}

// The split runs along a-c, whose two vertices both triangles share through AddVertex. Each
// triangle gets its winding separately.
void AddQuad(XMesh* mesh, const XVertex& a, const XVertex& b, const XVertex& c, const XVertex& d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

int32_t WriteXFile(const XMesh& mesh, const std::string& meshName, const std::string& path) {
  // Binary mode keeps line ends as "\n" on every platform.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const size_t nv = mesh.vertices.size(), nf = mesh.indices.size() / 3;
  auto faces = [&](const char* indent) {
    // Entries end in "," and the last in ";", so two triangles give "3;0,1,2;," then "3;0,2,3;;".
    std::fprintf(f, "%s%zu;\n", indent, nf);
    for (size_t i = 0; i < nf; ++i)
      std::fprintf(f, "%s3;%u,%u,%u;%s\n", indent, mesh.indices[i * 3], mesh.indices[i * 3 + 1],
                   mesh.indices[i * 3 + 2], i + 1 < nf ? "," : ";");
  };
  std::fprintf(f, "xof 0303txt 0032\n\n");
  std::fprintf(f, "// %s: made by pellix_gen_assets\n\n", meshName.c_str());
  std::fprintf(f, "Mesh %s {\n", meshName.c_str());
  std::fprintf(f, " %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) {
    const XVertex& v = mesh.vertices[i];
    std::fprintf(f, " %.6f;%.6f;%.6f;%s\n", Tidy(v.x), Tidy(v.y), Tidy(v.z), i + 1 < nv ? "," : ";");
  }
  faces(" ");
  std::fprintf(f, "\n MeshNormals {\n  %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) {
    const XVertex& v = mesh.vertices[i];
    std::fprintf(f, "  %.6f;%.6f;%.6f;%s\n", Tidy(v.nx), Tidy(v.ny), Tidy(v.nz), i + 1 < nv ? "," : ";");
  }
  // Normals are stored one per vertex in the same order, so the position indices serve here again.
  faces("  ");
  std::fprintf(f, " }\n\n MeshTextureCoords {\n  %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) {
    const XVertex& v = mesh.vertices[i];
    std::fprintf(f, "  %.6f;%.6f;%s\n", Tidy(v.u), Tidy(v.v), i + 1 < nv ? "," : ";");
  }
  std::fprintf(f, " }\n\n MeshMaterialList {\n  1;\n  %zu;\n", nf);
  // Every face uses material 0, the single one in the list.
  for (size_t i = 0; i < nf; ++i) std::fprintf(f, "  0%s\n", i + 1 < nf ? "," : ";");
  // White diffuse, no specular, no emissive: the engine draws unlit, so the texture shows
  // as painted.
  std::fprintf(f,
               "  Material {\n"
               "   1.000000;1.000000;1.000000;1.000000;;\n"
               "   8.000000;\n"
               "   0.000000;0.000000;0.000000;;\n"
               "   0.000000;0.000000;0.000000;;\n"
               "  }\n"
               " }\n"
               "}\n");
  // Closing flushes buffered output, so a write failing at this point returns 0.
  return std::fclose(f) == 0;
}
