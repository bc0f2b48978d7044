// 4x4 matrix helpers for the camera and the drawers: 16 doubles, column-major (element
// 4*column+row, the layout glMultMatrixd takes). Every operation multiplies on the right, so the
// matrix given last is applied to a vector first.
#pragma once

#include <array>

namespace tarvex {

using Mat4 = std::array<double, 16>;

Mat4 MatIdentity();
// Rotations by an angle in degrees about +X (+Y moves toward +Z), +Y and +Z.
Mat4 MatRotateX(double degrees);
Mat4 MatRotateY(double degrees);
Mat4 MatRotateZ(double degrees);

// a <- a·b.
void MatMultiply(Mat4& a, const Mat4& b);
// a <- a·T, T the translation by (tx, ty, tz).
void MatMultiplyTranslate(Mat4& a, double tx, double ty, double tz);
// a <- a·Q, Q the rotation that carries direction `from` onto direction `to`. A zero-length
// direction leaves a unchanged; opposite directions turn by 180 degrees about an axis
// perpendicular to `from`.
void MatMultiplyAlign(Mat4& a, const double from[3], const double to[3]);
// a <- a⁻¹ (Gauss–Jordan, scaled partial pivoting). A singular matrix yields the identity.
void MatInvert(Mat4& a);

// a·p for the affine point p (w = 1), returning x, y, z.
std::array<double, 3> MatTransformPoint(const Mat4& a, double x, double y, double z);

}  // namespace tarvex
