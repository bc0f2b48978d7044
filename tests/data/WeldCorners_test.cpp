// WeldCorners: tolerance relative to the extent, descending order, and every corner kept within
// tolerance of the point it was welded into.
#include "data/WeldCorners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace tarvex {
namespace {

WeldedPoints Weld(const std::vector<double>& c) {
  WeldedPoints w;
  WeldCorners(c.data(), c.size() / 3, w);
  return w;
}

struct WeldCase {
  const char* name;
  std::vector<double> corners;
  size_t points;
};

class WeldTable : public ::testing::TestWithParam<WeldCase> {};

TEST_P(WeldTable, PointCount) {
  const WeldCase& c = GetParam();
  WeldedPoints w = Weld(c.corners);
  EXPECT_EQ(w.PointCount(), c.points);
  ASSERT_EQ(w.CornerPoint.size(), c.corners.size() / 3);
  for (uint32_t p : w.CornerPoint) EXPECT_LT(p, w.PointCount());
}

// The model spans 1 in x (plus a far corner so the extent is exactly 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, WeldTable,
    ::testing::Values(
        WeldCase{"within_tolerance_merge", {0, 0, 0, 1, 5, 5, 0.5, 0, 0, 0.5 + 1.0 / 200000, 0, 0}, 3},
        WeldCase{"beyond_tolerance_stay", {0, 0, 0, 1, 5, 5, 0.5, 0, 0, 0.5 + 1.0 / 50000, 0, 0}, 4},
        // A third corner whose x lies between the two near ones but is far in y: ordering by
        // exact x alone would separate the pair; the tolerant order keeps them together.
        WeldCase{"near_pair_split_by_exact_x", {0, 0, 0, 1, 5, 5, 0.5, 0, 0, 0.5 + 1e-6, 0, 0, 0.5 + 5e-7, 3, 3}, 4},
        // A chain of x values each within tolerance of the next but not of all others.
        WeldCase{"tolerance_chain", {0, 0, 0, 1, 0, 0, 0.5, 0, 0, 0.5 + 6e-6, 0, 0, 0.5 + 12e-6, 0, 0}, 4},
        WeldCase{"all_identical", {2, 2, 2, 2, 2, 2, 2, 2, 2}, 1},
        WeldCase{"flat_in_z", {0, 0, 7, 1, 0, 7, 0, 1, 7, 1, 0, 7}, 3},
        WeldCase{"negative_coordinates", {-1, -1, -1, -2, -2, -2, -1, -1, -1}, 2},
        WeldCase{"signed_zero", {0.0, 0, 0, -0.0, 0, 0, 1, 1, 1}, 2}, WeldCase{"empty", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeldCorners, PointsDescendAndBoundsCoverCorners) {
  WeldedPoints w = Weld({1, 2, 3, 4, 0, 0, 1, 2, 9, -5, 7, 0, 4, 1, 0});
  ASSERT_EQ(w.PointCount(), 5u);
  for (size_t i = 1; i < w.PointCount(); ++i) {
    const double* a = &w.Points[3 * (i - 1)];
    const double* b = &w.Points[3 * i];
    EXPECT_TRUE(a[0] > b[0] || (a[0] == b[0] && (a[1] > b[1] || (a[1] == b[1] && a[2] > b[2])))) << i;
  }
  EXPECT_EQ(w.XMin, -5);
  EXPECT_EQ(w.XMax, 4);
  EXPECT_EQ(w.YMin, 0);
  EXPECT_EQ(w.YMax, 7);
  EXPECT_EQ(w.ZMin, 0);
  EXPECT_EQ(w.ZMax, 9);
  // Corners 0 and 2 differ only in z (3 vs 9): two points.
  EXPECT_NE(w.CornerPoint[0], w.CornerPoint[2]);
}

// Large input (radix path): every corner lies within tolerance of its point, identical corners
// share a point, and no two kept points are within tolerance of each other when the true
// vertices are far apart.
TEST(WeldCorners, LargeMeshWeldsSharedCornersExactly) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  const size_t vertices = 20000;
  std::vector<double> v(3 * vertices);
  for (double& x : v) x = std::round(u(rng) * 1000) / 1000;  // grid of 0.001, far above 2e-5
  std::vector<double> corners;
  std::vector<size_t> source;
  for (size_t k = 0; k < 6 * vertices; ++k) {
    size_t i = rng() % vertices;
    corners.insert(corners.end(), {v[3 * i], v[3 * i + 1], v[3 * i + 2]});
    source.push_back(i);
  }
  WeldedPoints w = Weld(corners);
  double tol[3] = {(w.XMax - w.XMin) / 1e5, (w.YMax - w.YMin) / 1e5, (w.ZMax - w.ZMin) / 1e5};
  std::vector<int64_t> pointOf(vertices, -1);
  for (size_t k = 0; k < source.size(); ++k) {
    uint32_t p = w.CornerPoint[k];
    for (int a = 0; a < 3; ++a) ASSERT_LT(std::fabs(w.Points[3 * p + a] - corners[3 * k + a]), tol[a]);
    if (pointOf[source[k]] < 0) pointOf[source[k]] = p;
    // Distinct grid vertices may coincide; same vertex must always give the same point.
    ASSERT_EQ(pointOf[source[k]], p);
  }
  for (size_t i = 1; i < w.PointCount(); ++i) {
    const double* a = &w.Points[3 * (i - 1)];
    const double* b = &w.Points[3 * i];
    ASSERT_FALSE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) << "duplicate point " << i;
  }
}

// Binary STL corners are welded as floats; the result must be that of the same values as
// doubles, on both the small-sort and the radix paths.
TEST(WeldCorners, FloatInputWeldsLikeDouble) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-3, 3);
  std::uniform_real_distribution<float> jitter(-2e-5f, 2e-5f);
  for (size_t n : {60u, 30000u}) {
    std::vector<float> f;
    for (size_t i = 0; i < n; ++i) {
      float base[3] = {u(rng), u(rng), u(rng)};
      for (int copy = 0; copy < 3; ++copy)
        for (float b : base) f.push_back(copy == 0 ? b : b + jitter(rng));
    }
    f[4] = -0.0f;
    std::vector<double> d(f.begin(), f.end());
    WeldedPoints wf, wd;
    WeldCorners(f.data(), f.size() / 3, wf);
    WeldCorners(d.data(), d.size() / 3, wd);
    EXPECT_LT(wd.PointCount(), 3 * n);  // some jittered copies did weld
    EXPECT_TRUE(std::vector<double>(wf.Points.begin(), wf.Points.end()) ==
                std::vector<double>(wd.Points.begin(), wd.Points.end()))
        << n;
    EXPECT_TRUE(std::vector<uint32_t>(wf.CornerPoint.begin(), wf.CornerPoint.end()) ==
                std::vector<uint32_t>(wd.CornerPoint.begin(), wd.CornerPoint.end()))
        << n;
    EXPECT_EQ(wf.XMin, wd.XMin);
    EXPECT_EQ(wf.ZMax, wd.ZMax);
  }
}

}  // namespace
}  // namespace tarvex
