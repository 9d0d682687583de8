// The shaped blocks and the finely divided floor. Blocks of three shapes besides the plain
// box stand on a board: a box with its top edges cut at 45 degrees (bevelbox), a
// hexagonal block whose sides lean in toward its top (hexblock) and an octagonal block
// with a cut ring round its top (octblock). Each stands in one grid cell, -0.5..0.5, and
// has no bottom, which stands on the floor and is never seen. Under the light the cut
// faces each take a brightness of their own, so the shapes read at a glance.
//
// Texture coordinates: tops are mapped as seen from above (u = x + 0.5, v = 0.5 - z), so
// a top face shows the middle of the block's texture and its cut edges the painted rim
// around it; sides show the texture's width along them and its height up them.
#include <cmath>
#include <cstdio>
#include <vector>

#include "gen_assets.h"
#include "gen_x_file.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct P3 {
  float x, y, z;
};

P3 Sub(P3 a, P3 b) { return P3{a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Cross(P3 a, P3 b) { return P3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 Unit(P3 a) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 0 ? P3{a.x / l, a.y / l, a.z / l} : a;
}

XVertex At(P3 p, P3 n, float u, float v) { return XVertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v}; }
XVertex Top(P3 p, P3 n) { return At(p, n, p.x + 0.5f, 0.5f - p.z); }

// The outward normal of a planar polygon a, b, c, ... (any winding; outward away from
// the block's axis).
P3 FaceNormal(P3 a, P3 b, P3 c) {
  P3 n = Unit(Cross(Sub(b, a), Sub(c, a)));
  const P3 mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
  if (n.x * mid.x + n.z * mid.z + n.y * (mid.y + 0.5f) < 0) n = P3{-n.x, -n.y, -n.z};
  return n;
}

// A ring of `sides` corners of radius r at height y, the first corner at angle `start`.
std::vector<P3> Ring(int32_t sides, float r, float y, float start) {
  std::vector<P3> ring;
  for (int32_t i = 0; i < sides; ++i) {
    const float a = start + 2 * kPi * i / sides;
    ring.push_back(P3{r * std::cos(a), y, r * std::sin(a)});
  }
  return ring;
}

// The band between two rings of equal count: one quad per side, each showing the texture
// (u along the side, v from the upper ring at vTop to the lower at vBottom). Quads of a
// band whose rings lie at one height (a flat top) go by the top mapping instead.
void Band(XMesh* m, const std::vector<P3>& upper, const std::vector<P3>& lower, float vTop, float vBottom) {
  const size_t n = upper.size();
  for (size_t i = 0; i < n; ++i) {
    const P3 a = upper[i], b = upper[(i + 1) % n], c = lower[(i + 1) % n], d = lower[i];
    const P3 normal = FaceNormal(a, b, c);
    AddQuad(m, At(a, normal, 0, vTop), At(b, normal, 1, vTop), At(c, normal, 1, vBottom),
            At(d, normal, 0, vBottom));
  }
}

// A flat top from a ring: a fan about its middle.
void Cap(XMesh* m, const std::vector<P3>& ring) {
  const P3 up{0, 1, 0};
  const P3 middle{0, ring[0].y, 0};
  for (size_t i = 0; i < ring.size(); ++i)
    AddTriangle(m, Top(middle, up), Top(ring[i], up), Top(ring[(i + 1) % ring.size()], up));
}

// A box whose four top edges are cut at 45 degrees, `cut` deep.
XMesh BevelBox(float cut) {
  XMesh m;
  const float h = 0.5f, in = h - cut;
  // The top, the four cut edges with the triangles at the corners, the four sides.
  const std::vector<P3> top = {{-in, h, -in}, {-in, h, in}, {in, h, in}, {in, h, -in}};
  Cap(&m, top);
  const P3 corners[4] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
  for (int32_t i = 0; i < 4; ++i) {
    const P3 c0 = corners[i], c1 = corners[(i + 1) % 4];
    // The cut edge between corners i and i + 1 runs from the top's edge down to the side.
    const P3 t0{c0.x * in, h, c0.z * in}, t1{c1.x * in, h, c1.z * in};
    const P3 side{(c0.x + c1.x) / 2, 0, (c0.z + c1.z) / 2};  // the side's outward axis
    const P3 s0{t0.x + side.x * cut, in, t0.z + side.z * cut},
        s1{t1.x + side.x * cut, in, t1.z + side.z * cut};
    const P3 n = Unit(P3{side.x, 1, side.z});
    AddQuad(&m, Top(t0, n), Top(t1, n), Top(s1, n), Top(s0, n));
    // The corner at c1, between the top's corner, the ends of the two cut edges and the
    // box's corner under them.
    const P3 next{(c1.x + corners[(i + 2) % 4].x) / 2, 0, (c1.z + corners[(i + 2) % 4].z) / 2};
    const P3 q{t1.x + next.x * cut, in, t1.z + next.z * cut};
    const P3 corner{c1.x * h, in, c1.z * h};
    const P3 cn = Unit(P3{c1.x, 1.4142f, c1.z});
    AddTriangle(&m, Top(t1, cn), Top(s1, cn), Top(corner, cn));
    AddTriangle(&m, Top(t1, cn), Top(corner, cn), Top(q, cn));
    // The whole side under the cut edge, from corner to corner.
    const P3 a{c0.x * h, in, c0.z * h}, b{c1.x * h, in, c1.z * h};
    const P3 sn = Unit(side);
    AddQuad(&m, At(a, sn, 0, cut), At(b, sn, 1, cut), At(P3{b.x, -h, b.z}, sn, 1, 1),
            At(P3{a.x, -h, a.z}, sn, 0, 1));
  }
  return m;
}

// A prism of `sides` sides whose top ring is `topShare` of its bottom ring; with a cut
// ring round the top when `cut` is above 0.
XMesh LeaningPrism(int32_t sides, float radius, float topShare, float cut) {
  XMesh m;
  const float h = 0.5f, start = kPi / sides;
  const float shoulder = cut > 0 ? h - cut : h;
  const std::vector<P3> bottom = Ring(sides, radius, -h, start);
  const std::vector<P3> upper = Ring(sides, radius * topShare, shoulder, start);
  Band(&m, upper, bottom, cut > 0 ? cut : 0.0f, 1.0f);
  if (cut > 0) {
    const std::vector<P3> top = Ring(sides, radius * topShare - cut, h, start);
    // The cut ring, mapped from above like the top so the rim of the texture lies on it.
    for (size_t i = 0; i < top.size(); ++i) {
      const P3 a = top[i], b = top[(i + 1) % top.size()], c = upper[(i + 1) % top.size()], d = upper[i];
      const P3 n = FaceNormal(a, b, c);
      AddQuad(&m, Top(a, n), Top(b, n), Top(c, n), Top(d, n));
    }
    Cap(&m, top);
  } else {
    Cap(&m, upper);
  }
  return m;
}

// The floor under a board as in the plain floor mesh (the 50 x 50 grid, a hair below the
// pieces, the texture once per cell), divided into squares of `cells` cells so that a
// light that changes over the board (a lamp) is followed across it.
XMesh DividedFloor(int32_t cells) {
  XMesh m;
  const float lo = -0.5f, y = -0.02f;
  const P3 up{0, 1, 0};
  const int32_t steps = 50 / cells;
  auto at = [&](int32_t i, int32_t j) {
    const float x = lo + (float)(i * cells), z = lo + (float)(j * cells);
    return At(P3{x, y, z}, up, (float)(i * cells), 50.0f - (float)(j * cells));
  };
  for (int32_t j = 0; j < steps; ++j)
    for (int32_t i = 0; i < steps; ++i) AddQuad(&m, at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), at(i, j));
  return m;
}

int32_t Save(const XMesh& mesh, const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name + ".x";
  if (!WriteXFile(mesh, name, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s %zu vertices %zu triangles\n", path.c_str(), mesh.vertices.size(), mesh.indices.size() / 3);
  return 0;
}
}  // namespace

int32_t WriteShapeMeshes(const std::string& objectsDir) {
  int32_t failures = 0;
  failures += Save(BevelBox(0.14f), objectsDir, "bevelbox");
  failures += Save(LeaningPrism(6, 0.56f, 0.86f, 0.0f), objectsDir, "hexblock");
  failures += Save(LeaningPrism(8, 0.53f, 1.0f, 0.12f), objectsDir, "octblock");
  failures += Save(DividedFloor(2), objectsDir, "floor");
  return failures;
}
