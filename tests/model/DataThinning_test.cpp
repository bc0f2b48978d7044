// The moving-view stand-in: a grid keeps its corners, edges, ranges and values; meshes and
// clouds come under the budget with valid elements and their own value rows, a cloud still
// covering its extent; data within the budget is left alone.
#include "model/DataThinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "data/PointPrep.h"

namespace tarvex {
namespace {

double Height(double x, double y) { return std::sin(x * 0.05) * std::cos(y * 0.03) + 0.001 * x; }

// A grid as the readers hand it over: points in rows of ascending x, quadrilaterals from
// WholeListGrid, one value row (the height) per point.
CGraphDataSet MakeGrid(int columns, int rows) {
  PointList list;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const double x = c, y = r * 2.0, z = Height(x, y);
      list.xyz.insert(list.xyz.end(), {x, y, z});
      list.values.push_back(z * 10);
    }
  list.valueWidth = 1;
  CGraphDataSet d;
  int32_t gc = 0, gr = 0;
  EXPECT_TRUE(WholeListGrid(list, gc, gr));
  d.PointCount = static_cast<int32_t>(list.Count());
  d.Points = std::move(list.xyz);
  d.ElementCount = static_cast<int32_t>(list.elements.size());
  d.Elements = std::move(list.elements);
  d.ValueCount = d.PointCount;
  d.ValueWidth = 1;
  d.Values = std::move(list.values);
  d.StructureType = kStructureGrid;
  d.FormatType = 3;
  d.GridColumns = gc;
  d.GridRows = gr;
  d.ComputeBounds();
  d.ComputeValueRanges();
  return d;
}

// Every element's indices name points of the set, and every value row and point number
// belongs to a point.
void ExpectConsistent(const CGraphDataSet& t) {
  ASSERT_EQ(t.Points.size(), static_cast<size_t>(t.PointCount) * 3);
  ASSERT_EQ(t.Elements.size(), static_cast<size_t>(t.ElementCount));
  ASSERT_LE(t.ValueCount, t.PointCount);
  ASSERT_EQ(t.Values.size(), static_cast<size_t>(t.ValueCount) * static_cast<size_t>(t.ValueWidth));
  for (const GraphElement& e : t.Elements)
    for (int k = 0; k < ElementPointCount(e.Type); ++k) ASSERT_LT(e.Index[k], static_cast<uint32_t>(t.PointCount));
}

TEST(DataThinning, GridSampledKeepsCornersEdgesRangesAndValues) {
  // Sizes whose last row and column fall between and on the stride.
  for (auto [columns, rows] : {std::pair{401, 300}, std::pair{400, 301}, std::pair{1000, 20}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const CGraphDataSet d = MakeGrid(columns, rows);
    const ThinningBudget budget{20000, 20000};
    CGraphDataSet t;
    ASSERT_TRUE(ThinDataSet(d, budget, t));
    ExpectConsistent(t);
    EXPECT_LE(FaceTriangleCount(t), budget.Triangles);
    EXPECT_LE(t.PointCount, budget.Points);
    // Still a whole grid of quadrilaterals in the readers' layout.
    ASSERT_EQ(t.StructureType, kStructureGrid);
    ASSERT_EQ(int64_t{t.GridColumns} * t.GridRows, t.PointCount);
    EXPECT_EQ(t.ElementCount, (t.GridColumns - 1) * (t.GridRows - 1));
    // The ranges the colour map and scales read are the source's.
    EXPECT_EQ(t.ValueMin, d.ValueMin);
    EXPECT_EQ(t.ValueMax, d.ValueMax);
    EXPECT_EQ(t.XMax, d.XMax);
    EXPECT_EQ(t.YMax, d.YMax);
    // Each sampled point is a source point with its own value, and the four corners and the
    // whole outline are there: the first and last row and column.
    std::set<std::pair<double, double>> kept;
    for (int32_t i = 0; i < t.PointCount; ++i) {
      const double* p = t.Point(i);
      EXPECT_DOUBLE_EQ(p[2], Height(p[0], p[1]));
      EXPECT_DOUBLE_EQ(t.Values[i], p[2] * 10);
      kept.insert({p[0], p[1]});
    }
    const double xLast = columns - 1, yLast = (rows - 1) * 2.0;
    for (const auto& corner :
         {std::pair{0.0, 0.0}, std::pair{xLast, 0.0}, std::pair{0.0, yLast}, std::pair{xLast, yLast}})
      EXPECT_TRUE(kept.count(corner)) << corner.first << "," << corner.second;
    std::set<double> xs, ys;
    for (const auto& k : kept) xs.insert(k.first), ys.insert(k.second);
    EXPECT_EQ(static_cast<int>(xs.size()), t.GridColumns);
    EXPECT_EQ(static_cast<int>(ys.size()), t.GridRows);
    for (double x : xs) EXPECT_TRUE(kept.count({x, 0.0}) && kept.count({x, yLast}));
    for (double y : ys) EXPECT_TRUE(kept.count({0.0, y}) && kept.count({xLast, y}));
  }
}

TEST(DataThinning, DataWithinBudgetIsLeftAlone) {
  const CGraphDataSet d = MakeGrid(100, 100);  // 19602 triangles, 10000 points
  CGraphDataSet t;
  t.PointCount = 7;
  EXPECT_FALSE(ThinDataSet(d, ThinningBudget{19602, 10000}, t));
  EXPECT_EQ(t.PointCount, 7);
  EXPECT_TRUE(ThinDataSet(d, ThinningBudget{19601, 10000}, t));
  EXPECT_TRUE(ThinDataSet(d, ThinningBudget{19602, 9999}, t));
}

TEST(DataThinning, MeshAndCloudComeUnderBudget) {
  // A triangulated sphere-like mesh: the grid's quadrilaterals as triangles on a bumpy sheet,
  // with no grid shape, so it goes through clustering; and the bare points as a cloud.
  CGraphDataSet mesh = MakeGrid(500, 400);
  mesh.StructureType = kStructureMesh;
  mesh.GridColumns = mesh.GridRows = 0;
  BigVector<GraphElement> triangles;
  for (const GraphElement& q : mesh.Elements) {
    triangles.push_back({kElementTriangle, {q.Index[0], q.Index[1], q.Index[3], 0}});
    triangles.push_back({kElementTriangle, {q.Index[0], q.Index[3], q.Index[2], 0}});
  }
  mesh.Elements = std::move(triangles);
  mesh.ElementCount = static_cast<int32_t>(mesh.Elements.size());

  CGraphDataSet cloud = MakeGrid(500, 400);
  cloud.StructureType = kStructureScatter;
  cloud.GridColumns = cloud.GridRows = 0;
  cloud.Elements.clear();
  cloud.ElementCount = 0;

  for (const CGraphDataSet* d : {&mesh, &cloud}) {
    SCOPED_TRACE(d->StructureType);
    const ThinningBudget budget{30000, 30000};
    CGraphDataSet t;
    ASSERT_TRUE(ThinDataSet(*d, budget, t));
    ExpectConsistent(t);
    EXPECT_EQ(t.StructureType, d->StructureType);
    EXPECT_LE(FaceTriangleCount(t), budget.Triangles);
    EXPECT_LE(t.PointCount, budget.Points);
    // Not thinned to nothing: at least a tenth of the budget survives.
    EXPECT_GE(d == &mesh ? FaceTriangleCount(t) : int64_t{t.PointCount}, budget.Points / 10);
    // Every point is a source point carrying its own value row.
    EXPECT_EQ(t.ValueCount, t.PointCount);
    for (int32_t i = 0; i < t.PointCount; ++i) {
      const double* p = t.Point(i);
      EXPECT_DOUBLE_EQ(t.Values[i], Height(p[0], p[1]) * 10);
    }
    EXPECT_EQ(t.ValueMin, d->ValueMin);
    EXPECT_EQ(t.ValueMax, d->ValueMax);
  }
  // The cloud still covers the whole sheet: its kept points reach within a few rows of every edge
  // (points in rows thinned every k-th point would leave stripes and uncovered corners).
  CGraphDataSet t;
  ASSERT_TRUE(ThinDataSet(cloud, ThinningBudget{30000, 30000}, t));
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (int32_t i = 0; i < t.PointCount; ++i)
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], t.Point(i)[k]), hi[k] = std::max(hi[k], t.Point(i)[k]);
  EXPECT_LE(lo[0], cloud.XMin + 10);
  EXPECT_GE(hi[0], cloud.XMax - 10);
  EXPECT_LE(lo[1], cloud.YMin + 10);
  EXPECT_GE(hi[1], cloud.YMax - 10);
}

}  // namespace
}  // namespace tarvex
