// Mouse and keyboard bindings of the view onto the camera and the frame-element settings.
#include "model/ViewInteraction.h"

#include <algorithm>
#include <cmath>

#include "model/GraphModel.h"

namespace tarvex {

namespace {

// Flags of a left press that counts: left alone, with Shift, or with Ctrl.
bool IsLeftPress(int flags) {
  // Exact comparisons: Shift and Ctrl together, or another button held as well, do not count as a
  // left press.
  return flags == kMkLeft || flags == (kMkLeft | kMkShift) || flags == (kMkLeft | kMkControl);
}

}  // namespace

double ElementZoom(double size, double amount) {
  // Size 100 with amount 5 gives 100 × 1.02⁵ ≈ 110.4, while size 50 with amount 5 gives 55. The
  // result is then held within 10 .. 999.
  const double s = size > 75.0 ? size * std::pow(1.02, amount) : size + amount;
  return std::clamp(s, 10.0, 999.0);
}

bool CViewInteraction::HasData() const { return graph_.DataSet.PointCount > 0; }

void CViewInteraction::SetMouseMode(int mode) {
  // A grabbed label lets go whichever mode comes next.
  graph_.Selection.EndDrag();
  // The selection is let go before the mode changes, because EndDrag below releases the label only
  // while the mode is still point information.
  LeftButtonMode = mode;
  EndDrag();
}

void CViewInteraction::EndDrag() {
  LeftDragFlg = false;
  graph_.View.DragMode = kDragNone;
  // This is set even when no drag was running, so every call marks the view-dependent lists stale.
  graph_.View.ViewChanged = true;
  if (LeftButtonMode == kMousePointInfo) graph_.Selection.EndDrag();
}

bool CViewInteraction::InsideWindow(int x, int y) const {
  // The right and bottom edges count as inside: x equal to the window width passes.
  return x >= 0 && y >= 0 && x <= graph_.View.WindowWidth() && y <= graph_.View.WindowHeight();
}

void CViewInteraction::EnsureLabelSizes() {
  // RefreshLabels may be left empty. The check keeps an unset callback from being called.
  if (RefreshLabels && graph_.Selection.LabelSizesMissing()) RefreshLabels();
}

InteractionResult CViewInteraction::RightButtonDown(int x, int y, int flags) {
  if (!HasData()) return {};
  EndDrag();
  // Only a right press alone, or with exactly one of Shift or Ctrl, starts anything. Other
  // combinations return after the drag has ended.
  if (flags != kMkRight && flags != (kMkRight | kMkShift) && flags != (kMkRight | kMkControl)) return {};
  LeftDragFlg = false;
  CViewTransform& v = graph_.View;
  if (LeftButtonMode == kMousePointInfo && InsideWindow(x, y)) {
    CPointSelection& s = graph_.Selection;
    EnsureLabelSizes();
    const auto at = v.ScreenToView(x, y);
    // A hit opens the marker menu instead of starting a drag. The highlights are cleared, so no
    // label looks grabbed while the menu is shown.
    if (s.HitTestLabel(v.ModelMatrix(), graph_.Scales, at[0], at[1]) >= 0) {
      for (MarkerRecord& m : s.Markers) m.Highlighted = false;
      s.MenuPendingFlg = true;
      return {.redraw = true, .showMarkerMenu = true};
    }
  }
  v.LastMouseX = x;
  v.LastMouseY = y;
  v.ViewChanged = true;
  v.DragMode = (flags & kMkControl) ? kDragMove : (flags & kMkShift) ? kDragZoom : kDragRotate;
  return {};
}

InteractionResult CViewInteraction::RightButtonUp() {
  InteractionResult r;
  // Only a running right drag asks for a redraw. A release without a drag still ends any left
  // drag.
  if (graph_.View.DragMode != kDragNone) {
    graph_.View.DragMode = kDragNone;
    graph_.View.ViewChanged = true;
    r.redraw = true;
  }
  EndDrag();
  return r;
}

InteractionResult CViewInteraction::LeftButtonDown(int x, int y, int flags) {
  CViewTransform& v = graph_.View;
  if (HasData()) {
    // A press that is not a counting left press ends any drag in progress. It returns without a
    // redraw.
    if (!IsLeftPress(flags)) {
      EndDrag();
      return {};
    }
    LeftDragFlg = true;
    switch (LeftButtonMode) {
      case kMouseZoom:
        v.DragMode = kDragZoom;
        break;
      case kMouseRotate:
        v.DragMode = kDragRotate;
        break;
      case kMouseMove:
        v.DragMode = kDragMove;
        break;
      case kMouseAxisSize:
      case kMouseAxisMove:
      case kMouseLegendSize:
      case kMouseLegendMove:
        v.DragMode = kDragFrame;
        break;
      case kMousePointInfo:
        // Pick expects this flag cleared beforehand. A press outside the window leaves it cleared.
        graph_.Selection.PickAttemptedFlg = false;
        if (InsideWindow(x, y)) {
          EnsureLabelSizes();
          const auto at = v.ScreenToView(x, y);
          graph_.Selection.Pick(graph_, at[0], at[1], (flags & kMkControl) != 0);
        }
        break;
      default:
        break;
    }
    // A pick does not move the camera, so the point-information mode leaves the view lists as they
    // are.
    if (LeftButtonMode != kMousePointInfo) v.ViewChanged = true;
    // These are the starting point for the next MouseMove's deltas.
    v.LastMouseX = x;
    v.LastMouseY = y;
  }
  // A redraw is asked for even when there is no data.
  return {.redraw = true};
}

InteractionResult CViewInteraction::LeftButtonUp() {
  if (!LeftDragFlg) return {};
  EndDrag();
  return {.redraw = true};
}

InteractionResult CViewInteraction::MiddleButtonUp() {
  graph_.View.DragMode = kDragNone;
  graph_.View.ViewChanged = true;
  return {};
}

InteractionResult CViewInteraction::MouseMove(int x, int y, int flags) {
  CViewTransform& v = graph_.View;
  InteractionResult r;
  if (LeftDragFlg) {
    // If the button state no longer reads as a left press, for example after a release the window
    // did not report, the drag ends here.
    if (!IsLeftPress(flags)) {
      EndDrag();
      r.redraw = true;
      return r;
    }
    // The deltas are taken before store() updates the last position. While an element is not drawn
    // the position is not stored, so later deltas keep counting from the last stored one.
    const double dx = static_cast<double>(x) - v.LastMouseX;
    const double dy = static_cast<double>(y) - v.LastMouseY;
    auto store = [&] {
      v.LastMouseX = x;
      v.LastMouseY = y;
    };
    // The legend can only be changed while it is drawn at all: shown and with values to show.
    const bool legendShown = graph_.ContourBar.DrawFlg && graph_.ColorMap.HasValuesFlg;
    switch (LeftButtonMode) {
      case kMouseZoom:
      case kMouseRotate:
      case kMouseMove:
        // DragMode follows the current left-button mode. DragTo records the new mouse position
        // itself.
        v.DragMode = LeftButtonMode == kMouseZoom     ? kDragZoom
                     : LeftButtonMode == kMouseRotate ? kDragRotate
                                                      : kDragMove;
        v.ViewChanged = true;
        v.DragTo(x, y);
        break;
      case kMouseAxisSize:
        if (graph_.AxisDraw.DrawFlg) {
          // Dragging right or up enlarges the element. For example, dx = 4 and dy = 0 give (8 − 0)
          // × 0.25 = 2.
          graph_.AxisDraw.Size = ElementZoom(graph_.AxisDraw.Size, (dx * 2 - dy * 2) * 0.25);
          r.rebuildAxis = true;
          store();
        }
        break;
      case kMouseAxisMove:
        if (graph_.AxisDraw.DrawFlg) {
          // Only an axis placed at a window position moves. Otherwise the mouse position is still
          // stored, so no delta builds up.
          if (graph_.AxisDraw.PositionType == kAxisAtWindowPosition) {
            // The stored x falls and y rises by 2 for each pixel the mouse moves right or down.
            graph_.AxisDraw.DrawPosition.x -= dx * 2;
            graph_.AxisDraw.DrawPosition.y += dy * 2;
          }
          store();
        }
        break;
      case kMouseLegendSize:
        if (legendShown) {
          graph_.ContourBar.Size = ElementZoom(graph_.ContourBar.Size, (dx * 2 - dy * 2) * 0.25);
          r.rebuildLegend = true;
          store();
        }
        break;
      case kMouseLegendMove:
        if (legendShown) {
          graph_.ContourBar.DrawPosition.x -= dx * 2;
          graph_.ContourBar.DrawPosition.y += dy * 2;
          store();
        }
        break;
      case kMousePointInfo:
        // The position is stored even outside the window, so the label does not jump when the
        // mouse comes back in.
        if (InsideWindow(x, y)) graph_.Selection.DragLabel(dx, dy);
        store();
        break;
      default:
        store();
        break;
    }
    r.redraw = true;
    return r;
  }
  // A right-button drag has no LeftDragFlg, so it continues here through DragMode.
  if (v.DragMode == kDragNone) return r;
  v.DragTo(x, y);
  r.redraw = true;
  return r;
}

InteractionResult CViewInteraction::Wheel(int delta) {
  CViewTransform& v = graph_.View;
  // A real quotient, so the small steps of smooth-scrolling devices add up as notches do.
  v.ZoomBy(-static_cast<double>(delta) / 20.0);
  v.DragMode = kDragNone;
  v.ViewChanged = true;
  return {.redraw = true};
}

InteractionResult CViewInteraction::ArrowKeyDown(ArrowKey key, bool ctrl, bool shift) {
  InteractionResult r{.redraw = true};
  if (!HasData()) return r;
  // Horizontal and vertical sign of the key.
  const double h = key == kArrowLeft ? -1 : key == kArrowRight ? 1 : 0;
  // Up is −1, matching the client y that grows downward.
  const double vv = key == kArrowUp ? -1 : key == kArrowDown ? 1 : 0;
  CViewTransform& v = graph_.View;
  // Ctrl wins over Shift; without either key, the left-button mode decides.
  if (ctrl) {
    v.KeyStep(kKeyRotate, h, vv);
  } else if (shift) {
    v.KeyStep(kKeyRotateScreenZ, h, vv);
  } else {
    switch (LeftButtonMode) {
      case kMouseZoom:
        // KeyStep zooms by (h − v) × 0.25, so the right arrow gives 5 × 0.25 = 1.25.
        v.KeyStep(kKeyZoom, h * 5, vv * 5);
        break;
      case kMouseRotate:
        v.KeyStep(kKeyRotate, h, vv);
        break;
      case kMouseMove:
        // Five pixels' worth of view units per key press.
        v.KeyStep(kKeyMove, h * 5, vv * 5);
        break;
      // In the other modes the arrows change nothing, but a redraw is still returned.
      default:
        break;
    }
  }
  return r;
}

}  // namespace tarvex
