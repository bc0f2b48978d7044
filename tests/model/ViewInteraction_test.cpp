// Mouse and key bindings of the view: which flags start which drag, what a drag or key does to
// the camera in each left-button mode, frame-element drags with their conditions and limits,
// the wheel, and how drags end.
#include "model/ViewInteraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/GraphModel.h"

namespace tarvex {
namespace {

// Compares all sixteen elements of the two matrices within 1e-12 and tags each failure with the
// label and the element index.
void ExpectMatNear(const Mat4& a, const Mat4& b, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << what << " element " << i;
}

// Works on a copy of a, so the caller's matrix is left as it was, and returns whatever MatMultiply
// leaves in it; the argument order therefore follows MatMultiply's own order.
Mat4 Compose(Mat4 a, const Mat4& b) {
  MatMultiply(a, b);
  return a;
}

// Each test gets a model that counts as holding data (four points) and an interaction object built
// on that model.
class ViewInteractionTest : public ::testing::Test {
 protected:
  // Tests that loop over rows call SetUp again, so each row starts from a fresh model and a fresh
  // interaction object.
  void SetUp() override {
    graph_ = std::make_unique<CGraphModel>();
    // Only the count decides whether data is loaded.
    graph_->DataSet.PointCount = 4;
    ui_ = std::make_unique<CViewInteraction>(*graph_);
  }
  // Returns a reference to the model's own camera, so a write such as View().DragMode reaches the
  // same object the interaction reads.
  CViewTransform& View() { return graph_->View; }

  std::unique_ptr<CGraphModel> graph_;
  // Declared after graph_, so it is destroyed before the model it was built from.
  std::unique_ptr<CViewInteraction> ui_;
};

// ---- starting drags -------------------------------------------------------------------------

TEST_F(ViewInteractionTest, RightPressFlagsChooseTheDrag) {
  // One right-button press: its label, the flags passed with it and the drag mode expected
  // afterwards.
  struct Row {
    const char* name;
    int flags;
    int dragMode;
  };
  // A drag starts only with no modifier or exactly one of Shift and Ctrl; both together, or the
  // left button also down, start nothing.
  const Row rows[] = {
      {"right alone turns", kMkRight, kDragRotate},
      {"with Shift zooms", kMkRight | kMkShift, kDragZoom},
      {"with Ctrl moves", kMkRight | kMkControl, kDragMove},
      {"Ctrl and Shift together do nothing", kMkRight | kMkShift | kMkControl, kDragNone},
      {"with the left button held does nothing", kMkRight | kMkLeft, kDragNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts with a move drag running and the left-drag flag set, so every row also shows
    // that a right press clears both, whatever its flags.
    View().DragMode = kDragMove;  // a drag in progress is ended first
    ui_->LeftDragFlg = true;
    ui_->RightButtonDown(30, 40, row.flags);
    EXPECT_EQ(View().DragMode, row.dragMode);
    EXPECT_FALSE(ui_->LeftDragFlg);
    // The last mouse position is checked only when a drag started, because the rows that start
    // none make no claim about it.
    if (row.dragMode != kDragNone) {
      EXPECT_EQ(View().LastMouseX, 30);
      EXPECT_EQ(View().LastMouseY, 40);
    }
  }
}

TEST_F(ViewInteractionTest, NoDragStartsWithoutData) {
  // With zero points neither button starts a drag, whatever the mode or flags.
  graph_->DataSet.PointCount = 0;
  ui_->RightButtonDown(10, 10, kMkRight);
  EXPECT_EQ(View().DragMode, kDragNone);
  ui_->LeftButtonDown(10, 10, kMkLeft);
  EXPECT_FALSE(ui_->LeftDragFlg);
  EXPECT_EQ(View().DragMode, kDragNone);
}

TEST_F(ViewInteractionTest, LeftPressStartsTheModesDrag) {
  // One left-button press: the mode set beforehand, the flags, whether a left drag starts and
  // which drag mode results.
  struct Row {
    const char* name;
    int mode;
    int flags;
    bool drag;
    int dragMode;
  };
  // A single modifier does not change the drag that the mode picks (rotate mode with Shift still
  // rotates). The axis-size and legend-move modes start a frame drag, and a held right button or
  // both modifiers start nothing.
  const Row rows[] = {
      {"zoom mode", kMouseZoom, kMkLeft, true, kDragZoom},
      {"rotate mode with Shift", kMouseRotate, kMkLeft | kMkShift, true, kDragRotate},
      {"move mode with Ctrl", kMouseMove, kMkLeft | kMkControl, true, kDragMove},
      {"axis size", kMouseAxisSize, kMkLeft, true, kDragFrame},
      {"legend move", kMouseLegendMove, kMkLeft, true, kDragFrame},
      {"left with the right button held", kMouseMove, kMkLeft | kMkRight, false, kDragNone},
      {"left with Ctrl and Shift", kMouseMove, kMkLeft | kMkShift | kMkControl, false, kDragNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui_->SetMouseMode(row.mode);
    // A right drag is left running before each press, so the kDragNone rows show that a refused
    // left press still ends it.
    View().DragMode = kDragRotate;  // e.g. a right drag still running
    ui_->LeftButtonDown(5, 6, row.flags);
    EXPECT_EQ(ui_->LeftDragFlg, row.drag);
    EXPECT_EQ(View().DragMode, row.dragMode);
  }
}

// ---- dragging -------------------------------------------------------------------------------

TEST_F(ViewInteractionTest, RightDragTurnsAboutTheScreenAxes) {
  const Mat4 before = View().Rotation();
  ui_->RightButtonDown(100, 100, kMkRight);
  // From (100, 100) to (110, 96) is 10 pixels right and 4 pixels up.
  InteractionResult r = ui_->MouseMove(110, 96, kMkRight);
  EXPECT_TRUE(r.redraw);
  // 10 pixels right and 4 up: one degree per pixel.
  ExpectMatNear(View().Rotation(), Compose(Compose(MatRotateX(-4), MatRotateY(10)), before), "turned");
  // Releasing the right button ends the rotate drag.
  ui_->RightButtonUp();
  EXPECT_EQ(View().DragMode, kDragNone);
  // Moves after the release change nothing and need no redraw.
  r = ui_->MouseMove(200, 200, 0);
  EXPECT_FALSE(r.redraw);
  // The rotation is still the one the drag produced.
  ExpectMatNear(View().Rotation(), Compose(Compose(MatRotateX(-4), MatRotateY(10)), before), "after release");
}

TEST_F(ViewInteractionTest, LeftDragInGraphModesMovesTheCamera) {
  ui_->SetMouseMode(kMouseMove);
  ui_->LeftButtonDown(50, 50, kMkLeft);
  ui_->MouseMove(60, 45, kMkLeft);
  // Moving 10 right and 5 up (y from 50 to 45) gives a shift of 0.05 and 0.025: 0.005 view units
  // per pixel, with upward on screen counted as positive y.
  EXPECT_NEAR(View().TranslationX(), 10 * 0.005, 1e-12);
  EXPECT_NEAR(View().TranslationY(), 5 * 0.005, 1e-12);

  ui_->SetMouseMode(kMouseZoom);
  ui_->LeftButtonDown(0, 0, kMkLeft);
  ui_->MouseMove(8, 0, kMkLeft);  // right enlarges: (8 - 0) / 4
  // Starting from 100, which is above 75, the amount 2 multiplies the scale: 100 × 1.02² = 104.04.
  EXPECT_NEAR(View().DrawScale(), 100 * std::pow(1.02, 2.0), 1e-9);

  // The first move without the left button ends the drag without moving.
  const double scale = View().DrawScale();
  // A move with no button flags returns a redraw, ends the left drag and applies no movement.
  EXPECT_TRUE(ui_->MouseMove(40, 0, 0).redraw);
  EXPECT_FALSE(ui_->LeftDragFlg);
  EXPECT_EQ(View().DragMode, kDragNone);
  EXPECT_EQ(View().DrawScale(), scale);
}

TEST_F(ViewInteractionTest, FrameElementDrags) {
  // One frame drag: the mode, the visibility and value conditions, the expected sizes and
  // positions of the axis and legend, and which of the two must be rebuilt.
  struct Row {
    const char* name;
    int mode;
    bool axisShown, axisAtWindow, legendShown, hasValues;
    // Expected after a drag of 10 right and 4 down from (100, 100).
    double axisSize, axisX, axisY, legendSize, legendX, legendY;
    bool rebuildAxis, rebuildLegend;
  };
  // A drag 10 right and 4 down gives an amount of (20 − 8) × 0.25 = 3, so a size of 100 grows to
  // 100 × 1.02³ ≈ 106.12.
  const double grown = 100 * std::pow(1.02, (10 * 2 - 4 * 2) * 0.25);
  // Defaults are axis size 100 at (−150, −150) and legend size 100 at (200, 0). A move shifts x by
  // −2 per pixel right and y by +2 per pixel down (−150 → −170, −150 → −142). Axis drags need the
  // axes shown, and an axis move also needs the window position type; a legend size drag needs
  // values and a legend move needs the legend shown. Only a size change asks for a rebuild.
  const Row rows[] = {
      {"axis size", kMouseAxisSize, true, true, true, true, grown, -150, -150, 100, 200, 0, true, false},
      {"axis size, axes hidden", kMouseAxisSize, false, true, true, true, 100, -150, -150, 100, 200, 0, false, false},
      {"axis move", kMouseAxisMove, true, true, true, true, 100, -170, -142, 100, 200, 0, false, false},
      {"axis move, axes at the origin", kMouseAxisMove, true, false, true, true, 100, -150, -150, 100, 200, 0, false,
       false},
      {"legend size", kMouseLegendSize, true, true, true, true, 100, -150, -150, grown, 200, 0, false, true},
      {"legend size, no values", kMouseLegendSize, true, true, true, false, 100, -150, -150, 100, 200, 0, false, false},
      {"legend move", kMouseLegendMove, true, true, true, true, 100, -150, -150, 100, 180, 8, false, false},
      {"legend move, legend hidden", kMouseLegendMove, true, true, false, true, 100, -150, -150, 100, 200, 0, false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    graph_->AxisDraw.DrawFlg = row.axisShown;
    graph_->AxisDraw.PositionType = row.axisAtWindow ? kAxisAtWindowPosition : kAxisAtOrigin;
    graph_->ContourBar.DrawFlg = row.legendShown;
    graph_->ColorMap.HasValuesFlg = row.hasValues;
    // Kept so the check below can show that a frame drag leaves the camera alone.
    const Mat4 rotation = View().Rotation();
    ui_->SetMouseMode(row.mode);
    ui_->LeftButtonDown(100, 100, kMkLeft);
    const InteractionResult r = ui_->MouseMove(110, 104, kMkLeft);
    EXPECT_TRUE(r.redraw);
    EXPECT_EQ(r.rebuildAxis, row.rebuildAxis);
    EXPECT_EQ(r.rebuildLegend, row.rebuildLegend);
    EXPECT_NEAR(graph_->AxisDraw.Size, row.axisSize, 1e-9);
    EXPECT_DOUBLE_EQ(graph_->AxisDraw.DrawPosition.x, row.axisX);
    EXPECT_DOUBLE_EQ(graph_->AxisDraw.DrawPosition.y, row.axisY);
    EXPECT_NEAR(graph_->ContourBar.Size, row.legendSize, 1e-9);
    EXPECT_DOUBLE_EQ(graph_->ContourBar.DrawPosition.x, row.legendX);
    EXPECT_DOUBLE_EQ(graph_->ContourBar.DrawPosition.y, row.legendY);
    // Frame drags leave the camera alone.
    ExpectMatNear(View().Rotation(), rotation, "camera");
    EXPECT_EQ(View().DrawScale(), 100.0);
  }
}

TEST_F(ViewInteractionTest, AxisSizeDragStopsAtItsLimits) {
  ui_->SetMouseMode(kMouseAxisSize);
  ui_->LeftButtonDown(0, 0, kMkLeft);
  // 2000 pixels right is far beyond the range, so the size stops at 999.
  ui_->MouseMove(2000, 0, kMkLeft);
  EXPECT_EQ(graph_->AxisDraw.Size, 999.0);
  // Moving back to −3000 drops the size to its lower limit of 10.
  ui_->MouseMove(-3000, 0, kMkLeft);
  EXPECT_EQ(graph_->AxisDraw.Size, 10.0);
}

TEST(ElementZoomTest, MultiplicativeAboveThreeQuartersLinearBelowAndLimited) {
  struct Row {
    double size, amount, expected;
  };
  // At 75 or below the amount is added (75 + 5 = 80); above 75 the size is multiplied by
  // 1.02^amount. Results are clamped to [10, 999]: 20 − 30 goes to 10, and 900 × 1.02¹⁰ ≈ 1097
  // goes to 999.
  const Row rows[] = {
      {75, 5, 80},
      {75.0001, 5, 75.0001 * std::pow(1.02, 5.0)},
      {100, -10, 100 * std::pow(1.02, -10.0)},
      {20, -30, 10},
      {900, 10, 999},
  };
  for (const Row& row : rows) EXPECT_NEAR(ElementZoom(row.size, row.amount), row.expected, 1e-9) << row.size;
}

// ---- ending drags ---------------------------------------------------------------------------

TEST_F(ViewInteractionTest, DragsEnd) {
  ui_->RightButtonDown(1, 1, kMkRight);
  View().ViewChanged = false;
  // A middle-button release also ends a right drag and marks the view as changed.
  ui_->MiddleButtonUp();
  EXPECT_EQ(View().DragMode, kDragNone);
  EXPECT_TRUE(View().ViewChanged);

  ui_->LeftButtonDown(1, 1, kMkLeft);
  // Releasing after a left press ends the left drag and asks for a redraw.
  EXPECT_TRUE(ui_->LeftButtonUp().redraw);
  EXPECT_FALSE(ui_->LeftDragFlg);
  EXPECT_EQ(View().DragMode, kDragNone);
  // A release without a left drag needs no redraw.
  EXPECT_FALSE(ui_->LeftButtonUp().redraw);

  ui_->LeftButtonDown(1, 1, kMkLeft);
  // Changing the mouse mode during a left drag ends the drag and records the new mode.
  ui_->SetMouseMode(kMouseRotate);
  EXPECT_FALSE(ui_->LeftDragFlg);
  EXPECT_EQ(View().DragMode, kDragNone);
  EXPECT_EQ(ui_->LeftButtonMode, kMouseRotate);
}

// ---- wheel and keys -------------------------------------------------------------------------

TEST_F(ViewInteractionTest, WheelZoomsWithOrWithoutData) {
  struct Row {
    double start;
    int delta;
    bool data;
    double expected;
  };
  // A wheel delta of ±120 gives an amount of ∓6: 120 zooms out to 100 × 1.02⁻⁶, and −120 zooms in
  // even with no data. At 50, which is below 75, the step is linear: 50 − 6 = 44.
  const Row rows[] = {
      {100, 120, true, 100 * std::pow(1.02, -6.0)},
      {100, -120, false, 100 * std::pow(1.02, 6.0)},
      {50, 120, true, 44},
  };
  for (const Row& row : rows) {
    SetUp();
    graph_->DataSet.PointCount = row.data ? 4 : 0;
    View().SetDrawScale(row.start);
    // A rotate drag is left running to show that the wheel ends it.
    View().DragMode = kDragRotate;
    EXPECT_TRUE(ui_->Wheel(row.delta).redraw);
    EXPECT_NEAR(View().DrawScale(), row.expected, 1e-9) << row.start << " " << row.delta;
    EXPECT_EQ(View().DragMode, kDragNone);
  }
}

TEST_F(ViewInteractionTest, ArrowKeysByModifierAndMode) {
  // The expected result of a row, turned into the wanted scale, shift or rotation by the switch
  // below.
  enum Effect { kNothing, kZoomedIn, kMovedRight, kMovedUp, kTurnedY, kTurnedXUp, kTurnedZ };
  struct Row {
    const char* name;
    int mode;
    ArrowKey key;
    bool ctrl, shift, data;
    Effect effect;
  };
  // Ctrl turns the view in any mode, and Shift turns it about the viewing direction. Plain arrows
  // act by the left-button mode and do nothing in the frame modes. With no data nothing changes,
  // even with Ctrl.
  const Row rows[] = {
      {"zoom mode, Right", kMouseZoom, kArrowRight, false, false, true, kZoomedIn},
      {"move mode, Right", kMouseMove, kArrowRight, false, false, true, kMovedRight},
      {"move mode, Up", kMouseMove, kArrowUp, false, false, true, kMovedUp},
      {"rotate mode, Right", kMouseRotate, kArrowRight, false, false, true, kTurnedY},
      {"Ctrl turns in any mode", kMouseAxisMove, kArrowRight, true, false, true, kTurnedY},
      {"Ctrl+Up turns about the horizontal axis", kMouseZoom, kArrowUp, true, false, true, kTurnedXUp},
      {"Shift turns about the viewing direction", kMouseMove, kArrowRight, false, true, true, kTurnedZ},
      {"frame modes ignore plain arrows", kMouseLegendSize, kArrowRight, false, false, true, kNothing},
      {"no data", kMouseMove, kArrowRight, true, false, false, kNothing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    graph_->DataSet.PointCount = row.data ? 4 : 0;
    ui_->SetMouseMode(row.mode);
    const Mat4 r0 = View().Rotation();
    // Every row expects a redraw, including the rows where nothing changes.
    EXPECT_TRUE(ui_->ArrowKeyDown(row.key, row.ctrl, row.shift).redraw);
    // The step is read from the camera after the call, so the expected turns use whatever value
    // the camera holds.
    const double step = View().KeySettingRotateDelta;
    Mat4 wantRotation = r0;
    double wantScale = 100, wantX = 0, wantY = 0;
    switch (row.effect) {
      case kZoomedIn:
        // In zoom mode, Right gives an amount of 1.25; the start of 100 is above 75, so it
        // multiplies.
        wantScale = 100 * std::pow(1.02, 1.25);
        break;
      case kMovedRight:
        // One Right press in move mode shifts the view 0.025 view units.
        wantX = 0.025;
        break;
      case kMovedUp:
        wantY = 0.025;
        break;
      case kTurnedY:
        wantRotation = Compose(MatRotateY(step), r0);
        break;
      case kTurnedXUp:
        // Ctrl+Up turns by minus the step about the screen's X axis.
        wantRotation = Compose(MatRotateX(-step), r0);
        break;
      case kTurnedZ:
        wantRotation = Compose(MatRotateZ(step), r0);
        break;
      case kNothing:
        break;
    }
    EXPECT_NEAR(View().DrawScale(), wantScale, 1e-9);
    EXPECT_NEAR(View().TranslationX(), wantX, 1e-12);
    EXPECT_NEAR(View().TranslationY(), wantY, 1e-12);
    ExpectMatNear(View().Rotation(), wantRotation, "rotation");
  }
}

}  // namespace
}  // namespace tarvex
