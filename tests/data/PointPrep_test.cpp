// Sorting, stripping, grid detection, groups, endpoint merging and the plane rotation.
#include "data/PointPrep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using P = std::array<double, 3>;

// Flattens the points into xyz triples. valueWidth becomes 0 whenever no values are given,
// whatever width says.
PointList MakeList(const std::vector<P>& pts, const std::vector<double>& values = {}, int width = 1) {
  PointList l;
  for (const P& p : pts) l.xyz.insert(l.xyz.end(), p.begin(), p.end());
  l.values.assign(values.begin(), values.end());
  l.valueWidth = values.empty() ? 0 : width;
  return l;
}

// Rebuilds triples from the flat array for Count() points, so whole lists can be compared at once.
std::vector<P> Points(const PointList& l) {
  std::vector<P> out;
  for (size_t i = 0; i < l.Count(); ++i) out.push_back({l.xyz[i * 3], l.xyz[i * 3 + 1], l.xyz[i * 3 + 2]});
  return out;
}

// Keeps only the ElementPointCount(e.Type) indices each element uses, so unused slots of Index
// never enter a comparison.
std::vector<std::vector<uint32_t>> Elements(const PointList& l) {
  std::vector<std::vector<uint32_t>> out;
  for (const GraphElement& e : l.elements) out.emplace_back(e.Index, e.Index + ElementPointCount(e.Type));
  return out;
}

TEST(PointPrepTest, SortAndStripOrdersByYThenXThenZ) {
  struct Case {
    const char* name;
    std::vector<P> in;
    std::vector<double> values;
    bool thin;
    std::vector<P> out;
    std::vector<double> outValues;
  };
  // Worked order for "y before x": (2,1,0) has the smallest y and comes first. The two points at y
  // 2 follow by x, 0 then 1. Values travel with their points, giving 20, 30, 10. With thinning,
  // the three points at x 0, y 0 keep only z 1 and its value 1.
  const Case cases[] = {
      {"y before x",
       {{1, 2, 0}, {2, 1, 0}, {0, 2, 0}},
       {10, 20, 30},
       false,
       {{2, 1, 0}, {0, 2, 0}, {1, 2, 0}},
       {20, 30, 10}},
      {"z breaks ties", {{0, 0, 5}, {0, 0, -1}}, {1, 2}, false, {{0, 0, -1}, {0, 0, 5}}, {2, 1}},
      {"duplicates stripped",
       {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
       {7, 8, 7, 7},
       false,
       {{0, 0, 0}, {1, 1, 1}},
       {8, 7}},
      {"negative coordinates",
       {{-1, -5, 0}, {-3, -5, 0}, {0, -6, 0}},
       {},
       false,
       {{0, -6, 0}, {-3, -5, 0}, {-1, -5, 0}},
       {}},
      {"thin keeps smallest z per plane position",
       {{0, 0, 3}, {1, 0, 0}, {0, 0, 1}, {0, 0, 2}},
       {3, 9, 1, 2},
       true,
       {{0, 0, 1}, {1, 0, 0}},
       {1, 9}},
      {"no thinning without the flag", {{0, 0, 3}, {0, 0, 1}}, {}, false, {{0, 0, 1}, {0, 0, 3}}, {}},
  };
  for (const Case& c : cases) {
    PointList l = MakeList(c.in, c.values);
    // The third argument switches thinning on. Without it, points that share x and y but differ in
    // z all stay.
    SortAndStrip(l, 0, c.thin);
    EXPECT_EQ(Points(l), c.out) << c.name;
    EXPECT_EQ(std::vector<double>(l.values.begin(), l.values.end()), c.outValues) << c.name;
  }
}

// Missing coordinates sort after the numbers of their key and are never taken for repeats, so
// a NaN cannot scramble the order of the points around it or swallow another point.
TEST(PointPrepTest, SortAndStripPutsMissingCoordinatesLast) {
  PointList l =
      MakeList({{1, NAN, 0}, {0, 0, 0}, {NAN, 0, 0}, {1, 0, 0}, {0, NAN, 0}, {NAN, 0, 0}}, {1, 2, 3, 4, 5, 6});
  SortAndStrip(l);
  // Traced: the finite points at y 0 come first. The two (NaN,0,0) points follow, since a NaN x
  // sorts after numbers at equal y, and both stay even though they look alike. The points with NaN
  // y come last, ordered by x 0 then 1.
  const std::vector<P> expected = {{0, 0, 0}, {1, 0, 0}, {NAN, 0, 0}, {NAN, 0, 0}, {0, NAN, 0}, {1, NAN, 0}};
  const std::vector<P> got = Points(l);
  ASSERT_EQ(got.size(), expected.size());
  // NaN never compares equal to itself, so each coordinate is checked one by one with isnan where
  // a NaN is expected.
  for (size_t i = 0; i < got.size(); ++i)
    for (int a = 0; a < 3; ++a) {
      if (std::isnan(expected[i][a])) {
        EXPECT_TRUE(std::isnan(got[i][a])) << i << "," << a;
      } else {
        EXPECT_EQ(got[i][a], expected[i][a]) << i << "," << a;
      }
    }
  EXPECT_EQ(std::vector<double>(l.values.begin(), l.values.begin() + 2), (std::vector<double>{2, 4}));
  // The NaN coordinates must not reach the bounds: the finite points alone give x from 0 to 1 and
  // y and z at 0.
  const PointBounds b = ComputePointBounds(l.xyz.data(), l.Count());
  EXPECT_EQ((std::array<double, 6>{b.xMin, b.xMax, b.yMin, b.yMax, b.zMin, b.zMax}),
            (std::array<double, 6>{0, 1, 0, 0, 0, 0}));
}

TEST(PointPrepTest, SortAndStripRowsThatDoNotMatchAreEmptied) {
  // A single value cannot fill the rows of two points. The values are dropped, while the points
  // are still sorted.
  PointList l = MakeList({{2, 0, 0}, {1, 0, 0}}, {5}, 1);  // one row for two points
  SortAndStrip(l);
  EXPECT_EQ(l.values.size(), 0u);
  EXPECT_EQ(Points(l), (std::vector<P>{{1, 0, 0}, {2, 0, 0}}));
}

TEST(PointPrepTest, SortAndStripLargeListMatchesPointOrder) {
  // Large enough for the two-halves path; pseudo-random with many repeated coordinates.
  PointList l;
  std::set<P> distinct;
  // A 32-bit linear congruential sequence. x takes 97 values, y 89 and z 3, so 200000 draws hit
  // many positions more than once, and the set counts the survivors.
  uint32_t s = 12345;
  const size_t n = 200000;
  for (size_t i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    P p{double(s % 97), double((s >> 8) % 89), double((s >> 16) % 3)};
    distinct.insert(p);
    l.xyz.insert(l.xyz.end(), p.begin(), p.end());
    // x*1000 + y*10 + z is unique per position, because y*10 + z stays below 1000. Each value
    // therefore names its own point and shows if it moved.
    l.values.push_back(double(s % 97) * 1000 + double((s >> 8) % 89) * 10 + double((s >> 16) % 3));
  }
  l.valueWidth = 1;
  SortAndStrip(l);
  ASSERT_EQ(l.Count(), distinct.size());
  // A strict PointLess between every pair of neighbours proves both the order and that no repeat
  // is left.
  for (size_t i = 1; i < l.Count(); ++i) ASSERT_TRUE(PointLess(&l.xyz[(i - 1) * 3], &l.xyz[i * 3])) << i;
  for (size_t i = 0; i < l.Count(); ++i) {
    const double* p = &l.xyz[i * 3];
    ASSERT_EQ(l.values[i], p[0] * 1000 + p[1] * 10 + p[2]) << "value left its point at " << i;
  }
}

TEST(PointPrepTest, SortAndStripLargeListPathsAgree) {
  // Lists in point order are stripped where they lie; scattered ones are sorted, in memory the
  // caller lends when it is big enough. Every way must give the same list: distinct points in
  // point order (thinned to the smallest z per plane position), each with its own value.
  const size_t n = 150000;
  std::vector<P> pts;
  uint32_t s = 777;
  for (size_t i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    // x runs from -100 to 110, y in half steps from 0 to 99, z from 0 to 3.
    pts.push_back({double(s % 211) - 100, double((s >> 9) % 199) * 0.5, double((s >> 20) % 4)});
  }
  // With half-step y, y*10 + z is 5k + z with z below 5 and the sum below 1000, so each position
  // maps to its own value.
  auto valueOf = [](const P& p) { return p[0] * 1000 + p[1] * 10 + p[2]; };
  std::vector<P> ordered = pts;
  std::sort(ordered.begin(), ordered.end(), [](const P& a, const P& b) { return PointLess(a.data(), b.data()); });
  for (bool thin : {false, true}) {
    std::vector<P> expected;
    for (const P& p : ordered) {
      if (!expected.empty() && expected.back() == p) continue;
      // Thinning drops a later point with the same x and y. The list is sorted with z last, so the
      // smallest z is the one kept.
      if (thin && !expected.empty() && expected.back()[0] == p[0] && expected.back()[1] == p[1]) continue;
      expected.push_back(p);
    }
    // The lent buffer gives 48 bytes per point plus one spare. The misaligned and the too-small
    // slices below must still give exactly the same list as the others.
    std::vector<char> lent((n + 1) * 48);
    struct Case {
      const char* name;
      const std::vector<P>* in;
      std::span<char> scratch;
    };
    const Case cases[] = {
        {"in order", &ordered, {}},
        {"in order, memory lent", &ordered, std::span<char>(lent)},
        {"scattered", &pts, {}},
        {"scattered, memory lent", &pts, std::span<char>(lent)},
        {"scattered, lent memory misaligned", &pts, std::span<char>(lent).subspan(3)},
        {"scattered, lent memory too small", &pts, std::span<char>(lent).first(n * 8)},
    };
    for (const Case& c : cases) {
      std::vector<double> values;
      for (const P& p : *c.in) values.push_back(valueOf(p));
      PointList l = MakeList(*c.in, values);
      SortAndStrip(l, 0, thin, c.scratch);
      const std::string name = std::string(c.name) + (thin ? ", thinned" : "");
      ASSERT_EQ(Points(l), expected) << name;
      ASSERT_EQ(l.values.size(), expected.size()) << name;
      for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(l.values[i], valueOf(expected[i])) << name << " at " << i;
    }
    // Rows of several values are gathered by position rather than carried in the records.
    for (const Case& c : cases) {
      std::vector<double> values;
      for (const P& p : *c.in) values.insert(values.end(), {valueOf(p), -valueOf(p), p[2]});
      // Each row holds the value, its negation and z. The first two columns prove each row moved
      // whole with its point.
      PointList l = MakeList(*c.in, values, 3);
      SortAndStrip(l, 0, thin, c.scratch);
      const std::string name = std::string(c.name) + ", rows of 3" + (thin ? ", thinned" : "");
      ASSERT_EQ(Points(l), expected) << name;
      ASSERT_EQ(l.values.size(), expected.size() * 3) << name;
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(l.values[i * 3], valueOf(expected[i])) << name << " at " << i;
        ASSERT_EQ(l.values[i * 3 + 1], -valueOf(expected[i])) << name << " at " << i;
      }
    }
  }
}

TEST(PointPrepTest, DetectGrid) {
  struct Case {
    const char* name;
    std::vector<P> pts;
    bool grid;
    int32_t columns, rows;
  };
  // Row r gets lengths[r] points at x = 0, 1, … and y = r. For example, {4,3,4} gives 11 points in
  // rows of 4, 3 and 4.
  auto rows = [](std::vector<int> lengths) {
    std::vector<P> pts;
    for (size_t r = 0; r < lengths.size(); ++r)
      for (int c = 0; c < lengths[r]; ++c) pts.push_back({double(c), double(r), 0});
    return pts;
  };
  const Case cases[] = {
      {"4 x 3", rows({4, 4, 4}), true, 4, 3},
      {"2 x 2", rows({2, 2}), true, 2, 2},
      {"unequal rows", rows({4, 3, 4}), false, 0, 0},
      {"short last row", rows({3, 3, 2}), false, 0, 0},
      {"single row", rows({6}), false, 0, 0},
      {"one point per row", rows({1, 1, 1, 1}), false, 0, 0},
      {"fewer than 4 points", rows({3}), false, 0, 0},
      {"same y rows merge", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Preset to -1 so a stale value is not mistaken for a result. They are only checked when a
    // grid is reported.
    int32_t cols = -1, rws = -1;
    // std::array rows lie back to back, so the first element's address serves as the flat xyz
    // array.
    EXPECT_EQ(DetectGrid(&c.pts[0][0], c.pts.size(), cols, rws), c.grid) << c.name;
    if (c.grid) {
      EXPECT_EQ(cols, c.columns) << c.name;
      EXPECT_EQ(rws, c.rows) << c.name;
    }
  }
}

TEST(PointPrepTest, GridQuadsRunColumnByColumn) {
  ElementList e;
  AppendGridQuads(e, 0, 4, 3);
  PointList l;
  l.elements = e;
  // With 4 columns and 3 rows, the quad at column c and row r is {c+4r, c+1+4r, c+4(r+1),
  // c+1+4(r+1)}. Both rows of column 0 come before column 1, and there are (4-1)*(3-1) = 6 quads
  // in all.
  EXPECT_EQ(Elements(l), (std::vector<std::vector<uint32_t>>{
                             {0, 1, 4, 5}, {4, 5, 8, 9}, {1, 2, 5, 6}, {5, 6, 9, 10}, {2, 3, 6, 7}, {6, 7, 10, 11}}));
  for (const GraphElement& g : e) EXPECT_EQ(g.Type, kElementQuad);
  ElementList offset;
  // The offset is added to every index: a 2 x 2 grid at 10 gives the single quad 10, 11, 12, 13.
  AppendGridQuads(offset, 10, 2, 2);
  ASSERT_EQ(offset.size(), 1u);
  EXPECT_EQ(offset[0].Index[0], 10u);
  EXPECT_EQ(offset[0].Index[3], 13u);
  ElementList none;
  // One row leaves no cell between rows, so nothing is appended.
  AppendGridQuads(none, 0, 5, 1);
  EXPECT_TRUE(none.empty());
}

TEST(PointPrepTest, WholeListGridAfterSortingColumnOrder) {
  // Listed column by column: sorting turns it into rows.
  PointList l = MakeList({{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}, {2, 0, 5}, {2, 1, 6}});
  // Sorting by y then x puts the three y-0 points first. Index 1 becomes (1,0,3), which gives 3
  // columns and 2 rows.
  SortAndStrip(l);
  int32_t cols = 0, rows = 0;
  ASSERT_TRUE(WholeListGrid(l, cols, rows));
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(Elements(l), (std::vector<std::vector<uint32_t>>{{0, 1, 3, 4}, {1, 2, 4, 5}}));
  EXPECT_EQ(Points(l)[1], (P{1, 0, 3}));

  PointList ragged = MakeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  // The dummy element shows that a failed check clears elements the list already held, and zeroes
  // the column count.
  ragged.elements.push_back(GraphElement{});
  EXPECT_FALSE(WholeListGrid(ragged, cols, rows));
  EXPECT_TRUE(ragged.elements.empty());
  EXPECT_EQ(cols, 0);
}

TEST(PointPrepTest, GroupGrid) {
  // First group (already a grid) sits before index 4; the second group is out of order.
  PointList l = MakeList({{0, 0, 0},
                          {1, 0, 0},
                          {0, 1, 0},
                          {1, 1, 0},  //
                          {6, 6, 1},
                          {5, 5, 2},
                          {6, 5, 3},
                          {5, 6, 4},
                          {5, 5, 2}},
                         {0, 0, 0, 0, 1, 2, 3, 4, 2});
  // Only points from index 4 on are sorted and stripped. The repeated (5,5,2) is dropped, leaving
  // (5,5,2), (6,5,3), (5,6,4), (6,6,1) with values 2, 3, 4, 1. The quad's indices carry the group
  // start of 4, and the first four points get no quad.
  ASSERT_TRUE(GroupGrid(l, 4));
  EXPECT_EQ(l.Count(), 8u);  // the repeated point is stripped
  EXPECT_EQ(Points(l)[4], (P{5, 5, 2}));
  EXPECT_EQ(Points(l)[7], (P{6, 6, 1}));
  EXPECT_EQ(std::vector<double>(l.values.begin() + 4, l.values.end()), (std::vector<double>{2, 3, 4, 1}));
  EXPECT_EQ(Elements(l), (std::vector<std::vector<uint32_t>>{{4, 5, 6, 7}}));

  // A group that is no grid leaves everything as it was.
  PointList bad = MakeList({{0, 0, 0}, {3, 1, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}}, {1, 2, 3, 4, 5});
  PointList before = bad;
  // Sorted, this group would have rows of 2 and 3. The failure must leave even the order
  // untouched, not just add no elements.
  EXPECT_FALSE(GroupGrid(bad, 0));
  EXPECT_EQ(Points(bad), Points(before));
  EXPECT_EQ(bad.values, before.values);
  EXPECT_TRUE(bad.elements.empty());
}

TEST(PointPrepTest, MergeEndpoints) {
  struct Case {
    const char* name;
    std::vector<P> pts;
    std::vector<double> values;
    std::vector<P> merged;
    std::vector<std::vector<uint32_t>> elements;
    std::vector<double> mergedValues;
  };
  // First case traced: (2,0,0) sits at indices 1 and 2 with values 20 and 30. It becomes one point
  // with 30, and both segments then use index 1. In the second case (5,0,0) keeps 4, the later of
  // 1 and 4.
  const Case cases[] = {
      {"shared endpoint takes the later value",
       {{1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 1, 0}},
       {10, 20, 30, 40},
       {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}},
       {{0, 1}, {1, 2}},
       {10, 30, 40}},
      {"sorted by x then y",
       {{5, 0, 0}, {0, 9, 0}, {0, 1, 0}, {5, 0, 0}},
       {1, 2, 3, 4},
       {{0, 1, 0}, {0, 9, 0}, {5, 0, 0}},
       {{2, 1}, {0, 2}},
       {3, 2, 4}},
      {"no shared points",
       {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}},
       {},
       {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}},
       {{0, 2}, {1, 3}},
       {}},
  };
  for (const Case& c : cases) {
    PointList l = MakeList(c.pts, c.values);
    // Consecutive pairs of points become elements of type 2, which read back as two indices each.
    for (uint32_t j = 0; j < c.pts.size() / 2; ++j) {
      uint32_t idx[2] = {2 * j, 2 * j + 1};
      AppendElement(l.elements, 2, idx);
    }
    MergeEndpoints(l);
    EXPECT_EQ(Points(l), c.merged) << c.name;
    EXPECT_EQ(Elements(l), c.elements) << c.name;
    EXPECT_EQ(std::vector<double>(l.values.begin(), l.values.end()), c.mergedValues) << c.name;
  }
}

TEST(PointPrepTest, RotationTakesDirectionToZ) {
  const double s = std::sqrt(0.5);
  // Covers +z and -z exactly, the x and y axes, tilted directions, and a direction a hair off -z.
  // Each is normalised before use.
  const std::array<double, 3> dirs[] = {
      {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {s, 0, s}, {0.6, 0, -0.8}, {1e-9, 0, -1}, {0, 0, -1}, {-s, s, 0},
  };
  for (const auto& dv : dirs) {
    double len = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
    double d[3] = {dv[0] / len, dv[1] / len, dv[2] / len};
    PlaneRotation r = RotationToZ(d);
    double out[3];
    r.Apply(d, out);
    EXPECT_NEAR(out[0], 0, 1e-7) << d[0] << "," << d[1] << "," << d[2];
    EXPECT_NEAR(out[1], 0, 1e-7) << d[0] << "," << d[1] << "," << d[2];
    EXPECT_NEAR(out[2], 1, 1e-7) << d[0] << "," << d[1] << "," << d[2];
    // A rotation keeps lengths (except the exact -z case, which negates: still length-keeping).
    const double v[3] = {0.3, -1.2, 2.5};
    double rv[3];
    r.Apply(v, rv);
    EXPECT_NEAR(rv[0] * rv[0] + rv[1] * rv[1] + rv[2] * rv[2], v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1e-9);
  }
  const double down[3] = {0, 0, -1};
  double out[3];
  const double v[3] = {1, 2, 3};
  // For exactly -z, every component flips sign, without rounding.
  RotationToZ(down).Apply(v, out);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[1], -2);
  EXPECT_EQ(out[2], -3);
}

TEST(PointPrepTest, TriangulationFailuresLeaveListsUnchanged) {
  struct Case {
    const char* name;
    std::vector<P> pts;
  };
  const Case cases[] = {
      {"collinear", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}},
      {"one vertical line", {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}},
      {"same position twice", {{1, 1, 0}, {1, 1, 5}, {1, 1, 2}}},
      // A point without a place in the plane is left out; the rest must still make a triangle.
      {"non-finite coordinate beside collinear points", {{0, 0, 0}, {1, 1, 0}, {0, HUGE_VAL, 0}, {2, 2, 0}}},
      {"only non-finite beside two points", {{0, 0, 0}, {HUGE_VAL, 1, 0}, {1, 0, 0}, {2, -HUGE_VAL, 0}}},
  };
  // Each set has no three points that make a triangle in the xy plane. Triangulation must fail and
  // leave points and elements as they were.
  for (const Case& c : cases) {
    PointList l = MakeList(c.pts);
    EXPECT_FALSE(GroupTriangulate(l, 0)) << c.name;
    EXPECT_EQ(Points(l), c.pts) << c.name;
    EXPECT_TRUE(l.elements.empty()) << c.name;
  }
  PointList one = MakeList({{0, 0, 0}});
  const double d[3] = {0, 0, 1};
  // A single point can never make a triangle.
  EXPECT_FALSE(PlaneTriangulate(one, d));
  PointList line = MakeList({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});  // collinear along d's plane normal
  const double x[3] = {1, 0, 0};
  // Seen along x, these points all have y 0 and differ only in z, so they lie on one line.
  // Triangulation fails, and no point is removed.
  EXPECT_FALSE(PlaneTriangulate(line, x));
  EXPECT_EQ(line.Count(), 3u);
}

}  // namespace
}  // namespace tarvex
