// Matrix helpers. GLM works with column vectors (p' = M * p); the device's row-vector
// matrices are the transposes, so every result is transposed on the way out.
#include "render/matrices.h"

#include <cmath>
#include <cstring>

#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#define GLM_FORCE_LEFT_HANDED
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace {
// GLM stores column-major: element [c][r]. A row-vector matrix M has M[r][c] = G[c][r]
// where G is the column-vector form; so the device matrix's memory equals GLM's memory.
GfxMatrix FromGlm(const glm::mat4& g) {
  GfxMatrix m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = g[r][c];
  return m;
}

glm::mat4 ToGlm(const GfxMatrix& m) {
  glm::mat4 g;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) g[r][c] = m.m[r][c];
  return g;
}
}  // namespace

GfxMatrix MatrixIdentity() { return FromGlm(glm::mat4(1.0f)); }

GfxMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveLH_ZO(fovY, aspect, zNear, zFar));
}

GfxMatrix MatrixLookAtLH(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                         float upY, float upZ) {
  return FromGlm(
      glm::lookAtLH(glm::vec3(eyeX, eyeY, eyeZ), glm::vec3(atX, atY, atZ), glm::vec3(upX, upY, upZ)));
}

GfxMatrix MatrixTranslation(float x, float y, float z) {
  return FromGlm(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

GfxMatrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
  // Row vectors: p * Rz(roll) * Rx(pitch) * Ry(yaw), each a left-handed rotation as the
  // device defines them (positive angles turn clockwise looking along the axis).
  auto rz = [](float a) {
    GfxMatrix m = MatrixIdentity();
    m.m[0][0] = std::cos(a);
    m.m[0][1] = std::sin(a);
    m.m[1][0] = -std::sin(a);
    m.m[1][1] = std::cos(a);
    return m;
  };
  auto rx = [](float a) {
    GfxMatrix m = MatrixIdentity();
    m.m[1][1] = std::cos(a);
    m.m[1][2] = std::sin(a);
    m.m[2][1] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
  };
  auto ry = [](float a) {
    GfxMatrix m = MatrixIdentity();
    m.m[0][0] = std::cos(a);
    m.m[0][2] = -std::sin(a);
    m.m[2][0] = std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
  };
  return MatrixMultiply(MatrixMultiply(rz(roll), rx(pitch)), ry(yaw));
}

GfxMatrix MatrixMultiply(const GfxMatrix& a, const GfxMatrix& b) {
  GfxMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
      out.m[r][c] = sum;
    }
  return out;
}

bool MatrixInverse(const GfxMatrix& m, GfxMatrix* out) {
  glm::mat4 g = ToGlm(m);
  float det = glm::determinant(g);
  if (det == 0.0f || !std::isfinite(det)) {
    *out = MatrixIdentity();
    return false;
  }
  *out = FromGlm(glm::inverse(g));
  return true;
}

GfxMatrix ProjectionProduct(const GfxMatrix& projection, const GfxMatrix& view, const GfxMatrix& world) {
  return MatrixMultiply(MatrixMultiply(world, view), projection);
}

void Vec3Project(const float point[3], const GfxViewport& vp, const GfxMatrix& projection,
                 const GfxMatrix& view, const GfxMatrix& world, float out[3]) {
  Vec3ProjectByProduct(point, vp, ProjectionProduct(projection, view, world), out);
}
