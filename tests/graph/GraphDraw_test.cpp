// The graph object's cut: while a section is shown, the data on the removed side of the plane is
// hidden and the rest stays, for each axis and side, for points and for surfaces; the cut takes
// the place of the range clip plane of its name and the other range planes still clip.
#include "graph/GraphDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "../support/PixelProbe.h"
#include "SceneFixture.h"

namespace tarvex {
namespace {

using testing::ExpectProbes;
using testing::FixRange;
using testing::SetSceneData;
using testing::Xyz;

class SectionDrawTest : public testing::SceneTest {};

TEST_F(SectionDrawTest, CutHidesTheRemovedSideOfPoints) {
  for (int axis = 0; axis < 3; ++axis)
    for (int direction : {kSectionMinus, kSectionPlus}) {
      SCOPED_TRACE("axis " + std::to_string(axis) +
                   (direction == kSectionPlus ? ", plus side kept" : ", minus side kept"));
      CGraphDraw g;
      Xyz low{5, 5, 5}, high{5, 5, 5};
      low[axis] = 2;
      high[axis] = 8;
      SetSceneData(g, kStructureScatter, 2, {{0, 0, 0}, {10, 10, 10}, low, high});
      g.GraphPoint.PointType = kPointPixelFixedColor;
      g.GraphPoint.PointSize = 7;
      g.GraphPoint.PointColor = {0, 0, 1};
      // Z is seen edge-on from the front, X and Y from above.
      if (axis == kAxisZ) g.View.SetViewPreset(4);
      g.Section.ShownFlg = true;
      g.Section.SetAxis(axis);
      g.Section.SetDirection(direction);
      const CPixelImage image = Render(g);  // the build puts the plane in the middle, at 5
      EXPECT_DOUBLE_EQ(g.Section.Position[axis], 5);
      const auto l = PixelOf(g, low), h = PixelOf(g, high);
      const bool plus = direction == kSectionPlus;
      ExpectProbes(image,
                   {{"point at 2", l[0], l[1], plus ? 255 : 0, plus ? 255 : 0, 255},
                    {"point at 8", h[0], h[1], plus ? 0 : 255, plus ? 0 : 255, 255}},
                   3, "section_points_" + std::to_string(axis) + "_" + std::to_string(direction));
      // Closed, the cut is gone.
      g.Section.ShownFlg = false;
      ExpectProbes(Redraw(g), {{"point at 2", l[0], l[1], 0, 0, 255}, {"point at 8", h[0], h[1], 0, 0, 255}}, 3,
                   "section_closed");
    }
}

// A surface over x, y in 0 .. 10 with the X range fixed to 2 .. 8: the cut across X keeping the
// plus side at 5 replaces the lower X range plane only; beyond 8 the upper range plane still
// clips.
TEST_F(SectionDrawTest, CutReplacesOnlyTheRangePlaneOfItsName) {
  CGraphDraw g;
  const int n = 11;
  std::vector<Xyz> pts;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) pts.push_back({double(c), double(r), double(r) * 0.1});
  SetSceneData(g, kStructureGrid, 1, pts);
  CGraphDataSet& d = g.DataSet;
  d.ElementCount = (n - 1) * (n - 1);
  d.Elements.resize(static_cast<size_t>(d.ElementCount));
  int e = 0;
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      const uint32_t i = r * n + c;
      const uint32_t idx[4] = {i, i + 1, i + n, i + n + 1};
      d.SetElement(e++, kElementQuad, idx);
    }
  FixRange(g.Scales[kAxisX], 0, 10);
  g.GraphContour.SurfaceType = 1;
  g.GraphContour.SurfaceColor = {1, 0, 0};
  g.Section.ShownFlg = true;
  g.Section.SetAxis(kAxisX);
  g.Section.SetDirection(kSectionPlus);
  CPixelImage image = Render(g);
  // The range after the build: narrow X to 2 .. 8 now and redraw (the mapping stays 0 .. 10).
  g.Scales[kAxisX].ScaleMin = 2;
  g.Scales[kAxisX].ScaleMax = 8;
  g.Section.Position[kAxisX] = 5;
  image = Redraw(g);
  auto at = [&](double x) { return PixelOf(g, {x, 5, 0.5}); };
  const auto a = at(3), b = at(6.5), c = at(9);
  ExpectProbes(image,
               {{"x = 3, cut away", a[0], a[1], 255, 255, 255},
                {"x = 6.5, kept", b[0], b[1], 255, 0, 0},
                {"x = 9, beyond the range", c[0], c[1], 255, 255, 255}},
               3, "section_range_planes");
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// The moving view's stand-in: drawn only while the view moves and only for data over the
// budget; the legend beside the data keeps its every pixel, and the thinned points keep the
// colours of the full ones (the same colour map and range).
class StandInDrawTest : public testing::SceneTest {};

TEST_F(StandInDrawTest, DrawnOnlyWhileMovingAndOnlyForBigData) {
  for (const int side : {20, 120}) {
    SCOPED_TRACE(std::to_string(side * side) + " points");
    CGraphDraw g;
    std::vector<Xyz> pts;
    std::vector<double> values;
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) {
        pts.push_back({double(c), double(r), 0.0});
        values.push_back(c + r);
      }
    SetSceneData(g, kStructureScatter, 3, pts, 1, values);
    g.GraphPoint.PointType = kPointPixelContourColor;
    g.GraphPoint.PointSize = 2;
    g.ContourBar.DrawFlg = true;
    g.ContourBar.Size = 30;
    // The data in the left third, clear of the legend.
    FixRange(g.Scales[kAxisX], 0, 3.0 * (side - 1));
    g.StandInBudget = {1000, 1000};
    const CPixelImage full = Render(g);
    g.BuildStandIn();
    EXPECT_EQ(g.HasStandIn(), side * side > 1000);

    g.ViewMovingFlg = true;
    const CPixelImage moving = Redraw(g);
    EXPECT_EQ(g.StandInDrawn(), g.HasStandIn());
    long differing = 0, legendDiffering = 0, foreign = 0;
    std::set<uint32_t> fullColours;
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) {
        const std::uint8_t* p = full.At(x, y);
        fullColours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      }
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) {
        const std::uint8_t *a = full.At(x, y), *b = moving.At(x, y);
        const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
        differing += !same;
        // The legend stands in the right-hand half of the picture.
        if (x >= full.Width() / 2) legendDiffering += !same;
        foreign += !fullColours.count(uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2]);
      }
    EXPECT_EQ(legendDiffering, 0);
    EXPECT_EQ(foreign, 0) << "the stand-in drew colours the full picture does not have";
    if (g.HasStandIn())
      EXPECT_GT(differing, 0) << "the stand-in looks exactly like the full data";
    else
      EXPECT_EQ(differing, 0);

    // At rest the full lists are back, pixel for pixel.
    g.ViewMovingFlg = false;
    const CPixelImage rest = Redraw(g);
    EXPECT_FALSE(g.StandInDrawn());
    long restDiffering = 0;
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) restDiffering += std::memcmp(full.At(x, y), rest.At(x, y), 3) != 0;
    EXPECT_EQ(restDiffering, 0);
    g.ReleaseGraphics();
  }
}

}  // namespace
}  // namespace tarvex
