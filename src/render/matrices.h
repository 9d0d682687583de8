// Left-handed matrix helpers in the row-vector convention of the device (p' = p * M),
// built on GLM: perspective, look-at, translation, yaw-pitch-roll rotation, product,
// inverse, and projecting a point onto a viewport.
#pragma once
#include <cstring>

#include "platform/gfx.h"

GfxMatrix MatrixIdentity();
// Vertical field of view in radians, aspect = width / height, depth 0..1 between the planes.
GfxMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
GfxMatrix MatrixLookAtLH(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                         float upY, float upZ);
GfxMatrix MatrixTranslation(float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y.
GfxMatrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
GfxMatrix MatrixMultiply(const GfxMatrix& a, const GfxMatrix& b);  // a then b
// The world matrix of a placed mesh: the rotation, then the translation. The same as
// MatrixMultiply(MatrixRotationYawPitchRoll(...), MatrixTranslation(...)) to the bit; an
// unturned mesh at a finite place skips the rotation, which is then exactly the identity.
inline GfxMatrix MatrixRotationThenTranslation(float yaw, float pitch, float roll, float x, float y, float z);
// The inverse; false (and identity) when the matrix has none.
bool MatrixInverse(const GfxMatrix& m, GfxMatrix* out);
// A world point transformed by world * view * projection and mapped onto the viewport:
// x and y in viewport pixels from its top-left, z in its depth range.
void Vec3Project(const float point[3], const GfxViewport& viewport, const GfxMatrix& projection,
                 const GfxMatrix& view, const GfxMatrix& world, float out[3]);
// The same with world * view * projection already multiplied (as Vec3Project does it), for
// projecting many points under one set of transforms.
GfxMatrix ProjectionProduct(const GfxMatrix& projection, const GfxMatrix& view, const GfxMatrix& world);
inline void Vec3ProjectByProduct(const float point[3], const GfxViewport& viewport, const GfxMatrix& product,
                                 float out[3]);
// A point transformed by a matrix, with the division by w.
inline void Vec3TransformCoord(const float point[3], const GfxMatrix& m, float out[3]);

// Defined here so that a pass projecting many points has them inlined.
inline void Vec3TransformCoord(const float p[3], const GfxMatrix& m, float out[3]) {
  float v[4];
  for (int c = 0; c < 4; ++c) v[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
  float w = v[3] != 0.0f ? v[3] : 1.0f;
  out[0] = v[0] / w;
  out[1] = v[1] / w;
  out[2] = v[2] / w;
}

inline void Vec3ProjectByProduct(const float point[3], const GfxViewport& vp, const GfxMatrix& all,
                                 float out[3]) {
  float ndc[3];
  Vec3TransformCoord(point, all, ndc);
  out[0] = vp.x + (1.0f + ndc[0]) * vp.width / 2.0f;
  out[1] = vp.y + (1.0f - ndc[1]) * vp.height / 2.0f;
  out[2] = vp.minZ + ndc[2] * (vp.maxZ - vp.minZ);
}

// Defined here so that the drawing of every mesh has it inlined.
inline GfxMatrix MatrixRotationThenTranslation(float yaw, float pitch, float roll, float x, float y,
                                               float z) {
  // With all three angles zero (of either sign) every cosine is 1 and every sine a zero,
  // so the rotation is the identity, and for finite values the product only adds zeroes
  // to the translation: the translation itself, with a negative zero made positive as
  // adding a positive zero does. Most meshes of a board are not turned. (v - v is 0 for
  // every finite v and no number otherwise.)
  //
  // The last row is worked out in one vector register and stored whole: the device copies
  // the matrix at once, and a copy that reads what several narrower stores have just
  // written waits for them.
  const bool unturned = (yaw == 0.0f) & (pitch == 0.0f) & (roll == 0.0f);
  if (unturned && (x - x) + (y - y) + (z - z) == 0.0f) {
    using Row = float __attribute__((vector_size(16)));
    GfxMatrix m{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {}}};
    const Row last = Row{x, y, z, 1.0f} + Row{0.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(m.m[3], &last, sizeof(last));
    return m;
  }
  return MatrixMultiply(MatrixRotationYawPitchRoll(yaw, pitch, roll), MatrixTranslation(x, y, z));
}
