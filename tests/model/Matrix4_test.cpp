// 4x4 helpers: multiplication order, inversion (including singular input) and the rotation
// that carries one direction onto another.
#include "model/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvex {
namespace {

// A tolerance of 0 demands exact equality; the singular and zero-direction tests use it.
void ExpectMatNear(const Mat4& a, const Mat4& b, double tol, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << what << " element " << i;
}

// Column-major from rows, so the tables read like matrices on paper.
Mat4 FromRows(std::initializer_list<double> rows) {
  Mat4 m{};
  int i = 0;
  for (double v : rows) {
    // Value i is row i/4, column i%4, stored column-major at 4·column + row. For example, i = 1
    // (row 0, column 1) goes to m[4], and i = 4 (row 1, column 0) goes to m[1].
    m[4 * (i % 4) + i / 4] = v;
    ++i;
  }
  return m;
}

TEST(MatrixTest, MultiplyAppliesTheRightOperandFirst) {
  // T(1,0,0)·Rz(90): the point (1,0,0) is turned to (0,1,0) first, then shifted to (1,1,0).
  Mat4 a = MatIdentity();
  MatMultiplyTranslate(a, 1, 0, 0);
  // MatMultiply post-multiplies, so a becomes T·Rz and a point meets Rz before the shift.
  MatMultiply(a, MatRotateZ(90));
  auto p = MatTransformPoint(a, 1, 0, 0);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_NEAR(p[2], 0, 1e-12);

  // Rz(90)·T(1,0,0): the origin is shifted to (1,0,0) and then turned to (0,1,0).
  Mat4 b = MatRotateZ(90);
  // Here the translation is multiplied onto the rotation's right, giving Rz·T.
  MatMultiplyTranslate(b, 1, 0, 0);
  p = MatTransformPoint(b, 0, 0, 0);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_NEAR(p[2], 0, 1e-12);
}

// Each case turns one positive axis 90 degrees onto the next in the right-handed cycle X, Y, Z.
TEST(MatrixTest, RotationsTurnTheAxesAsDocumented) {
  struct Case {
    const char* name;
    Mat4 m;
    double x, y, z;     // input point
    double ex, ey, ez;  // expected image
  } cases[] = {
      {"Rx: +Y toward +Z", MatRotateX(90), 0, 1, 0, 0, 0, 1},
      {"Ry: +Z toward +X", MatRotateY(90), 0, 0, 1, 1, 0, 0},
      {"Rz: +X toward +Y", MatRotateZ(90), 1, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    auto p = MatTransformPoint(c.m, c.x, c.y, c.z);
    EXPECT_NEAR(p[0], c.ex, 1e-12) << c.name;
    EXPECT_NEAR(p[1], c.ey, 1e-12) << c.name;
    EXPECT_NEAR(p[2], c.ez, 1e-12) << c.name;
  }
}

TEST(MatrixTest, InverseTimesMatrixIsIdentity) {
  Mat4 model = MatRotateX(315);
  MatMultiply(model, MatRotateZ(315));
  Mat4 placed = MatIdentity();
  // A uniform scale of 3.5 with a translation in elements 12 and 13, the column-major translation
  // column, is then multiplied by the rotation.
  placed[0] = placed[5] = placed[10] = 3.5;
  placed[12] = 0.25;
  placed[13] = -1.5;
  MatMultiply(placed, model);
  struct Case {
    const char* name;
    Mat4 m;
  } cases[] = {
      {"placement times rotation", placed},
      {"general", FromRows({2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, 1, 0.5, 0, 0, 2})},
      {"zero diagonal needs row swaps", FromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
      {"rows of very different size", FromRows({1e-8, 1, 0, 0, 1, 1e6, 0, 0, 0, 0, 1e-6, 0, 0, 0, 1, 1})},
  };
  for (const Case& c : cases) {
    Mat4 inv = c.m;
    // MatInvert works in place, so a copy is inverted and the original kept for the products.
    MatInvert(inv);
    Mat4 prod = inv;
    // Both products are checked, since a correct inverse works from either side.
    MatMultiply(prod, c.m);
    ExpectMatNear(prod, MatIdentity(), 1e-9, std::string(c.name) + " (inverse·m)");
    prod = c.m;
    MatMultiply(prod, inv);
    ExpectMatNear(prod, MatIdentity(), 1e-9, std::string(c.name) + " (m·inverse)");
  }
}

TEST(MatrixTest, SingularMatrixInvertsToIdentity) {
  struct Case {
    const char* name;
    Mat4 m;
  } cases[] = {
      {"all zero", Mat4{}},
      {"one zero row", FromRows({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1})},
      {"two equal rows", FromRows({1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0})},
      {"flattened by a zero scale", FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
  };
  for (const Case& c : cases) {
    Mat4 m = c.m;
    MatInvert(m);
    // A singular input is replaced by the identity exactly, so a tolerance of 0 is used.
    ExpectMatNear(m, MatIdentity(), 0, c.name);
  }
}

TEST(MatrixTest, AlignCarriesFromOntoToWithAProperRotation) {
  struct Case {
    const char* name;
    double from[3], to[3];
  } cases[] = {
      {"Z onto X", {0, 0, 1}, {1, 0, 0}},
      {"unnormalised", {0, 0, 5}, {1, 1, 1}},
      {"same direction", {0, 2, 0}, {0, 1, 0}},
      {"opposite Z", {0, 0, 1}, {0, 0, -1}},
      {"opposite oblique", {1, 2, 3}, {-2, -4, -6}},
      {"nearly opposite", {0, 0, 1}, {1e-9, 0, -1}},
      {"general", {0.3, -0.7, 0.2}, {-0.5, 0.1, 0.9}},
  };
  for (const Case& c : cases) {
    Mat4 q = MatIdentity();
    MatMultiplyAlign(q, c.from, c.to);
    auto p = MatTransformPoint(q, c.from[0], c.from[1], c.from[2]);
    // The inputs need not be unit length; the rotation keeps length, so the image over |from| must
    // equal to over |to|.
    double lf = std::hypot(c.from[0], c.from[1], c.from[2]);
    double lt = std::hypot(c.to[0], c.to[1], c.to[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i] / lf, c.to[i] / lt, 1e-7) << c.name << " axis " << i;
    // A rotation: orthonormal columns and determinant +1 (a mirror image would be -1).
    double det =
        q[0] * (q[5] * q[10] - q[9] * q[6]) - q[4] * (q[1] * q[10] - q[9] * q[2]) + q[8] * (q[1] * q[6] - q[5] * q[2]);
    EXPECT_NEAR(det, 1.0, 1e-9) << c.name;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Column i occupies q[4i] to q[4i+2]; the dot of columns i and j must be 1 on the diagonal
        // and 0 off it.
        double dot = q[4 * i] * q[4 * j] + q[4 * i + 1] * q[4 * j + 1] + q[4 * i + 2] * q[4 * j + 2];
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-9) << c.name;
      }
  }
}

TEST(MatrixTest, AlignMultipliesOnTheRightAndIgnoresZeroDirections) {
  // A·Q: Q turns Z onto X first, then A = T(0,0,7) shifts.
  Mat4 a = MatIdentity();
  MatMultiplyTranslate(a, 0, 0, 7);
  const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
  // a becomes T·Q: (0,0,1) is turned to (1,0,0) and then shifted to (1,0,7).
  MatMultiplyAlign(a, z, x);
  auto p = MatTransformPoint(a, 0, 0, 1);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 0, 1e-12);
  EXPECT_NEAR(p[2], 7, 1e-12);

  Mat4 before = a;
  // A zero vector on either side must leave the matrix exactly as it was.
  MatMultiplyAlign(a, zero, x);
  ExpectMatNear(a, before, 0, "zero from");
  MatMultiplyAlign(a, x, zero);
  ExpectMatNear(a, before, 0, "zero to");
}

}  // namespace
}  // namespace tarvex
