// The marked points drawn off-screen: the label beside its point with its white box, black
// frame and text, the leader line from the point to the facing edge, the green box of a grabbed
// label, and the labels following the point when the view turns.
#include "graph/PointInfoDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../support/PixelProbe.h"
#include "SceneFixture.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

using testing::ExpectProbes;
using testing::SetSceneData;
using testing::Xyz;

// Whether a pixel within r of (x, row) is nearly black (a line of width 1 may fall on either
// neighbour of the ideal pixel).
bool DarkNear(const CPixelImage& image, int x, int row, int r = 1) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = row + dy;
      if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height()) continue;
      const std::uint8_t* p = image.At(px, py);
      if (p[0] < 90 && p[1] < 90 && p[2] < 90) return true;
    }
  return false;
}

class PointInfoDrawTest : public testing::SceneTest {};

TEST_F(PointInfoDrawTest, LabelWithFrameAndLeaderLineBesideItsPoint) {
  CGraphDraw g;
  const Xyz marked{2, 3, 5};
  SetSceneData(g, kStructureScatter, 2, {{0, 0, 0}, {10, 10, 10}, marked});
  g.Window.BackColor = {0.6, 0.6, 0.9};
  g.GraphPoint.PointType = kPointPixelFixedColor;
  g.GraphPoint.PointColor = {0, 0, 1};
  MarkerRecord m = MakeMarker(g.DataSet, 2);
  m.LabelOffset[0] = 0.3;
  m.LabelOffset[1] = 0.25;
  g.Selection.Markers.push_back(m);
  CPixelImage image = Render(g);

  const MarkerRecord& drawn = g.Selection.Markers[0];
  ASSERT_GT(drawn.LabelSize[0], 0.1) << "the label has its size once drawn";
  ASSERT_GT(drawn.LabelSize[1], 0.05);
  ASSERT_EQ(g.PointInfoDrawer.Labels.size(), 1u);
  const auto p = PixelOf(g, marked);
  const double cx = p[0] + 0.3 * 200, cy = p[1] + 0.25 * 200;
  const double hw = drawn.LabelSize[0] * 100, hh = drawn.LabelSize[1] * 100;
  const int left = static_cast<int>(cx - hw), right = static_cast<int>(cx + hw);
  const int bottom = static_cast<int>(cy - hh), top = static_cast<int>(cy + hh);
  ASSERT_TRUE(left > 2 && right < testing::kSceneSize - 3 && top < testing::kSceneSize - 3);
  ExpectProbes(image,
               {{"the point", p[0], p[1], 0, 0, 255},
                {"inside the box by its left edge", left + 3, static_cast<int>(cy), 255, 255, 255},
                {"inside the box by its bottom edge", static_cast<int>(cx), bottom + 3, 255, 255, 255},
                {"above the box", static_cast<int>(cx), top + 4, 153, 153, 230},
                {"right of the box", right + 4, static_cast<int>(cy), 153, 153, 230}},
               3, "point_label");
  EXPECT_TRUE(DarkNear(image, left, static_cast<int>(cy))) << "frame, left edge";
  EXPECT_TRUE(DarkNear(image, static_cast<int>(cx), top)) << "frame, top edge";
  int ink = 0;
  for (int row = bottom + 3; row < top - 3; ++row)
    for (int x = left + 3; x < right - 3; ++x) ink += image.At(x, row)[0] < 100;
  EXPECT_GT(ink, 100) << "the text";

  // The leader line runs from near the point to the middle of the facing edge.
  double line[4];
  ASSERT_TRUE(LeaderLine(0, 0, 0.3, 0.25, drawn.LabelSize[0], drawn.LabelSize[1], line));
  for (double t : {0.2, 0.5, 0.8}) {
    const int x = static_cast<int>(p[0] + (line[0] + (line[2] - line[0]) * t) * 200);
    const int row = static_cast<int>(p[1] + (line[1] + (line[3] - line[1]) * t) * 200);
    EXPECT_TRUE(DarkNear(image, x, row)) << "leader line at " << t;
  }
  // No line within the gap around the point: the point's own square is all that is there.
  EXPECT_FALSE(DarkNear(image, p[0] + 5, p[1] + 5, 0));
  if (HasFailure()) {
    image.SetPath(std::string(TARVEX_BINARY_DIR) + "/point_label_lines.png");
    image.Save();
    ADD_FAILURE() << "picture written to " << image.Path();
  }

  // A grabbed label shows the green box instead of its frame.
  g.Selection.Markers[0].Highlighted = true;
  image = Redraw(g);
  const std::uint8_t* edge = image.At(left, static_cast<int>(cy));
  bool green = false;
  for (int dx = -1; dx <= 1; ++dx) {
    const std::uint8_t* q = image.At(left + dx, static_cast<int>(cy));
    green = green || (q[0] < 40 && q[1] > 200 && q[2] < 40);
  }
  EXPECT_TRUE(green) << int(edge[0]) << " " << int(edge[1]) << " " << int(edge[2]);
}

TEST_F(PointInfoDrawTest, LabelsFollowTheirPointsAndGoWithTheMarkers) {
  CGraphDraw g;
  const Xyz marked{8, 2, 5};
  SetSceneData(g, kStructureScatter, 2, {{0, 0, 0}, {10, 10, 10}, marked});
  g.GraphPoint.PointType = kPointPixelFixedColor;
  MarkerRecord m = MakeMarker(g.DataSet, 2);
  m.LabelOffset[0] = -0.25;
  m.LabelOffset[1] = 0.3;
  g.Selection.Markers.push_back(m);
  Render(g);
  // Turned a quarter about the viewing direction, the point and its label move together.
  g.View.SetRotation(MatRotateZ(90));
  g.View.ViewChanged = true;
  const CPixelImage turned = Redraw(g);
  const auto p = PixelOf(g, marked);
  const int cx = static_cast<int>(p[0] - 0.25 * 200), cy = static_cast<int>(p[1] + 0.3 * 200);
  EXPECT_TRUE(DarkNear(turned, cx - static_cast<int>(g.Selection.Markers[0].LabelSize[0] * 100), cy))
      << "the frame beside the turned point";
  // Emptied markers leave no label behind.
  g.Selection.Clear();
  const CPixelImage empty = Redraw(g);
  EXPECT_TRUE(g.PointInfoDrawer.Labels.empty());
  int dark = 0;
  for (int row = 0; row < empty.Height(); ++row)
    for (int x = 0; x < empty.Width(); ++x) dark += empty.At(x, row)[0] < 90;
  EXPECT_LT(dark, 3 * 25 + 5) << "only the three points";
}

}  // namespace
}  // namespace tarvex
