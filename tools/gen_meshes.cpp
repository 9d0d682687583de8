// The game's meshes: a box (blocks and walls), a taller wall box, a ball, the
// paddle piece, the killer strip, the firework star and the four explosion particles (the
// shaped blocks and the floor under a board are in gen_shape_meshes.cpp).
// The engine draws a mesh part at the centre of its part box, so every mesh is centred
// on the origin; a box of one grid unit spans -0.5..0.5.
#include <cmath>
#include <cstdio>

#include "gen_assets.h"
#include "gen_x_file.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct V3 {
  float x, y, z;
};

V3 Add(V3 a, V3 b) { return V3{a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(V3 a, float k) { return V3{a.x * k, a.y * k, a.z * k}; }
V3 Cross(V3 a, V3 b) { return V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normalize(V3 a) {
  float len = std::sqrt(Dot(a, a));
  return len > 0 ? Scale(a, 1 / len) : a;
}

XVertex MakeVertex(V3 p, V3 n, float u, float v) { return XVertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v}; }

// A ball of radius r from `stacks` rings and `slices` meridians. Texture u runs once
// around (u = 0.5 faces -z, toward the player's camera; the seam is at the back), v from
// the top pole (0) to the bottom pole (1).
XMesh UvSphere(float r, int32_t stacks, int32_t slices) {
  XMesh m;
  auto point = [&](int32_t i, int32_t j) {
    float theta = kPi * i / stacks, phi = 2 * kPi * j / slices;
    V3 n{-std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
    if (i == 0 || i == stacks) n = V3{0, i == 0 ? 1.0f : -1.0f, 0};
    float u = (float)j / slices;
    if (i == 0 || i == stacks) u = (j + 0.5f) / slices;  // the pole under the middle of its slice
    return MakeVertex(Scale(n, r), n, u, (float)i / stacks);
  };
  for (int32_t i = 0; i < stacks; ++i)
    for (int32_t j = 0; j < slices; ++j) {
      if (i == 0) {
        AddTriangle(&m, point(0, j), point(1, j), point(1, j + 1));
      } else if (i == stacks - 1) {
        AddTriangle(&m, point(i, j), point(i + 1, j), point(i, j + 1));
      } else {
        AddQuad(&m, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
      }
    }
  return m;
}

// A smooth ball from an icosahedron whose triangles are split in four `splits` times:
// even tiles, no poles.
XMesh IcoSphere(float r, int32_t splits) {
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<V3> tris;
  const V3 p[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int32_t f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (const auto& tri : f)
    for (int32_t k = 0; k < 3; ++k) tris.push_back(Normalize(p[tri[k]]));
  for (int32_t s = 0; s < splits; ++s) {
    std::vector<V3> next;
    for (size_t i = 0; i < tris.size(); i += 3) {
      V3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
      V3 ab = Normalize(Add(a, b)), bc = Normalize(Add(b, c)), ca = Normalize(Add(c, a));
      const V3 sub[12] = {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca};
      next.insert(next.end(), sub, sub + 12);
    }
    tris.swap(next);
  }
  XMesh m;
  for (size_t i = 0; i < tris.size(); i += 3) {
    XVertex v[3];
    for (int32_t k = 0; k < 3; ++k) {
      V3 n = tris[i + k];
      float u = 0.5f + std::atan2(n.x, -n.z) / (2 * kPi);
      v[k] = MakeVertex(Scale(n, r), n, u, std::acos(std::fmax(-1.0f, std::fmin(1.0f, n.y))) / kPi);
    }
    // A triangle across the back seam would stretch over the whole texture: its corners
    // on the near side of u = 0 move to u = 1 (a sliver of squeezed texture on a tiny
    // particle, and every u stays within 0..1 for any texture addressing).
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t l = 0; l < 3; ++l)
        if (v[k].u - v[l].u > 0.5f) v[l].u = 1;
    AddTriangle(&m, v[0], v[1], v[2]);
  }
  return m;
}

// A double pyramid: apexes at +-h on y, a square of half diagonal w around the middle.
// Each face shows the texture as a triangle.
XMesh Diamond(float w, float h) {
  XMesh m;
  const V3 ring[4] = {{w, 0, 0}, {0, 0, w}, {-w, 0, 0}, {0, 0, -w}};
  for (float sy : {1.0f, -1.0f}) {
    V3 apex{0, sy * h, 0};
    for (int32_t i = 0; i < 4; ++i) {
      V3 a = ring[i], b = ring[(i + 1) % 4];
      V3 n = Normalize(Cross(Add(a, Scale(apex, -1)), Add(b, Scale(apex, -1))));
      if (Dot(n, Add(Add(a, b), apex)) < 0) n = Scale(n, -1);
      AddTriangle(&m, MakeVertex(apex, n, 0.5f, 0), MakeVertex(a, n, 0, 1), MakeVertex(b, n, 1, 1));
    }
  }
  return m;
}

// A regular tetrahedron whose corners lie r from its centre (edges of 1.63 r).
XMesh Tetrahedron(float r) {
  XMesh m;
  const float k = r / std::sqrt(3.0f);
  const V3 p[4] = {{k, k, k}, {-k, -k, k}, {-k, k, -k}, {k, -k, -k}};
  const int32_t f[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  for (const auto& tri : f) {
    V3 a = p[tri[0]], b = p[tri[1]], c = p[tri[2]];
    V3 n = Normalize(Add(Add(a, b), c));  // outward: the centre is the origin
    AddTriangle(&m, MakeVertex(a, n, 0.5f, 0), MakeVertex(b, n, 0, 1), MakeVertex(c, n, 1, 1));
  }
  return m;
}

// A plain box with each side showing the whole texture (planar, as seen from outside).
// Blocks and walls are such boxes: their textures paint the bevelled rim, which a
// perspective view of a thousand of them cannot tell from cut edges, and twelve triangles
// a piece keep a full board cheap to draw.
void PlainBox(XMesh* m, V3 centre, float hx, float hy, float hz) {
  const V3 axes[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                         {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
  auto half = [&](V3 axis) {
    return std::fabs(axis.x) * hx + std::fabs(axis.y) * hy + std::fabs(axis.z) * hz;
  };
  for (const auto& pair : axes) {
    V3 a = pair[0], u = pair[1], r = Cross(u, Scale(a, -1));
    float ha = half(a), hr = half(r), hu = half(u);
    auto at = [&](float sr, float su) {
      V3 p = Add(centre, Add(Add(Scale(r, sr * hr), Scale(u, su * hu)), Scale(a, ha)));
      return MakeVertex(p, a, (sr + 1) / 2, (1 - su) / 2);
    };
    AddQuad(m, at(-1, 1), at(1, 1), at(1, -1), at(-1, -1));
  }
}

// The killer: a thin plate with a three by three field of spikes, 1 x 0.2 x 1. The
// spikes take the texture as seen from above, so its stripes run on over them.
XMesh KillerStrip() {
  XMesh m;
  const float bottom = -0.1f, plateTop = -0.04f, tip = 0.1f, half = 0.14f;
  PlainBox(&m, V3{0, (bottom + plateTop) / 2, 0}, 0.5f, (plateTop - bottom) / 2, 0.5f);
  for (int32_t i = -1; i <= 1; ++i)
    for (int32_t j = -1; j <= 1; ++j) {
      float cx = i / 3.0f, cz = j / 3.0f;
      V3 apex{cx, tip, cz};
      const V3 base[4] = {{cx - half, plateTop, cz - half},
                          {cx + half, plateTop, cz - half},
                          {cx + half, plateTop, cz + half},
                          {cx - half, plateTop, cz + half}};
      for (int32_t k = 0; k < 4; ++k) {
        V3 a = base[k], b = base[(k + 1) % 4];
        V3 n = Normalize(Cross(Add(a, Scale(apex, -1)), Add(b, Scale(apex, -1))));
        V3 mid = Add(Scale(Add(a, b), 0.5f), V3{-cx, -plateTop, -cz});
        if (Dot(n, mid) < 0) n = Scale(n, -1);
        auto tex = [&](V3 p) { return MakeVertex(p, n, p.x + 0.5f, 0.5f - p.z); };
        AddTriangle(&m, tex(apex), tex(a), tex(b));
      }
    }
  return m;
}

// The firework: a five-pointed star standing in the x-y plane, raised to a point at the
// front and the back.
XMesh Star(float outer, float inner, float depth) {
  XMesh m;
  V3 rim[10];
  for (int32_t i = 0; i < 10; ++i) {
    float a = kPi * i / 5;
    float r = (i % 2) ? inner : outer;
    rim[i] = V3{std::sin(a) * r, std::cos(a) * r, 0};
  }
  for (float sz : {-1.0f, 1.0f}) {
    V3 apex{0, 0, sz * depth};
    for (int32_t i = 0; i < 10; ++i) {
      V3 a = rim[i], b = rim[(i + 1) % 10];
      V3 n = Normalize(Cross(Add(a, Scale(apex, -1)), Add(b, Scale(apex, -1))));
      if (Dot(n, Add(Add(a, b), apex)) < 0) n = Scale(n, -1);
      auto tex = [&](V3 p) { return MakeVertex(p, n, 0.5f + p.x / (2 * outer), 0.5f - p.y / (2 * outer)); };
      AddTriangle(&m, tex(apex), tex(a), tex(b));
    }
  }
  return m;
}

// The paddle piece: a bar of rounded cross-section extruded along x from -0.5 to 0.5,
// so that pieces side by side make one long paddle. Texture u runs along the bar, v
// once around the cross-section (see PaddleProfile).
XMesh PaddlePiece() {
  XMesh m;
  const int32_t steps = 28;
  for (int32_t i = 0; i < steps; ++i) {
    float v0 = (float)i / steps, v1 = (float)(i + 1) / steps;
    float y0, z0, ny0, nz0, y1, z1, ny1, nz1;
    PaddleProfile(v0, &y0, &z0, &ny0, &nz0);
    PaddleProfile(v1, &y1, &z1, &ny1, &nz1);
    V3 n0{0, ny0, nz0}, n1{0, ny1, nz1};
    AddQuad(&m, MakeVertex(V3{-0.5f, y0, z0}, n0, 0, v0), MakeVertex(V3{0.5f, y0, z0}, n0, 1, v0),
            MakeVertex(V3{0.5f, y1, z1}, n1, 1, v1), MakeVertex(V3{-0.5f, y1, z1}, n1, 0, v1));
    // The two end caps, each a fan; a cap takes the colours of the rim next to it.
    for (float sx : {-1.0f, 1.0f}) {
      V3 n{sx, 0, 0};
      float u = sx < 0 ? 0.02f : 0.98f;
      AddTriangle(&m, MakeVertex(V3{sx * 0.5f, 0, 0}, n, u, (v0 + v1) / 2),
                  MakeVertex(V3{sx * 0.5f, y0, z0}, n, u, v0), MakeVertex(V3{sx * 0.5f, y1, z1}, n, u, v1));
    }
  }
  return m;
}

int32_t SaveMesh(const XMesh& mesh, const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name + ".x";
  if (!WriteXFile(mesh, name, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s %zu vertices %zu triangles\n", path.c_str(), mesh.vertices.size(), mesh.indices.size() / 3);
  return 0;
}

}  // namespace

void PaddleProfile(float v, float* y, float* z, float* ny, float* nz) {
  // A rounded rectangle 0.6 deep (z) and 0.5 high (y) with corners of radius 0.2, walked
  // from the middle of the bottom toward the front (-z), over the top and back.
  const float hy = 0.25f, hz = 0.3f, r = 0.2f;
  const float flatY = 2 * (hy - r), flatZ = 2 * (hz - r), arc = kPi * r / 2;
  const float lengths[9] = {flatZ / 2, arc, flatY, arc, flatZ, arc, flatY, arc, flatZ / 2};
  float total = 0;
  for (float l : lengths) total += l;
  float s = v - std::floor(v);
  s *= total;
  int32_t k = 0;
  while (k < 8 && s > lengths[k]) {
    s -= lengths[k];
    ++k;
  }
  float f = lengths[k] > 0 ? s / lengths[k] : 0;
  float a = f * kPi / 2;
  float cy = hy - r, cz = hz - r;
  float py = 0, pz = 0, qy = 0, qz = 0;
  switch (k) {
    case 0:
      py = -hy;
      pz = -f * cz;
      qy = -1;
      break;
    case 1:
      qy = -std::cos(a);
      qz = -std::sin(a);
      py = -cy + r * qy;
      pz = -cz + r * qz;
      break;
    case 2:
      pz = -hz;
      py = -cy + f * flatY;
      qz = -1;
      break;
    case 3:
      qy = std::sin(a);
      qz = -std::cos(a);
      py = cy + r * qy;
      pz = -cz + r * qz;
      break;
    case 4:
      py = hy;
      pz = -cz + f * flatZ;
      qy = 1;
      break;
    case 5:
      qy = std::cos(a);
      qz = std::sin(a);
      py = cy + r * qy;
      pz = cz + r * qz;
      break;
    case 6:
      pz = hz;
      py = cy - f * flatY;
      qz = 1;
      break;
    case 7:
      qy = -std::sin(a);
      qz = std::cos(a);
      py = -cy + r * qy;
      pz = cz + r * qz;
      break;
    default:
      py = -hy;
      pz = cz - f * cz;
      qy = -1;
      break;
  }
  *y = py;
  *z = pz;
  *ny = qy;
  *nz = qz;
}

int32_t WriteMeshes(const std::string& objectsDir) {
  int32_t failures = 0;
  XMesh box, wallbox;
  PlainBox(&box, V3{0, 0, 0}, 0.5f, 0.5f, 0.5f);
  PlainBox(&wallbox, V3{0, 0, 0}, 0.5f, 0.6f, 0.5f);
  failures += SaveMesh(box, objectsDir, "box");
  failures += SaveMesh(wallbox, objectsDir, "wallbox");
  failures += SaveMesh(UvSphere(0.5f, 12, 24), objectsDir, "sphere");
  failures += SaveMesh(PaddlePiece(), objectsDir, "paddle");
  failures += SaveMesh(KillerStrip(), objectsDir, "killer");
  failures += SaveMesh(Star(0.32f, 0.14f, 0.1f), objectsDir, "firework");
  failures += SaveMesh(Diamond(0.22f, 0.3f), objectsDir, "part");
  failures += SaveMesh(Tetrahedron(0.2f), objectsDir, "spart");
  failures += SaveMesh(Tetrahedron(0.1f), objectsDir, "espart");
  failures += SaveMesh(IcoSphere(0.25f, 1), objectsDir, "hqpart");
  return failures;
}
