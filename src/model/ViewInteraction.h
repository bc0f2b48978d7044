// Mouse and keyboard handling of the view without a window: which button, key and mode turns,
// zooms or moves the graph, and which drags resize or move the axis triad and the legend. The
// window passes client pixels (y down) and Windows-style mouse-key flags and acts on the result
// (redraw, rebuild the axis or legend lists); nothing here touches OpenGL or widgets.
#pragma once

#include <functional>

namespace tarvex {

class CGraphModel;

// What the left button does, chosen from the "マウスによる変更" menu. 2 and 8 are not used.
enum MouseMode : int {
  kMouseZoom = 0,
  kMouseRotate = 1,
  kMouseMove = 3,
  kMouseAxisSize = 4,
  kMouseAxisMove = 5,
  kMouseLegendSize = 6,
  kMouseLegendMove = 7,
  kMousePointInfo = 9,
};

// Mouse-key flags of a mouse message: the buttons held and the modifier keys.
enum MouseKeyFlag : int { kMkLeft = 1, kMkRight = 2, kMkShift = 4, kMkControl = 8, kMkMiddle = 16 };

enum ArrowKey : int { kArrowLeft, kArrowRight, kArrowUp, kArrowDown };

// What the window does after a handler: redraw the view, recompile the axis or legend lists
// (their size changed). The projection is re-applied by every redraw.
struct InteractionResult {
  bool redraw = false;
  bool rebuildAxis = false;
  bool rebuildLegend = false;
  // A right press hit a marked point's label: show the marker menu at the press.
  bool showMarkerMenu = false;
};

// Element zoom for the axis and legend sizes in percent: multiplicative above 75, linear at or
// below, limited to 10 .. 999.
double ElementZoom(double size, double amount);

class CViewInteraction {
 public:
  explicit CViewInteraction(CGraphModel& graph) : graph_(graph) {}

  int LeftButtonMode = kMouseMove;
  bool LeftDragFlg = false;
  // Makes the marked points' labels so their sizes are known (the window draws them); called
  // before a label hit test when a size is missing.
  std::function<void()> RefreshLabels;

  bool HasData() const;
  // A mouse-mode command: the new left-button mode; any drag in progress stops.
  void SetMouseMode(int mode);
  // Ends a left or right drag: no drag mode, view-dependent lists stale; in the
  // point-information mode no label stays grabbed.
  void EndDrag();

  InteractionResult RightButtonDown(int x, int y, int flags);
  InteractionResult RightButtonUp();
  InteractionResult LeftButtonDown(int x, int y, int flags);
  InteractionResult LeftButtonUp();
  InteractionResult MiddleButtonUp();
  InteractionResult MouseMove(int x, int y, int flags);
  // delta: signed wheel turn, +120 per notch away from the user.
  InteractionResult Wheel(int delta);
  InteractionResult ArrowKeyDown(ArrowKey key, bool ctrl, bool shift);

 private:
  bool InsideWindow(int x, int y) const;
  void EnsureLabelSizes();

  CGraphModel& graph_;
};

}  // namespace tarvex
