// The selection state: the marked data points with their labels' places, the last pick, which
// label the mouse grabbed or right-clicked, and the label texts. Picks, label hit tests and
// drags take view units (ScreenToView) and the camera's model matrix; the label pictures and
// lines are drawn by the render layer, which also fills in each label's box size.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Matrix4.h"
#include "settings/SettingTypes.h"

namespace tarvex {

class CAxisScale;
class CGraphDataSet;
class CGraphModel;

// Where a new label sits relative to its point (view units: right and up).
inline constexpr double kLabelOffsetX = 0.7;
inline constexpr double kLabelOffsetY = 0.15;
// A leader line keeps this far from its point (5 pixels).
inline constexpr double kLeaderGap = 0.025;
// Ctrl+click on an unmarked point removes the nearest marker closer than this on the screen.
inline constexpr double kRemoveDistance = 0.035;

struct MarkerRecord {
  int32_t Kind = 0;     // 0 for clicked points
  int32_t Element = 0;  // 0 for clicked points
  int32_t PointIndex = -1;
  double Position[3] = {0, 0, 0};                          // data coordinates
  double LabelOffset[2] = {kLabelOffsetX, kLabelOffsetY};  // label centre minus the point, view units
  double LabelSize[2] = {0, 0};                            // label box with its frame, view units (0 until drawn)
  std::vector<std::string> ValueNames;
  std::vector<double> Values;
  bool Highlighted = false;  // the label is grabbed
};

// Appearance and content of the labels (fixed; no setting edits them).
struct LabelStyle {
  ColorRGB LineColor{0, 0, 0};
  double LineWidth = 1.0;
  ColorRGB TextColor{0, 0, 0};
  ColorRGB BoxColor{1, 1, 1};
  double FrameWidth = 1.0;
  bool ShowNumber = true;
  bool ShowCoordinates = true;
  bool ShowValues = true;
  bool ShowValueNames = true;
  int NumberFormat = 0;  // automatic
  int NumberFigures = 3;
  int FontSize = 12;
  std::string FontName = kDefaultFontName;
};

// The marker record of point i: its position, value names and values for the data's format.
MarkerRecord MakeMarker(const CGraphDataSet& data, int32_t i);
// The label's lines: "No.n", the coordinates (with "ID=" for the sectioned formats), the values.
std::vector<std::string> LabelLines(const MarkerRecord& m, int number, const CGraphDataSet& data,
                                    const LabelStyle& style);
// Every marker as a tab-separated table: a header of the labels' names, then one row per marker
// (number, ID for the sectioned formats, X, Y, Z, values), numbers in their shortest exact form.
std::string MarkersAsTable(std::span<const MarkerRecord> markers, const CGraphDataSet& data);

// The leader line from a point (px, py) to the middle of the nearest label edge that faces it
// (centre cx, cy, size w × h); it starts kLeaderGap away from the point when the edge is farther
// than that. False when the point lies inside the box (no edge faces it).
bool LeaderLine(double px, double py, double cx, double cy, double w, double h, double line[4]);

// A marker's point after the model matrix (view units; x, y, depth).
std::array<double, 3> ProjectMarker(const MarkerRecord& m, const Mat4& model, std::span<const CAxisScale, 3> axes);

class CPointSelection {
 public:
  bool MarkersChangedFlg = false;  // the labels must be made again
  bool PickAttemptedFlg = false;
  MarkerRecord PickRecord;
  bool PickFoundFlg = false;
  std::vector<MarkerRecord> Markers;
  LabelStyle Style;
  bool LabelHitFlg = false;
  int32_t HitLabelIndex = 0;
  bool MenuPendingFlg = false;

  // No markers, no pick, no grab.
  void Clear();
  // A left press at view point (cx, cy): grabs a label under it, or marks the point under it
  // (without ctrl) or removes a mark (with ctrl). The caller has cleared the pick-attempted flag
  // and checked that the press lies in the window. Returns true when the markers changed or a
  // label was grabbed.
  bool Pick(const CGraphModel& g, double cx, double cy, bool ctrl);
  // Index of the topmost label containing (cx, cy) (the last added wins), -1 for none; sets the
  // label-hit flag and remembers the index when one is hit.
  int32_t HitTestLabel(const Mat4& model, std::span<const CAxisScale, 3> axes, double cx, double cy);
  // Whether any label's size is unknown (too small to be hit).
  bool LabelSizesMissing() const;
  // Moves the grabbed label by (dx, dy) pixels, following the mouse. False when no label is
  // grabbed; a grab of a marker that is gone ends.
  bool DragLabel(double dx, double dy);
  // The end of a drag: no label grabbed, no highlight.
  void EndDrag();
  // Removes the marker whose label was right-clicked, once; false when that index names none.
  bool DeleteHit();
};

}  // namespace tarvex
