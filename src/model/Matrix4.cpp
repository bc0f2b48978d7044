// 4x4 column-major matrix helpers (see Matrix4.h).
#include "model/Matrix4.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tarvex {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// Element of row r, column c.
inline double& At(Mat4& m, int r, int c) { return m[4 * c + r]; }
inline double At(const Mat4& m, int r, int c) { return m[4 * c + r]; }

bool Normalize(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0) return false;
  v[0] /= len;
  v[1] /= len;
  v[2] /= len;
  return true;
}

// Rotation by phi radians about the unit axis n.
Mat4 AxisAngle(const double n[3], double phi) {
  double c = std::cos(phi), s = std::sin(phi), t = 1.0 - c;
  Mat4 m = MatIdentity();
  At(m, 0, 0) = n[0] * n[0] * t + c;
  At(m, 1, 1) = n[1] * n[1] * t + c;
  At(m, 2, 2) = n[2] * n[2] * t + c;
  At(m, 0, 1) = n[0] * n[1] * t - n[2] * s;
  At(m, 1, 0) = n[0] * n[1] * t + n[2] * s;
  At(m, 0, 2) = n[0] * n[2] * t + n[1] * s;
  At(m, 2, 0) = n[0] * n[2] * t - n[1] * s;
  At(m, 1, 2) = n[1] * n[2] * t - n[0] * s;
  At(m, 2, 1) = n[1] * n[2] * t + n[0] * s;
  return m;
}

}  // namespace

Mat4 MatIdentity() {
  Mat4 m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

Mat4 MatRotateX(double degrees) {
  double c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
  Mat4 m = MatIdentity();
  m[5] = c;
  m[6] = s;
  m[9] = -s;
  m[10] = c;
  return m;
}

Mat4 MatRotateY(double degrees) {
  double c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
  Mat4 m = MatIdentity();
  m[0] = c;
  m[2] = -s;
  m[8] = s;
  m[10] = c;
  return m;
}

Mat4 MatRotateZ(double degrees) {
  double c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
  Mat4 m = MatIdentity();
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return m;
}

void MatMultiply(Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += At(a, row, k) * At(b, k, c);
      At(r, row, c) = sum;
    }
  a = r;
}

void MatMultiplyTranslate(Mat4& a, double tx, double ty, double tz) {
  // Only the last column changes: a·T adds a's first three columns weighted by t.
  for (int row = 0; row < 4; ++row) At(a, row, 3) += At(a, row, 0) * tx + At(a, row, 1) * ty + At(a, row, 2) * tz;
}

void MatMultiplyAlign(Mat4& a, const double from[3], const double to[3]) {
  double f[3] = {from[0], from[1], from[2]};
  double t[3] = {to[0], to[1], to[2]};
  // Without both directions there is no turn to make; a zero axis would flatten the matrix.
  if (!Normalize(f) || !Normalize(t)) return;
  double n[3] = {f[1] * t[2] - f[2] * t[1], f[2] * t[0] - f[0] * t[2], f[0] * t[1] - f[1] * t[0]};
  double c = f[0] * t[0] + f[1] * t[1] + f[2] * t[2];
  double phi = c > 0.99999999 ? 0.0 : c < -0.99999999 ? std::numbers::pi : std::acos(c);
  if (!Normalize(n) && phi != 0.0) {
    // Opposite directions have no cross product; any axis perpendicular to `from` gives a
    // proper half turn (an axis of zero length would give a mirror image instead).
    int k = std::fabs(f[0]) <= std::fabs(f[1]) ? (std::fabs(f[0]) <= std::fabs(f[2]) ? 0 : 2)
                                               : (std::fabs(f[1]) <= std::fabs(f[2]) ? 1 : 2);
    double e[3] = {0, 0, 0};
    e[k] = 1.0;
    n[0] = f[1] * e[2] - f[2] * e[1];
    n[1] = f[2] * e[0] - f[0] * e[2];
    n[2] = f[0] * e[1] - f[1] * e[0];
    Normalize(n);
  }
  Mat4 q = AxisAngle(n, phi);
  // The turn's sign depends on the axis convention; keep whichever one lands on `to`.
  auto r = MatTransformPoint(q, f[0], f[1], f[2]);
  if (r[0] * t[0] + r[1] * t[1] + r[2] * t[2] < 0.99) q = AxisAngle(n, -phi);
  MatMultiply(a, q);
}

void MatInvert(Mat4& a) {
  double m[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      m[r][c] = At(a, r, c);
      m[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  // Each row's largest entry, so the pivot is chosen by relative size.
  double scale[4];
  for (int r = 0; r < 4; ++r) {
    scale[r] = 0.0;
    for (int c = 0; c < 4; ++c) scale[r] = std::fmax(scale[r], std::fabs(m[r][c]));
    if (!(scale[r] > 0.0)) {
      a = MatIdentity();
      return;
    }
  }
  for (int k = 0; k < 4; ++k) {
    int best = k;
    double bestRatio = -1.0;
    for (int r = k; r < 4; ++r) {
      double ratio = std::fabs(m[r][k]) / scale[r];
      if (ratio > bestRatio) {
        bestRatio = ratio;
        best = r;
      }
    }
    if (best != k) {
      std::swap(m[best], m[k]);
      std::swap(scale[best], scale[k]);
    }
    double pivot = m[k][k];
    if (pivot == 0.0 || !std::isfinite(pivot)) {
      a = MatIdentity();
      return;
    }
    for (int c = 0; c < 8; ++c) m[k][c] /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == k) continue;
      double f = m[r][k];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) m[r][c] -= f * m[k][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) At(a, r, c) = m[r][c + 4];
}

std::array<double, 3> MatTransformPoint(const Mat4& a, double x, double y, double z) {
  return {a[0] * x + a[4] * y + a[8] * z + a[12], a[1] * x + a[5] * y + a[9] * z + a[13],
          a[2] * x + a[6] * y + a[10] * z + a[14]};
}

}  // namespace tarvex
