// Left-handed matrix helpers in the row-vector convention of the device (p' = p * M),
// built on GLM: perspective, look-at, translation, yaw-pitch-roll rotation, product,
// inverse, and projecting a point onto a viewport.
#pragma once
#include "platform/gfx.h"

GfxMatrix MatrixIdentity();
// Vertical field of view in radians, aspect = width / height, depth 0..1 between the planes.
GfxMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
GfxMatrix MatrixLookAtLH(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                         float upX, float upY, float upZ);
GfxMatrix MatrixTranslation(float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y.
GfxMatrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
GfxMatrix MatrixMultiply(const GfxMatrix& a, const GfxMatrix& b);  // a then b
// The world matrix of a placed mesh: the rotation, then the translation. The same as
// MatrixMultiply(MatrixRotationYawPitchRoll(...), MatrixTranslation(...)) to the bit; an
// unturned mesh at a finite place skips the rotation, which is then exactly the identity.
GfxMatrix MatrixRotationThenTranslation(float yaw, float pitch, float roll, float x, float y, float z);
// The inverse; false (and identity) when the matrix has none.
bool MatrixInverse(const GfxMatrix& m, GfxMatrix* out);
// A world point transformed by world * view * projection and mapped onto the viewport:
// x and y in viewport pixels from its top-left, z in its depth range.
void Vec3Project(const float point[3], const GfxViewport& viewport, const GfxMatrix& projection,
                 const GfxMatrix& view, const GfxMatrix& world, float out[3]);
// A point transformed by a matrix, with the division by w.
void Vec3TransformCoord(const float point[3], const GfxMatrix& m, float out[3]);
