// Planar triangulation: the fast insertion against a plain scan-every-triangle version of the
// same algorithm (the oracle below), mesh validity on larger sets, and bad input.
#include "data/Triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

using Pts = std::vector<std::array<double, 2>>;
using Tris = std::vector<TriangleIndices>;

// ---------------------------------------------------------------------------------------------
// Oracle: insertion by scanning the whole triangle list for every point, written out plainly.

struct OracleTri {
  uint32_t i[3];
  double cx, cy, r;
};

bool OracleCircle(const double* p0, const double* p1, const double* p2, OracleTri& t) {
  const double l01 = std::sqrt((p1[0] - p0[0]) * (p1[0] - p0[0]) + (p1[1] - p0[1]) * (p1[1] - p0[1]));
  const double l12 = std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]));
  const double l20 = std::sqrt((p0[0] - p2[0]) * (p0[0] - p2[0]) + (p0[1] - p2[1]) * (p0[1] - p2[1]));
  if (l01 < DBL_MIN || l12 < DBL_MIN || l20 < DBL_MIN) return false;
  const double u01x = (p1[0] - p0[0]) / l01, u01y = (p1[1] - p0[1]) / l01;
  const double u12x = (p2[0] - p1[0]) / l12, u12y = (p2[1] - p1[1]) / l12;
  const double u20x = (p0[0] - p2[0]) / l20, u20y = (p0[1] - p2[1]) / l20;
  if (std::fabs(u01x * u12x + u01y * u12y) > 1.0 && std::fabs(u20x * u01x + u20y * u01y) > 1.0) {
    t.r = DBL_MIN;
    return false;
  }
  const double tol = 1e-5;
  const double m1x = (p0[0] + p1[0]) * 0.5, m1y = (p0[1] + p1[1]) * 0.5;
  const double m2x = (p1[0] + p2[0]) * 0.5, m2y = (p1[1] + p2[1]) * 0.5;
  const double m1 = -(p1[0] - p0[0]) / (p1[1] - p0[1]);
  const double m2 = -(p2[0] - p1[0]) / (p2[1] - p1[1]);
  if (std::fabs(p1[1] - p0[1]) < tol) {
    t.cx = m1x;
    t.cy = m2 * (m1x - m2x) + m2y;
  } else if (std::fabs(p2[1] - p1[1]) < tol) {
    t.cx = m2x;
    t.cy = m1 * (m2x - m1x) + m1y;
  } else {
    t.cx = (m1 * m1x - m2 * m2x + m2y - m1y) / (m1 - m2);
    t.cy = m1 * (t.cx - m1x) + m1y;
  }
  t.r = std::sqrt((t.cx - p1[0]) * (t.cx - p1[0]) + (t.cy - p1[1]) * (t.cy - p1[1]));
  return std::isfinite(t.r);
}

bool OracleContains(const OracleTri& t, const double* u) {
  if (u[0] - t.cx > t.r || u[0] - t.cx < -t.r || u[1] - t.cy > t.r || u[1] - t.cy < -t.r) return false;
  return std::sqrt((u[0] - t.cx) * (u[0] - t.cx) + (u[1] - t.cy) * (u[1] - t.cy)) <= t.r;
}

double OracleOrient(const double* a, const double* b, const double* c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

std::vector<uint32_t> OracleOrder(const Pts& pts) {
  const size_t n = pts.size();
  const int k = static_cast<int>(std::ceil(std::pow(n / 3.0, 0.33333333)));
  const double cell = 1.0 / k;
  std::vector<std::vector<uint32_t>> buckets((k + 2) * (k + 2));
  for (size_t i = 0; i < n; ++i) {
    const int col = static_cast<int>(std::clamp(std::floor(pts[i][0] / cell) + 1, 0.0, k + 1.0));
    const int row = static_cast<int>(std::clamp(std::floor(pts[i][1] / cell) + 1, 0.0, k + 1.0));
    buckets[col + (k + 2) * row].push_back(static_cast<uint32_t>(i));
  }
  std::vector<uint32_t> order;
  for (size_t pass = 0; order.size() < n; ++pass)
    for (const auto& b : buckets)
      if (pass < b.size()) order.push_back(b[pass]);
  return order;
}

// sound is false once an insertion went outside what the scanning steps handle cleanly: a new
// triangle had to be turned round (the removed triangles did not form a region u can see
// whole), a new triangle's circumcircle failed (leaving a hole), or a point found no triangle.
struct OracleResult {
  Tris tris;
  bool sound = true;
};

OracleResult OracleTriangulate(const Pts& pts) {
  OracleResult result;
  const size_t n = pts.size();
  if (n <= 2) return result;
  double xmin = pts[0][0], xmax = xmin, ymin = pts[0][1], ymax = ymin;
  for (const auto& p : pts) {
    xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]);
    ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
  }
  const double sx = 1.0 / (xmax - xmin), sy = 1.0 / (ymax - ymin);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return result;
  const double cx = (xmin + xmax) * 0.5, cy = (ymin + ymax) * 0.5;
  const double s = 5.0 * std::max(xmax - xmin, ymax - ymin);
  Pts all = pts;
  all.push_back({cx - s, cy - s});
  all.push_back({cx - s, cy + s});
  all.push_back({cx + s, cy + s});
  all.push_back({cx + s, cy - s});
  Pts u(all.size());
  for (size_t i = 0; i < all.size(); ++i) u[i] = {(all[i][0] - xmin) * sx, (all[i][1] - ymin) * sy};

  const uint32_t N = static_cast<uint32_t>(n);
  std::vector<OracleTri> tris;
  for (const auto& idx : {std::array<uint32_t, 3>{N, N + 2, N + 1}, {N + 3, N + 2, N}}) {
    OracleTri t{{idx[0], idx[1], idx[2]}, 0, 0, 0};
    OracleCircle(u[idx[0]].data(), u[idx[1]].data(), u[idx[2]].data(), t);
    tris.push_back(t);
  }
  const double ref = OracleOrient(u[N].data(), u[N + 2].data(), u[N + 1].data());

  for (uint32_t p : OracleOrder(pts)) {
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    for (size_t i = 0; i < tris.size();) {
      if (OracleContains(tris[i], u[p].data())) {
        const OracleTri t = tris[i];
        edges.push_back({t.i[0], t.i[1]});
        edges.push_back({t.i[1], t.i[2]});
        edges.push_back({t.i[2], t.i[0]});
        tris[i] = tris.back();
        tris.pop_back();
      } else {
        ++i;
      }
    }
    if (edges.empty()) result.sound = false;
    for (size_t a = 0; a < edges.size(); ++a) {
      int uses = 0;
      for (size_t b = 0; b < edges.size(); ++b)
        uses += (edges[a] == edges[b]) || (edges[a].first == edges[b].second && edges[a].second == edges[b].first);
      if (uses > 1) continue;
      OracleTri t{{edges[a].first, edges[a].second, p}, 0, 0, 0};
      const double o = OracleOrient(u[t.i[0]].data(), u[t.i[1]].data(), u[t.i[2]].data());
      if ((o < 0 && ref > 0) || (o > 0 && ref < 0)) {
        std::swap(t.i[0], t.i[1]);
        result.sound = false;
      }
      if (OracleCircle(u[t.i[0]].data(), u[t.i[1]].data(), u[t.i[2]].data(), t))
        tris.push_back(t);
      else
        result.sound = false;
    }
  }
  for (const auto& t : tris)
    if (t.i[0] < N && t.i[1] < N && t.i[2] < N) result.tris.push_back({t.i[0], t.i[1], t.i[2]});
  return result;
}

// ---------------------------------------------------------------------------------------------
// Helpers

Tris TriangulateAll(const Pts& pts) { return Triangulate(pts.empty() ? nullptr : pts[0].data(), pts.size(), 2); }

// Rotates each triple to start at its smallest index (keeping its turn) and sorts the list.
Tris Canonical(Tris t) {
  for (auto& x : t) std::rotate(x.begin(), std::min_element(x.begin(), x.end()), x.end());
  std::sort(t.begin(), t.end());
  return t;
}

// What point preparation hands over: sorted by y then x, no two points at the same x and y.
Pts Prepared(Pts p) {
  std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0]; });
  p.erase(std::unique(p.begin(), p.end(), [](const auto& a, const auto& b) { return a[0] == b[0] && a[1] == b[1]; }),
          p.end());
  return p;
}

double Area2(const Pts& p, const TriangleIndices& t) {
  const auto &a = p[t[0]], &b = p[t[1]], &c = p[t[2]];
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// A proper mesh: counter-clockwise triangles, each directed edge used once, and the angles
// around every vertex summing to at most a full turn (overlapping triangles would exceed it).
void ExpectValidMesh(const Pts& input, const Tris& tris, const std::string& name) {
  // Work on positions scaled to the unit square, so huge and tiny data neither overflow nor
  // underflow the checks.
  double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  for (const auto& q : input) {
    if (!std::isfinite(q[0]) || !std::isfinite(q[1])) continue;
    xmin = std::min(xmin, q[0]), xmax = std::max(xmax, q[0]);
    ymin = std::min(ymin, q[1]), ymax = std::max(ymax, q[1]);
  }
  Pts p(input.size());
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = {(input[i][0] - xmin) / (xmax - xmin), (input[i][1] - ymin) / (ymax - ymin)};
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  std::vector<double> angle(p.size(), 0.0);
  for (const auto& t : tris) {
    ASSERT_LT(t[0], p.size());
    ASSERT_LT(t[1], p.size());
    ASSERT_LT(t[2], p.size());
    EXPECT_GT(Area2(p, t), 0.0) << name;
    for (int e = 0; e < 3; ++e) {
      const int uses = ++directed[std::make_pair(t[e], t[(e + 1) % 3])];
      EXPECT_EQ(uses, 1) << name << ": edge used twice";
      const auto &a = p[t[e]], &b = p[t[(e + 1) % 3]], &c = p[t[(e + 2) % 3]];
      const double bx = b[0] - a[0], by = b[1] - a[1], cx = c[0] - a[0], cy = c[1] - a[1];
      angle[t[e]] += std::atan2(std::fabs(bx * cy - by * cx), bx * cx + by * cy);
    }
  }
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_LE(angle[i], 2 * M_PI + 1e-9) << name << ": triangles overlap at point " << i;
}

// ---------------------------------------------------------------------------------------------
// Point sets

Pts Uniform(size_t n, unsigned seed, double x0 = 0, double w = 1, double y0 = 0, double h = 1) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  Pts p(n);
  for (auto& q : p) q = {x0 + w * d(rng), y0 + h * d(rng)};
  return Prepared(p);
}

Pts Clustered(size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> g(0.0, 0.01);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  std::vector<std::array<double, 2>> centres(6);
  for (auto& c : centres) c = {d(rng), d(rng)};
  Pts p(n);
  for (size_t i = 0; i < n; ++i) p[i] = {centres[i % 6][0] + g(rng), centres[i % 6][1] + g(rng)};
  return Prepared(p);
}

Pts NearCollinear(size_t n, unsigned seed, double noise) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  Pts p(n);
  for (auto& q : p) {
    const double t = d(rng);
    q = {10 + 3 * t, -2 + t + noise * (d(rng) - 0.5)};
  }
  return Prepared(p);
}

// Integer positions on a small lattice: many exact duplicates before thinning and many
// cocircular quadruples after.
Pts Lattice(size_t n, unsigned seed, int side) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> d(0, side - 1);
  Pts p(n);
  for (auto& q : p) q = {static_cast<double>(d(rng)), static_cast<double>(d(rng))};
  return Prepared(p);
}

// Rows of random x whose y wobble by less than the circumcircle tolerance: many edges count as
// horizontal without being so, which takes the circle arithmetic off its usual branch.
Pts WobblyRows(int rows, int perRow, unsigned seed, double wobble) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  Pts p;
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < perRow; ++i) p.push_back({d(rng), r / (rows - 1.0) + wobble * d(rng)});
  return Prepared(p);
}

Pts Grid(int cols, int rows, double x0, double dx, double y0, double dy) {
  Pts p;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) p.push_back({x0 + c * dx, y0 + r * dy});
  return p;
}

// ---------------------------------------------------------------------------------------------
// The fast insertion builds exactly the oracle's triangles.

struct SetCase {
  const char* name;
  Pts points;
  bool scanBreaks = false;
};

class AgreesWithOracle : public ::testing::TestWithParam<SetCase> {};

// The fast version must build exactly the scanning version's triangles, except on the rows
// where the scan breaks its own mesh (see there): then only the fast one's validity is checked,
// and the row insists that the scan really breaks so that it cannot hide a difference.
TEST_P(AgreesWithOracle, SameTriangles) {
  const SetCase& c = GetParam();
  const Tris fast = TriangulateAll(c.points);
  const OracleResult slow = OracleTriangulate(c.points);
  ASSERT_FALSE(slow.tris.empty());
  ExpectValidMesh(c.points, fast, c.name);
  if (c.scanBreaks) {
    EXPECT_FALSE(slow.sound);
  } else {
    EXPECT_EQ(Canonical(fast), Canonical(slow.tris));
  }
}

std::vector<SetCase> OracleCases() {
  return {
      {"uniform_unit_square", Uniform(2000, 1)},
      {"uniform_small", Uniform(40, 2)},
      {"uniform_wide_offset", Uniform(1500, 3, -300, 1000, 1e3, 2)},  // one bucket: y order
      {"uniform_negative", Uniform(1000, 4, -5, 1, -9, 3)},
      {"uniform_tall", Uniform(800, 5, 0, 0.001, 0, 50)},
      {"clustered", Clustered(1500, 6)},
      {"near_collinear_noise_1e3", NearCollinear(600, 7, 1e-3)},
      {"wobbly_rows", WobblyRows(30, 40, 11, 1e-7)},
      // Two neighbours closer than the tolerance in y (and in x): their edge counts as
      // horizontal, the circle through them and a frame corner is far off, and the scan removes
      // a triangle beyond an edge the new point cannot see.
      {"near_collinear_noise_1e7", NearCollinear(300, 8, 1e-7), true},
      // Random lattice subsets: many points lie on other triangles' circumcircles, and rounding
      // decides each such test on its own, so the triangles found by the scan need not form one
      // region: it then builds overlapping triangles.
      {"lattice_thinned", Lattice(1500, 9, 40), true},
      {"lattice_in_unit_square",
       [] {
         Pts p = Lattice(900, 10, 30);
         for (auto& q : p) q = {q[0] / 29, q[1] / 29};
         return p;
       }(),
       true},
      {"grid_3x3", Grid(3, 3, 0, 0.5, 0, 0.5)},
      {"grid_10x10_unit", Grid(10, 10, 0, 1.0 / 9, 0, 1.0 / 9)},
      {"grid_17x23_offset", Grid(17, 23, 5, 0.1, -3, 0.25)},
      {"grid_40x40_integers", Grid(40, 40, 0, 1, 0, 1)},
      {"grid_60x5_thin", Grid(60, 5, 0, 1, 0, 1e-3)},
  };
}

INSTANTIATE_TEST_SUITE_P(Sets, AgreesWithOracle, ::testing::ValuesIn(OracleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Small cases with known answers.

TEST(Triangulate, UnitSquareGivesTwoCounterClockwiseTriangles) {
  const Pts p = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const Tris t = TriangulateAll(p);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_DOUBLE_EQ(Area2(p, t[0]) + Area2(p, t[1]), 2.0);
  ExpectValidMesh(p, t, "square");
  EXPECT_EQ(Canonical(t), Canonical(OracleTriangulate(p).tris));
}

TEST(Triangulate, GridCoversItsSquare) {
  const Pts p = Grid(3, 3, 0, 1, 0, 1);
  const Tris t = TriangulateAll(p);
  ASSERT_EQ(t.size(), 8u);
  double area = 0;
  for (const auto& x : t) area += Area2(p, x);
  EXPECT_DOUBLE_EQ(area, 8.0);  // twice the 2 x 2 square
  ExpectValidMesh(p, t, "grid");
}

TEST(Triangulate, NeverOutputsFrameCorners) {
  const Pts p = Uniform(3000, 11);
  for (const auto& t : TriangulateAll(p))
    for (uint32_t i : t) EXPECT_LT(i, p.size());
}

// Points whose stored coordinates lie outside the unit square all fall in the edge buckets;
// the order must still deal every point exactly once, in list order within a bucket.
TEST(Triangulate, InsertionOrderDealsBucketsInPasses) {
  const Pts p = {{0.5, 0.5}, {5, 5}, {0.2, 0.7}, {-3, 0.1}};  // k = ceil((4/3)^0.333) = 2
  const auto order = TriangulationInsertionOrder(p[0].data(), p.size(), 2);
  // Buckets (cell 0.5): (0.5,0.5) -> col 2,row 2 = 10; (5,5) -> 3,3 = 15; (0.2,0.7) -> 1,2 = 9;
  // (-3,0.1) -> 0,1 = 4.
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 0, 1}));
  const Pts q = Uniform(500, 12, 10, 1, 10, 1);  // every point in the last bucket: list order
  const auto same = TriangulationInsertionOrder(q[0].data(), q.size(), 2);
  for (size_t i = 0; i < same.size(); ++i) ASSERT_EQ(same[i], i);
  const Pts r = Uniform(3000, 13);
  EXPECT_EQ(TriangulationInsertionOrder(r[0].data(), r.size(), 2), OracleOrder(r));
}

TEST(Triangulate, StrideSkipsTheZColumn) {
  const Pts p = Uniform(300, 14);
  std::vector<double> xyz;
  for (const auto& q : p) xyz.insert(xyz.end(), {q[0], q[1], 1e300});
  EXPECT_EQ(Canonical(Triangulate(xyz.data(), p.size(), 3)), Canonical(TriangulateAll(p)));
}

TEST(Triangulate, ParametersRecordTheNormalisation) {
  const Pts p = {{2, 10}, {6, 10}, {3, 30}};
  TriangulationParameters params;
  Triangulate(p[0].data(), p.size(), 2, params);
  EXPECT_EQ(params.tolerance, 1e-5);
  EXPECT_EQ(params.xMin, 2);
  EXPECT_EQ(params.yMin, 10);
  EXPECT_EQ(params.xScale, 0.25);
  EXPECT_EQ(params.yScale, 0.05);
  TriangulationParameters untouched;
  Triangulate(p[0].data(), 2, 2, untouched);
  EXPECT_EQ(untouched.xMin, 0);
  EXPECT_EQ(untouched.xScale, 1);
}

// ---------------------------------------------------------------------------------------------
// Circumcircle arithmetic.

struct CircleCase {
  const char* name;
  double p[6];
  bool ok;
  double cx, cy, r;
};

class CircleTest : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleTest, CentreRadiusAndFailures) {
  const CircleCase& c = GetParam();
  Circumcircle out;
  ASSERT_EQ(ComputeCircumcircle(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], 1e-5, out), c.ok);
  if (!c.ok) return;
  EXPECT_NEAR(out.cx, c.cx, 1e-12);
  EXPECT_NEAR(out.cy, c.cy, 1e-12);
  EXPECT_NEAR(out.radius, c.r, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleTest,
    ::testing::Values(
        CircleCase{"right_angle", {0, 0, 1, 0, 0, 1}, true, 0.5, 0.5, std::sqrt(0.5)},
        CircleCase{"general", {0, 0, 2, 1, 1, 3}, true, 0.5, 1.5, std::sqrt(2.5)},
        CircleCase{"second_edge_horizontal", {0, 0, 0, 2, 2, 2}, true, 1, 1, std::sqrt(2.0)},
        // |dy| of P0P1 below the tolerance: that edge counts as horizontal, so the centre's x
        // is the edge midpoint's even though the true circle is a little elsewhere.
        CircleCase{"nearly_horizontal_edge", {0, 0, 1, 4e-6, 0, 1}, true, 0.5, 0.500002, std::hypot(0.5, 0.499998)},
        CircleCase{"collinear", {0, 0, 1, 1, 2, 2}, false, 0, 0, 0},
        CircleCase{"collinear_horizontal", {0, 0, 1, 0, 3, 0}, false, 0, 0, 0},
        CircleCase{"repeated_corner", {0, 0, 0, 0, 1, 1}, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Circumcircle, ContainsIsInclusive) {
  Circumcircle c{0.5, 0.5, 0.5};
  EXPECT_TRUE(CircumcircleContains(c, 1.0, 0.5));  // on the circle
  EXPECT_TRUE(CircumcircleContains(c, 0.5, 0.5));
  EXPECT_FALSE(CircumcircleContains(c, 0.9, 0.9));  // in the bounding square, outside the circle
  EXPECT_FALSE(CircumcircleContains(c, 1.0 + 1e-12, 0.5));
}

// ---------------------------------------------------------------------------------------------
// Bad input: a clear result, never a crash or a hang.

enum class Expect { kNone, kSome, kAny };

struct BadCase {
  const char* name;
  Pts points;
  Expect triangles;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, ClearResult) {
  const BadCase& c = GetParam();
  const Tris t = TriangulateAll(c.points);
  if (c.triangles != Expect::kAny) {
    EXPECT_EQ(!t.empty(), c.triangles == Expect::kSome);
  }
  // Whatever comes out is a proper mesh of finite points.
  for (const auto& x : t)
    for (uint32_t i : x) ASSERT_TRUE(std::isfinite(c.points[i][0]) && std::isfinite(c.points[i][1]));
  ExpectValidMesh(c.points, t, c.name);
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"empty", {}, Expect::kNone}, BadCase{"one", {{1, 2}}, Expect::kNone},
        BadCase{"two", {{1, 2}, {3, 4}}, Expect::kNone},
        BadCase{"three_collinear", {{0, 0}, {1, 1}, {2, 2}}, Expect::kNone},
        BadCase{"vertical_line", {{1, 0}, {1, 1}, {1, 2}, {1, 5}}, Expect::kNone},
        BadCase{"horizontal_line", {{0, 3}, {1, 3}, {2, 3}, {7, 3}}, Expect::kNone},
        BadCase{"diagonal_line",
                [] {
                  Pts p;
                  for (int i = 0; i < 50; ++i) p.push_back({i * 0.5, i * 2.0});
                  return p;
                }(),
                Expect::kNone},
        BadCase{"all_equal", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, Expect::kNone},
        BadCase{"duplicates_kept_by_caller", {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}}, Expect::kSome},
        BadCase{"nan_point_left_out", {{0, 0}, {1, 0}, {kNan, 0.5}, {0, 1}}, Expect::kSome},
        BadCase{"infinite_point_left_out", {{0, 0}, {kInf, 0}, {1, 0}, {0, 1}, {-kInf, kInf}}, Expect::kSome},
        BadCase{"only_nan", {{kNan, kNan}, {kNan, 1}, {1, kNan}}, Expect::kNone},
        BadCase{"huge", {{1e300, 1e300}, {2e300, 1e300}, {1e300, 3e300}, {2e300, 2e300}}, Expect::kSome},
        BadCase{"near_max_double", {{-1.7e308, 0}, {1.7e308, 0}, {0, 1}}, Expect::kNone},
        BadCase{"frame_overflows", {{1e308, 1e308}, {1.6e308, 1e308}, {1e308, 1.6e308}}, Expect::kNone},
        BadCase{"tiny", {{1e-300, 1e-300}, {3e-300, 1e-300}, {1e-300, 2e-300}}, Expect::kSome},
        BadCase{"subnormal_range", {{0, 0}, {1e-310, 0}, {0, 1e-310}}, Expect::kNone},
        BadCase{"tiny_spread_large_offset",
                {{1e15, 1e15}, {1e15 + 1, 1e15}, {1e15, 1e15 + 1}, {1e15 + 0.5, 1e15 + 0.25}},
                Expect::kSome},
        BadCase{"extreme_aspect", {{0, 0}, {1e-12, 0}, {0, 1e12}, {1e-12, 1e12}, {5e-13, 5e11}}, Expect::kAny}),
    [](const auto& info) { return std::string(info.param.name); });

// Near-degenerate sets where rounding decides many circle tests: the mesh must stay proper.
TEST(Triangulate, LargeSetsStayProper) {
  struct Large {
    const char* name;
    Pts points;
    double minTrianglesPerPoint;
  };
  const std::vector<Large> sets = {
      {"uniform", Uniform(40000, 21), 1.95},
      {"uniform_sorted_order", Uniform(40000, 22, 100, 1, 100, 1), 1.95},
      {"clustered", Clustered(20000, 23), 1.9},
      {"near_collinear", NearCollinear(20000, 24, 1e-9), 0.1},
      {"lattice", Lattice(30000, 25, 300), 1.9},
      {"grid", Grid(200, 150, 0, 1, 0, 1), 59302.0 / 30000},  // every cell split in two
  };
  for (const auto& s : sets) {
    const Tris t = TriangulateAll(s.points);
    ExpectValidMesh(s.points, t, s.name);
    EXPECT_GE(t.size(), s.minTrianglesPerPoint * s.points.size()) << s.name;
  }
}

}  // namespace
}  // namespace tarvex
