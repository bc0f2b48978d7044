// Finding the point under a click: the tolerance square, the nearest point to the viewer, the
// earlier point on equal depth, points outside the scale box, the projected data box, other
// view directions and logarithmic axes; and which settings make data pickable.
#include "model/PointPick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../graph/PickScene.h"

namespace tarvex {
namespace {

using testing::SetPickScene;
using testing::ViewOf;
using testing::Xyz;

struct FindRow {
  const char* name;
  std::vector<Xyz> points;
  int clickNear;              // the point whose projection the click is measured from
  double dxPixels, dyPixels;  // the click's distance from it (pixels, y up)
  int preset;                 // view direction
  int32_t expected;           // index found, -1 for none
};

TEST(FindPoint, Table) {
  const FindRow rows[] = {
      {"a point under the click", {{0.2, 0.3, 0.5}}, 0, 0, 0, 2, 0},
      {"4 pixels off in x and y is within the tolerance", {{0.2, 0.3, 0.5}}, 0, 4.5, -4.5, 2, 0},
      {"6 pixels off in x is not", {{0.2, 0.3, 0.5}}, 0, 6, 0, 2, -1},
      {"6 pixels off in y is not", {{0.2, 0.3, 0.5}}, 0, 0, -6, 2, -1},
      {"of two points within the tolerance the nearer to the viewer wins",
       {{0.5, 0.5, 0.2}, {0.51, 0.5, 0.8}, {0.49, 0.5, 0.4}},
       0,
       0,
       0,
       2,
       1},
      {"on equal depth the earlier point stays", {{0.5, 0.5, 0.5}, {0.505, 0.5, 0.5}}, 1, 0, 0, 2, 0},
      {"a point behind the middle of the box is still found", {{0.5, 0.5, 0.01}}, 0, 0, 0, 2, 0},
      {"a point outside the scale range is skipped, even when nearer",
       {{0.5, 0.5, 0.5}, {0.5, 0.5, 1.5}},
       0,
       0,
       0,
       2,
       0},
      {"the only point outside the scale range finds nothing", {{0.5, 0.5, 0.5}, {1.2, 0.5, 0.5}}, 1, 0, 0, 2, -1},
      {"a click just beyond the data box still finds its edge point",
       {{0.2, 0.3, 0.5}, {0.8, 0.9, 0.5}},
       0,
       -4,
       -4,
       2,
       0},
      {"looking along the data's Y axis from one side", {{0.5, 0.2, 0.5}, {0.5, 0.8, 0.5}}, 0, 0, 0, 4, 0},
      {"and from the other side the other point is nearer", {{0.5, 0.2, 0.5}, {0.5, 0.8, 0.5}}, 0, 0, 0, 3, 1},
      {"the oblique view", {{0.1, 0.1, 0.1}, {0.9, 0.9, 0.9}, {0.5, 0.5, 0.5}}, 2, 0, 0, 0, 2},
  };
  for (const FindRow& row : rows) {
    SCOPED_TRACE(row.name);
    CGraphModel g;
    SetPickScene(g, row.points);
    g.View.SetViewPreset(row.preset);
    const auto v = ViewOf(g, row.points[static_cast<size_t>(row.clickNear)]);
    const PickResult r = FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, v[0] + row.dxPixels * kViewUnitsPerPixel,
                                   v[1] + row.dyPixels * kViewUnitsPerPixel);
    EXPECT_EQ(r.index, row.expected);
  }
}

TEST(FindPoint, LogarithmicAxisAndZoomMoveThePointsTogether) {
  CGraphModel g;
  SetPickScene(g, {{2, 0.5, 0.5}, {50, 0.5, 0.5}, {700, 0.5, 0.5}});
  g.Scales[0].LogScaleFlg = true;
  g.Scales[0].ScaleMin = 1;
  g.Scales[0].ScaleMax = 1000;
  ComputeScales(g.Scales, false);
  g.View.SetDrawScale(250);
  for (int i = 0; i < 3; ++i) {
    const auto v = ViewOf(g, {g.DataSet.Point(i)[0], 0.5, 0.5});
    EXPECT_EQ(FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, v[0], v[1]).index, i);
  }
}

TEST(FindPoint, EmptyDataAndDisjointBoxesFindNothing) {
  CGraphModel g;
  SetPickScene(g, {{0.5, 0.5, 0.5}});
  g.DataSet.PointCount = 0;
  EXPECT_FALSE(FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, 0, 0).Found());
  // All data beyond the scale range: the data box and the scale box do not meet.
  SetPickScene(g, {{2, 2, 2}, {3, 3, 3}});
  ViewBounds box;
  EXPECT_FALSE(ProjectedDataBox(g.View.ModelMatrix(), g.Scales, g.DataSet, box));
}

TEST(IsPickable, SettingsThatShowPoints) {
  struct Row {
    const char* name;
    int structure, format;
    int surface, contourLine, wire, vector, point, line;
    bool pickable;
  };
  const Row rows[] = {
      {"scatter with points", kStructureScatter, 2, 0, 0, 0, 0, 1, 0, true},
      {"scatter with lines", kStructureScatter, 2, 0, 0, 0, 0, 0, 3, true},
      {"scatter with neither points nor lines", kStructureScatter, 2, 2, 2, 2, 2, 0, 0, false},
      {"grid with a surface", kStructureGrid, 1, 2, 0, 0, 0, 0, 0, true},
      {"grid with contour lines only", kStructureGrid, 1, 0, 1, 0, 0, 0, 0, true},
      {"grid with nothing", kStructureGrid, 1, 0, 0, 0, 0, 0, 0, false},
      {"line segments: a surface setting shows nothing", kStructureMesh, 32, 2, 0, 0, 0, 0, 0, false},
      {"line segments with a wireframe", kStructureMesh, 33, 0, 0, 2, 0, 0, 0, true},
      {"mesh with points only", kStructureMesh, 200, 0, 0, 0, 0, 2, 0, true},
      {"vectors with arrows", kStructureVectorPoints, 5, 0, 0, 0, 2, 0, 0, true},
      {"vectors without arrows, points or lines", kStructureVectorPoints, 5, 2, 0, 0, 0, 0, 0, false},
      {"coloured points", kStructureColorPoints, 52, 0, 0, 0, 0, 2, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGraphModel g;
    g.DataSet.StructureType = row.structure;
    g.DataSet.FormatType = row.format;
    g.GraphContour.SurfaceType = row.surface;
    g.GraphContour.ContourLineType = row.contourLine;
    g.GraphContour.WireFrameType = row.wire;
    g.GraphVector.VectorType = row.vector;
    g.GraphPoint.PointType = row.point;
    g.GraphLine.LineType = row.line;
    EXPECT_EQ(IsPickable(g), row.pickable);
  }
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST(FindPoint, PointsTheSectionHidesAreSkipped) {
  // Two points on one line of sight; the nearer one lies on the side the cut removes.
  const std::vector<Xyz> pts = {{0.5, 0.5, 0.2}, {0.5, 0.5, 0.8}};
  for (int direction : {kSectionMinus, kSectionPlus}) {
    SCOPED_TRACE(direction == kSectionPlus ? "plus side kept" : "minus side kept");
    CGraphModel g;
    SetPickScene(g, pts);
    g.Section.ResetRanges(g.Scales);
    g.Section.SetAxis(kAxisZ);
    g.Section.SetDirection(direction);
    const auto v = ViewOf(g, pts[0]);
    double plane[4];
    EXPECT_EQ(ActiveSectionPlane(g, plane), nullptr);  // the dialog is closed: no cut
    EXPECT_EQ(FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, v[0], v[1]).index, 1);
    g.Section.ShownFlg = true;
    EXPECT_EQ(
        FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, v[0], v[1], kPickTolerance, ActiveSectionPlane(g, plane))
            .index,
        direction == kSectionPlus ? 1 : 0);
  }
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// The finding rule written out plainly, one point after the other.
PickResult PlainScan(const CGraphModel& g, double cx, double cy) {
  PickResult best;
  for (int32_t i = 0; i < g.DataSet.PointCount; ++i) {
    const double* p = g.DataSet.Point(i);
    const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
    if (!w.InRange) continue;
    const auto v = MatTransformPoint(g.View.ModelMatrix(), w.x, w.y, w.z);
    if (std::fabs(v[0] - cx) > kPickTolerance || std::fabs(v[1] - cy) > kPickTolerance) continue;
    if (!best.Found() || v[2] > best.depth) best = {i, v[2]};
  }
  return best;
}

// A cloud big enough to be scanned in two halves, whose second half repeats the first (so every
// depth is tied with a point of the other half), with a logarithmic axis and some points beyond
// the range: the same point as the plain scan for clicks all over the picture.
TEST(FindPoint, BigCloudsGiveThePlainScansPoint) {
  CGraphModel g;
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<Xyz> pts(150000);
  for (Xyz& p : pts) p = {u(rng), u(rng), 1.0 + 99.0 * u(rng)};
  pts.insert(pts.end(), pts.begin(), pts.end());
  pts[1000] = {1.5, 0.5, 50};  // beyond X
  SetPickScene(g, pts);
  g.Scales[2].ScaleMin = 1;
  g.Scales[2].ScaleMax = 100;
  g.Scales[2].LogScaleFlg = true;
  ComputeScales(g.Scales, false);
  g.View.SetViewPreset(0);
  int found = 0;
  for (int k = 0; k < 60; ++k) {
    const double cx = -0.6 + 1.2 * u(rng), cy = -0.6 + 1.2 * u(rng);
    const PickResult plain = PlainScan(g, cx, cy);
    const PickResult fast = FindPoint(g.View.ModelMatrix(), g.Scales, g.DataSet, cx, cy);
    ASSERT_EQ(fast.index, plain.index) << "click " << cx << ", " << cy;
    ASSERT_LT(fast.index, 150000) << "the earlier of two equal points";
    found += fast.Found();
  }
  EXPECT_GT(found, 30);
}

}  // namespace
}  // namespace tarvex
