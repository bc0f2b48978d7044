// FillPolygon: a table of named rings (convex, non-convex, tilted, wound either way, with corners
// on a line or repeated) checked for geometric facts: n − 2 triangles of the ring's own corners,
// areas adding up to the ring's area, no triangle turned against the ring, every triangle inside
// the ring; rings that cannot be cut into ears still give n − 2 triangles.
#include "data/PolygonFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using Ring = std::vector<std::array<double, 3>>;

// A plane ring (u, v) placed in space by two axes: p = o + u·a + v·b.
Ring Place(const std::vector<std::array<double, 2>>& uv, const std::array<double, 3>& a = {1, 0, 0},
           const std::array<double, 3>& b = {0, 1, 0}, const std::array<double, 3>& o = {0, 0, 0}) {
  Ring r;
  for (const auto& p : uv)
    r.push_back({o[0] + p[0] * a[0] + p[1] * b[0], o[1] + p[0] * a[1] + p[1] * b[1], o[2] + p[0] * a[2] + p[1] * b[2]});
  return r;
}

// Area of a plane ring by the shoelace formula, times the area scale of the axes.
double ShoelaceArea(const std::vector<std::array<double, 2>>& uv) {
  double s = 0;
  for (size_t i = 0; i < uv.size(); ++i) {
    const auto& p = uv[i];
    const auto& q = uv[(i + 1) % uv.size()];
    s += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(s) / 2;
}

// Whether (u, v) lies inside the ring or on its edges (even-odd rule, edges counted in).
bool InsideOrOn(const std::vector<std::array<double, 2>>& uv, double u, double v) {
  bool inside = false;
  for (size_t i = 0, j = uv.size() - 1; i < uv.size(); j = i++) {
    const auto& a = uv[i];
    const auto& b = uv[j];
    const double cross = (b[0] - a[0]) * (v - a[1]) - (b[1] - a[1]) * (u - a[0]);
    if (std::fabs(cross) < 1e-12 && u >= std::min(a[0], b[0]) - 1e-12 && u <= std::max(a[0], b[0]) + 1e-12 &&
        v >= std::min(a[1], b[1]) - 1e-12 && v <= std::max(a[1], b[1]) + 1e-12)
      return true;
    if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

struct FillCase {
  const char* name;
  std::vector<std::array<double, 2>> uv;  // the ring in its plane
  std::array<double, 3> a, b;             // the plane's axes in space (unit, at right angles)
  bool simple;                            // a simple ring: areas and insides are checked
};

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, CoversTheRingExactly) {
  const FillCase& c = GetParam();
  const Ring ring = Place(c.uv, c.a, c.b, {3, -2, 5});
  PolygonFillResult out;
  FillPolygon(ring[0].data(), ring.size(), out);
  ASSERT_EQ(out.Triangles.size(), ring.size() - 2);
  // The ring's normal in space: a × b, turned as the ring turns in (u, v).
  double signedArea = 0;
  for (size_t i = 0; i < c.uv.size(); ++i) {
    const auto& p = c.uv[i];
    const auto& q = c.uv[(i + 1) % c.uv.size()];
    signedArea += p[0] * q[1] - q[0] * p[1];
  }
  const double turn = signedArea >= 0 ? 1 : -1;
  double area = 0;
  for (const auto& t : out.Triangles) {
    EXPECT_TRUE(t[0] < ring.size() && t[1] < ring.size() && t[2] < ring.size());
    EXPECT_EQ(std::set<uint32_t>(t.begin(), t.end()).size(), 3u) << "a triangle repeats a corner";
    area += TriangleArea(ring[t[0]].data(), ring[t[1]].data(), ring[t[2]].data());
    if (!c.simple) continue;
    // Turned with the ring (or of no area) and inside it.
    const auto& p = c.uv[t[0]];
    const auto& q = c.uv[t[1]];
    const auto& r = c.uv[t[2]];
    const double orient = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    EXPECT_GE(orient * turn, -1e-12) << "triangle " << t[0] << " " << t[1] << " " << t[2] << " turned against the ring";
    EXPECT_TRUE(InsideOrOn(c.uv, (p[0] + q[0] + r[0]) / 3, (p[1] + q[1] + r[1]) / 3))
        << "triangle " << t[0] << " " << t[1] << " " << t[2] << " lies outside the ring";
  }
  if (c.simple) {
    EXPECT_NEAR(area, ShoelaceArea(c.uv), 1e-9);
    EXPECT_FALSE(out.FanFallback);
  }
}

const double kH = std::sqrt(3.0) / 2;
const double kR = std::sqrt(0.5);
const std::array<double, 3> kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};
// A plane tilted about x by 45°: axes x and (0, √½, √½).
const std::array<double, 3> kTilt = {0, kR, kR};

std::vector<std::array<double, 2>> Star(int points) {
  std::vector<std::array<double, 2>> s;
  for (int k = 0; k < 2 * points; ++k) {
    const double r = k % 2 ? 0.4 : 1.0, t = M_PI * k / points;
    s.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return s;
}

// A comb: a spine along the bottom and `teeth` narrow teeth rising from it.
std::vector<std::array<double, 2>> Comb(int teeth) {
  std::vector<std::array<double, 2>> s = {{0, 0}, {2.0 * teeth, 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    s.push_back({2.0 * k + 2, 3});
    s.push_back({2.0 * k + 1, 3});
    s.push_back({2.0 * k + 1, 1});
    if (k > 0) s.push_back({2.0 * k, 1});
  }
  s.push_back({0, 1});
  return s;
}

template <class T>
std::vector<T> Reversed(std::vector<T> v) {
  return {v.rbegin(), v.rend()};
}

const std::vector<std::array<double, 2>> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const std::vector<std::array<double, 2>> kHex = {{1, 0}, {0.5, kH}, {-0.5, kH}, {-1, 0}, {-0.5, -kH}, {0.5, -kH}};

INSTANTIATE_TEST_SUITE_P(
    Rings, FillTable,
    ::testing::Values(
        FillCase{"triangle", {{0, 0}, {1, 0}, {0, 1}}, kX, kY, true},
        FillCase{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kX, kY, true}, FillCase{"hexagon", kHex, kX, kY, true},
        FillCase{"l_shape", kL, kX, kY, true}, FillCase{"l_shape_clockwise", Reversed(kL), kX, kY, true},
        FillCase{"l_shape_tilted", kL, kX, kTilt, true}, FillCase{"l_shape_upright", kL, kY, kZ, true},
        FillCase{"l_shape_facing_down", kL, kY, kX, true},
        // The reflex corner first: the first ear is not at the start.
        FillCase{"l_shape_reflex_first", {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}}, kX, kY, true},
        FillCase{"arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5, 1}}, kX, kY, true},
        FillCase{"u_shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, kX, kY, true},
        FillCase{"star_of_five", Star(5), kX, kTilt, true}, FillCase{"comb_of_twenty", Comb(20), kX, kY, true},
        FillCase{"corners_on_a_line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}, kX, kY, true},
        FillCase{"repeated_corner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, kX, kY, true},
        // No ear can be cut from these: the count still holds and nothing crashes.
        FillCase{"all_on_a_line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, kX, kY, false},
        FillCase{"all_one_point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, kX, kY, false},
        FillCase{"bow_tie_crossing_itself", {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, kX, kY, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonFill, FewerThanThreeCornersGiveNothing) {
  const double ring[6] = {0, 0, 0, 1, 0, 0};
  PolygonFillResult out;
  FillPolygon(ring, 2, out);
  EXPECT_TRUE(out.Triangles.empty());
  FillPolygon(ring, 0, out);
  EXPECT_TRUE(out.Triangles.empty());
}

TEST(PolygonFill, NoAreaFallsBackToAFan) {
  const double ring[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  PolygonFillResult out;
  FillPolygon(ring, 4, out);
  EXPECT_TRUE(out.FanFallback);
  EXPECT_EQ(out.Triangles.size(), 2u);
}

}  // namespace
}  // namespace tarvex
