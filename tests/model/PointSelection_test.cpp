// The selection state: marking and unmarking points through left presses in the
// point-information mode, label hit tests, drags and deletion, the label texts of every data
// format, the leader lines' ends and the marked points as a table.
#include "model/PointSelection.h"

#include <gtest/gtest.h>

#include "../graph/PickScene.h"
#include "model/ViewInteraction.h"

namespace tarvex {
namespace {

using testing::PixelOf;
using testing::SetPickScene;
using testing::ViewOf;
using testing::Xyz;

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_.LeftButtonMode = kMousePointInfo;
    // What the window does before a hit test: the labels get their sizes (here 60 × 30 pixels).
    ui_.RefreshLabels = [this] {
      for (MarkerRecord& m : g_.Selection.Markers) m.LabelSize[0] = 0.3, m.LabelSize[1] = 0.15;
    };
  }
  // A left press (and release) at a data point moved by (dx, dy) pixels, y down.
  void Click(const Xyz& p, bool ctrl = false, int dx = 0, int dy = 0) {
    const auto px = PixelOf(g_, p, dx, dy);
    ui_.LeftButtonDown(px[0], px[1], kMkLeft | (ctrl ? kMkControl : 0));
    ui_.LeftButtonUp();
  }
  std::vector<int32_t> Marked() const {
    std::vector<int32_t> out;
    for (const MarkerRecord& m : g_.Selection.Markers) out.push_back(m.PointIndex);
    return out;
  }

  CGraphModel g_;
  CViewInteraction ui_{g_};
};

TEST_F(SelectionTest, ClicksMarkAndCtrlClicksUnmark) {
  const std::vector<Xyz> pts = {{0.2, 0.2, 0.5}, {0.6, 0.6, 0.5}, {0.61, 0.2, 0.5}, {0.8, 0.2, 0.5}};
  SetPickScene(g_, pts);
  Click(pts[0]);
  Click(pts[0], false, 2, 1);  // the same point again: still one marker
  Click(pts[1]);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(g_.Selection.MarkersChangedFlg);
  EXPECT_TRUE(g_.Selection.PickAttemptedFlg);
  Click({0.4, 0.8, 0.5});  // nothing there
  EXPECT_EQ(Marked().size(), 2u);
  Click(pts[0], true);  // Ctrl on a marked point removes its marker
  EXPECT_EQ(Marked(), (std::vector<int32_t>{1}));
  // Ctrl on an unmarked point 0.2 world units below the marker: too far (0.035), nothing goes.
  Click(pts[2], true);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{1}));
}

TEST_F(SelectionTest, CtrlRemovalDistanceIsMeasuredOnTheScreen) {
  struct Row {
    const char* name;
    double gap;  // distance between the marked and the clicked point, data = world units
    double zoom;
    bool removed;
  };
  const Row rows[] = {
      {"0.03 apart at 100 %", 0.03, 100, true},
      {"0.04 apart at 100 %", 0.04, 100, false},
      {"0.04 apart at 50 % is 0.02 on the screen", 0.04, 50, true},
      {"0.03 apart at 200 % is 0.06 on the screen", 0.03, 200, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Xyz> pts = {{0.5, 0.5, 0.5}, {0.5 + row.gap, 0.5, 0.5}};
    SetPickScene(g_, pts);
    g_.View.SetDrawScale(row.zoom);
    g_.Selection.Clear();
    Click(pts[0]);
    ASSERT_EQ(Marked().size(), 1u);
    // Click the unmarked point from beyond the marked one, so the pick finds it and not the mark.
    Click(pts[1], true, 3, 0);
    ASSERT_EQ(g_.Selection.PickRecord.PointIndex, 1);
    EXPECT_EQ(Marked().empty(), row.removed);
  }
}

TEST_F(SelectionTest, NothingIsMarkedOnUnpickableDataOrOutsideTheWindow) {
  const std::vector<Xyz> pts = {{0.5, 0.5, 0.5}};
  SetPickScene(g_, pts);
  g_.GraphPoint.PointType = 0;
  g_.GraphLine.LineType = 0;
  Click(pts[0]);
  EXPECT_TRUE(Marked().empty());
  g_.GraphPoint.PointType = 1;
  ui_.LeftButtonDown(-1, 200, kMkLeft);
  ui_.LeftButtonDown(200, 401, kMkLeft);
  EXPECT_TRUE(Marked().empty());
  EXPECT_FALSE(g_.Selection.PickAttemptedFlg);
  // A point outside the scale range cannot be marked.
  SetPickScene(g_, {{0.5, 0.5, 0.5}, {0.5, 1.5, 0.5}});
  g_.View.SetViewPreset(4);  // both on one line of sight
  Click({0.5, 1.5, 0.5});
  EXPECT_EQ(Marked(), (std::vector<int32_t>{0}));
}

TEST_F(SelectionTest, LabelsAreHitDraggedAndDeleted) {
  const std::vector<Xyz> pts = {{0.3, 0.3, 0.5}, {0.31, 0.33, 0.5}, {0.7, 0.7, 0.5}};
  SetPickScene(g_, pts);
  Click(pts[0]);
  Click(pts[1]);
  Click(pts[2]);
  ASSERT_EQ(Marked().size(), 3u);
  // The labels of points 0 and 1 overlap: a right press where both lie hits the last added.
  const auto label = PixelOf(g_, pts[0], static_cast<int>(kLabelOffsetX / kViewUnitsPerPixel),
                             -static_cast<int>(kLabelOffsetY / kViewUnitsPerPixel));
  const InteractionResult r = ui_.RightButtonDown(label[0] + 10, label[1], kMkRight);
  EXPECT_TRUE(r.showMarkerMenu);
  EXPECT_EQ(g_.Selection.HitLabelIndex, 1);
  EXPECT_EQ(g_.View.DragMode, kDragNone);  // the press started no turn
  ASSERT_TRUE(g_.Selection.DeleteHit());
  EXPECT_EQ(Marked(), (std::vector<int32_t>{0, 2}));
  EXPECT_FALSE(g_.Selection.DeleteHit());  // a remembered index that names nothing any more
  EXPECT_EQ(Marked().size(), 2u);

  // A left press on point 0's label grabs it; the drag moves the label with the mouse.
  const double before[2] = {g_.Selection.Markers[0].LabelOffset[0], g_.Selection.Markers[0].LabelOffset[1]};
  ui_.LeftButtonDown(label[0], label[1], kMkLeft);
  EXPECT_TRUE(g_.Selection.Markers[0].Highlighted);
  EXPECT_EQ(Marked().size(), 2u);  // a press on a label marks nothing
  ui_.MouseMove(label[0] + 20, label[1] - 10, kMkLeft);
  EXPECT_DOUBLE_EQ(g_.Selection.Markers[0].LabelOffset[0], before[0] + 20 * kViewUnitsPerPixel);
  EXPECT_DOUBLE_EQ(g_.Selection.Markers[0].LabelOffset[1], before[1] + 10 * kViewUnitsPerPixel);
  ui_.LeftButtonUp();
  EXPECT_FALSE(g_.Selection.Markers[0].Highlighted);
  EXPECT_FALSE(g_.Selection.LabelHitFlg);
  // Elsewhere a right press turns the graph as usual.
  ui_.RightButtonDown(5, 5, kMkRight);
  EXPECT_EQ(g_.View.DragMode, kDragRotate);
}

TEST(LabelLines, EveryFormatShowsItsValues) {
  struct Row {
    const char* name;
    int structure, format, width;
    std::vector<double> values;  // the first point's row
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"point list without values", kStructureGrid, 1, 0, {}, {"No.1", "X=0.500, Y=12.50, Z=150.0"}},
      {"values", kStructureScatter, 3, 1, {2.5}, {"No.1", "X=0.500, Y=12.50, Z=150.0", "Data=2.500"}},
      {"line segments with values",
       kStructureMesh,
       33,
       1,
       {-0.25},
       {"No.1", "X=0.500, Y=12.50, Z=150.0", "Data=-0.250"}},
      {"vectors",
       kStructureVectorPoints,
       5,
       3,
       {3, 0, 4},
       {"No.1", "X=0.500, Y=12.50, Z=150.0", "Vx=3.000, Vy=0.000, Vz=4.000, Length=5.000"}},
      {"vectors with values",
       kStructureVectorPoints,
       6,
       4,
       {0, 3, 4, 7},
       {"No.1", "X=0.500, Y=12.50, Z=150.0", "Vx=0.000, Vy=3.000, Vz=4.000, Length=5.000, Data=7.000"}},
      {"bubbles", kStructureScatter, 23, 2, {0.5, 9}, {"No.1", "X=0.500, Y=12.50, Z=150.0", "R=0.500, Data=9.000"}},
      {"coloured points",
       kStructureColorPoints,
       52,
       4,
       {1, 0.5, 0, 1},
       {"No.1", "X=0.500, Y=12.50, Z=150.0", "R=1.000, G=0.500, B=0.000, A=1.000"}},
      {"sectioned file: the index as ID",
       kStructureMesh,
       200,
       1,
       {2},
       {"No.1", "ID=0, X=0.500, Y=12.50, Z=150.0", "Data=2.000"}},
      {"sectioned file with numbers: the number as ID",
       kStructureMesh,
       201,
       1,
       {2},
       {"No.1", "ID=7001, X=0.500, Y=12.50, Z=150.0", "Data=2.000"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGraphDataSet d;
    d.StructureType = row.structure;
    d.FormatType = row.format;
    d.PointCount = 1;
    d.Points.assign({0.5, 12.5, 150.0});
    d.ValueWidth = row.width;
    d.ValueCount = row.width > 0 ? 1 : 0;
    d.Values.assign(row.values.begin(), row.values.end());
    if (row.format == 201) {
      d.PointNumbers.assign({7001});
      d.PointNumberCount = 1;
    }
    EXPECT_EQ(LabelLines(MakeMarker(d, 0), 1, d, LabelStyle{}), row.lines);
  }
}

TEST(LabelLines, ValuesBeyondTheValueRowsAreLeftOut) {
  CGraphDataSet d;
  d.FormatType = 3;
  d.PointCount = 2;
  d.Points.assign({0, 0, 0, 1, 1, 1});
  d.ValueWidth = 1;
  d.ValueCount = 1;
  d.Values.assign({5});
  EXPECT_EQ(LabelLines(MakeMarker(d, 1), 2, d, LabelStyle{}),
            (std::vector<std::string>{"No.2", "X=1.000, Y=1.000, Z=1.000"}));
}

TEST(LeaderLine, RunsToTheNearestFacingEdge) {
  struct Row {
    const char* name;
    double px, py;
    bool drawn;
    double x0, y0, x1, y1;
  };
  // The box: centre (1, 0), 0.4 × 0.2.
  const Row rows[] = {
      {"point to the left: left edge", 0, 0, true, 0.025, 0, 0.8, 0},
      {"point to the right: right edge", 2, 0, true, 2 - 0.025, 0, 1.2, 0},
      {"point below: bottom edge", 1, -1, true, 1, -1 + 0.025, 1, -0.1},
      {"point above: top edge", 1, 1, true, 1, 1 - 0.025, 1, 0.1},
      {"below and left, the bottom edge nearer", 0.7, -1, true, 0.7 + 0.3 * 0.025 / std::hypot(0.3, 0.9),
       -1 + 0.9 * 0.025 / std::hypot(0.3, 0.9), 1, -0.1},
      {"an edge closer than the gap: from the point itself", 0.79, 0, true, 0.79, 0, 0.8, 0},
      {"inside the box: no line", 1.1, 0.05, false, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double line[4] = {};
    ASSERT_EQ(LeaderLine(row.px, row.py, 1, 0, 0.4, 0.2, line), row.drawn);
    if (!row.drawn) continue;
    EXPECT_NEAR(line[0], row.x0, 1e-12);
    EXPECT_NEAR(line[1], row.y0, 1e-12);
    EXPECT_NEAR(line[2], row.x1, 1e-12);
    EXPECT_NEAR(line[3], row.y1, 1e-12);
  }
}

TEST(MarkersAsTable, HeaderOfTheLabelNamesAndOneRowPerMarker) {
  CGraphDataSet d;
  d.StructureType = kStructureVectorPoints;
  d.FormatType = 5;
  d.PointCount = 2;
  d.Points.assign({0.1, 2, -3, 4e-7, 5, 6});
  d.ValueWidth = 3;
  d.ValueCount = 2;
  d.Values.assign({3, 0, 4, 1, 2, 2});
  const std::vector<MarkerRecord> markers = {MakeMarker(d, 1), MakeMarker(d, 0)};
  EXPECT_EQ(MarkersAsTable(markers, d),
            "No.\tX\tY\tZ\tVx\tVy\tVz\tLength\n"
            "1\t4e-07\t5\t6\t1\t2\t2\t3\n"
            "2\t0.1\t2\t-3\t3\t0\t4\t5\n");
  d.FormatType = 200;
  d.StructureType = kStructureMesh;
  d.ValueWidth = 0;
  d.ValueCount = 0;
  EXPECT_EQ(MarkersAsTable(std::vector<MarkerRecord>{MakeMarker(d, 1)}, d), "No.\tID\tX\tY\tZ\n1\t1\t4e-07\t5\t6\n");
}

}  // namespace
}  // namespace tarvex
