// The selection state's operations and the label texts (see PointSelection.h).
#include "model/PointSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/GraphLayout.h"
#include "model/AxisScale.h"
#include "model/GraphModel.h"
#include "model/PointPick.h"
#include "platform/NumberText.h"

namespace tarvex {

namespace {

// Numbers in a table for other programs: the shortest text that reads back to the same double.
std::string ExactNumber(double v) {
  // With no format given, std::to_chars writes the shortest text that reads back to the same
  // double; it writes no terminator, so the string is cut at r.ptr.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Only the two sectioned formats give points an ID, so only they get the ID column in
// MarkersAsTable.
bool HasId(const CGraphDataSet& d) {
  return d.FormatType == kFormatSections || d.FormatType == kFormatNumberedSections;
}

// The point's ID as the sectioned formats give it: its index, or its number from the file.
bool PointId(const CGraphDataSet& d, int32_t i, long long& id) {
  // Plain sections use the 0-based point index itself as the ID.
  if (d.FormatType == kFormatSections) {
    id = i;
    return true;
  }
  // A file number is used only while i lies inside both PointNumberCount and the stored vector;
  // otherwise there is no ID, the label leaves out its "ID=" part and the table leaves the cell
  // empty.
  if (d.FormatType == kFormatNumberedSections && i >= 0 && i < d.PointNumberCount &&
      static_cast<size_t>(i) < d.PointNumbers.size()) {
    id = d.PointNumbers[static_cast<size_t>(i)];
    return true;
  }
  return false;
}

}  // namespace

MarkerRecord MakeMarker(const CGraphDataSet& d, int32_t i) {
  MarkerRecord m;
  m.PointIndex = i;
  const double* p = d.Point(i);
  m.Position[0] = p[0];
  m.Position[1] = p[1];
  m.Position[2] = p[2];
  // A point past the value rows, or a set without value columns, gets a marker holding its
  // position only.
  if (i >= d.ValueCount || d.ValueWidth <= 0) return m;
  // Values hold ValueWidth doubles per point, so with width 4 the row of point 3 starts at element
  // 12.
  const double* v = &d.Values[static_cast<size_t>(i) * static_cast<size_t>(d.ValueWidth)];
  const int w = d.ValueWidth;
  auto add = [&](const char* name, double value) {
    m.ValueNames.emplace_back(name);
    m.Values.push_back(value);
  };
  // Each format names its own columns, and the width checks keep the reads inside the row; a row
  // too narrow for its format adds no values at all.
  switch (d.FormatType) {
    case kFormatPointsValue:
    case kFormatSegmentsValues:
    case kFormatScatteredValue:
    case kFormatSections:
    case kFormatNumberedSections:
      add("Data", d.GetPrimaryValue(i));
      break;
    case kFormatVectors:
      if (w < 3) break;
      add("Vx", v[0]), add("Vy", v[1]), add("Vz", v[2]);
      add("Length", d.GetSecondaryValue(i));
      break;
    case kFormatVectorsValue:
      if (w < 4) break;
      add("Vx", v[0]), add("Vy", v[1]), add("Vz", v[2]);
      add("Length", d.GetSecondaryValue(i));
      add("Data", v[3]);
      break;
    case kFormatPointsTwoValues:
      if (w < 2) break;
      add("R", v[0]), add("Data", v[1]);
      break;
    case kFormatColorPoints:
      if (w < 4) break;
      add("R", v[0]), add("G", v[1]), add("B", v[2]), add("A", v[3]);
      break;
    // Other formats add no names, so LabelLines writes no value line for them.
    default:
      break;
  }
  return m;
}

// Builds up to three lines in a fixed order (number, coordinates, values), each switched by the
// style, e.g. "No.2", "ID=7, X=1, Y=2, Z=3", "Data=0.5".
std::vector<std::string> LabelLines(const MarkerRecord& m, int number, const CGraphDataSet& d,
                                    const LabelStyle& style) {
  std::vector<std::string> lines;
  auto num = [&](double v) { return FormatNumber(v, style.NumberFormat, style.NumberFigures); };
  if (style.ShowNumber) lines.push_back(FormatC("No.%d", number));
  if (style.ShowCoordinates) {
    std::string s;
    long long id = 0;
    if (PointId(d, m.PointIndex, id)) s = FormatC("ID=%lld, ", id);
    s += "X=" + num(m.Position[0]) + ", Y=" + num(m.Position[1]) + ", Z=" + num(m.Position[2]);
    lines.push_back(s);
  }
  // Without names there is no value line; with ShowValueNames off the numbers stand bare,
  // separated by commas.
  if (style.ShowValues && !m.ValueNames.empty()) {
    std::string s;
    for (size_t k = 0; k < m.Values.size(); ++k) {
      if (k > 0) s += ", ";
      if (style.ShowValueNames && k < m.ValueNames.size()) s += m.ValueNames[k] + "=";
      s += num(m.Values[k]);
    }
    lines.push_back(s);
  }
  return lines;
}

// Tab-separated with a header line. The value columns of the header come from the first marker
// only. Rows are numbered from 1 in list order, and coordinates and values use the exact number
// form.
std::string MarkersAsTable(std::span<const MarkerRecord> markers, const CGraphDataSet& d) {
  const bool id = HasId(d);
  std::string out = id ? "No.\tID\tX\tY\tZ" : "No.\tX\tY\tZ";
  if (!markers.empty())
    for (const std::string& name : markers.front().ValueNames) out += "\t" + name;
  out += "\n";
  for (size_t k = 0; k < markers.size(); ++k) {
    const MarkerRecord& m = markers[k];
    out += std::to_string(k + 1);
    if (id) {
      long long value = 0;
      out += "\t";
      if (PointId(d, m.PointIndex, value)) out += std::to_string(value);
    }
    for (double c : m.Position) out += "\t" + ExactNumber(c);
    for (double v : m.Values) out += "\t" + ExactNumber(v);
    out += "\n";
  }
  return out;
}

// The label box is centred on (cx, cy) with size w by h. Only edges the point lies beyond face it,
// so a point inside the box gets no line and the call returns false.
bool LeaderLine(double px, double py, double cx, double cy, double w, double h, double line[4]) {
  // Midpoints of the edges that face the point: left, right, bottom, top.
  struct Edge {
    bool faces;
    double x, y;
  };
  const Edge edges[4] = {{px < cx - w / 2, cx - w / 2, cy},
                         {px > cx + w / 2, cx + w / 2, cy},
                         {py < cy - h / 2, cx, cy - h / 2},
                         {py > cy + h / 2, cx, cy + h / 2}};
  double bestD = 0;
  const Edge* best = nullptr;
  for (const Edge& e : edges) {
    if (!e.faces) continue;
    const double dist = std::hypot(e.x - px, e.y - py);
    // With the strict comparison, a tie goes to the edge met first in the order left, right,
    // bottom, top.
    if (!best || dist < bestD) {
      best = &e;
      bestD = dist;
    }
  }
  if (!best) return false;
  double sx = px, sy = py;
  // The line starts kLeaderGap away from the point, toward the edge. When the edge is nearer than
  // that, the line starts at the point itself. Example: point (0,0), left-edge midpoint (0.75,0):
  // the start moves kLeaderGap along +x.
  if (bestD > kLeaderGap) {
    sx += (best->x - px) / bestD * kLeaderGap;
    sy += (best->y - py) / bestD * kLeaderGap;
  }
  line[0] = sx;
  line[1] = sy;
  line[2] = best->x;
  line[3] = best->y;
  return true;
}

// Maps through the axes and then the model matrix, the same path the point scan takes. Element 2
// is the depth.
std::array<double, 3> ProjectMarker(const MarkerRecord& m, const Mat4& model, std::span<const CAxisScale, 3> axes) {
  const WorldPoint w = MapToWorld(axes, m.Position[0], m.Position[1], m.Position[2]);
  return MatTransformPoint(model, w.x, w.y, w.z);
}

// ---- the state's operations ------------------------------------------------------------------

void CPointSelection::Clear() {
  Markers.clear();
  PickRecord = MarkerRecord{};
  PickFoundFlg = false;
  PickAttemptedFlg = false;
  LabelHitFlg = false;
  HitLabelIndex = 0;
  MenuPendingFlg = false;
  // Set even when there were no markers before, so anything watching the flag sees the emptied
  // list.
  MarkersChangedFlg = true;
}

bool CPointSelection::Pick(const CGraphModel& g, double cx, double cy, bool ctrl) {
  const Mat4 model = g.View.ModelMatrix();
  bool changed = false;
  // Labels are tested before points: a click on a label grabs it and never picks the point
  // beneath.
  const int32_t hit = HitTestLabel(model, g.Scales, cx, cy);
  if (hit >= 0) {
    // A grab, not a pick: the following drag moves the label.
    Markers[static_cast<size_t>(hit)].Highlighted = true;
    // Returns before PickAttemptedFlg is set, so a grab does not count as a pick attempt.
    return true;
  }
  if (IsPickable(g)) {
    // What the cut hides cannot be picked: the click means what the user sees.
    double plane[4];
    const PickResult r = FindPoint(model, g.Scales, g.DataSet, cx, cy, kPickTolerance, ActiveSectionPlane(g, plane));
    PickFoundFlg = r.Found();
    if (r.Found()) {
      PickRecord = MakeMarker(g.DataSet, r.index);
      // Markers match on Element and PointIndex. MakeMarker leaves Element at its default, so for
      // picked records only PointIndex tells them apart.
      auto same = [&](const MarkerRecord& m) {
        return m.Element == PickRecord.Element && m.PointIndex == PickRecord.PointIndex;
      };
      // A plain click adds a mark only once per point. A Ctrl click removes marks and never adds
      // one.
      if (!ctrl) {
        if (std::find_if(Markers.begin(), Markers.end(), same) == Markers.end()) {
          Markers.push_back(PickRecord);
          changed = true;
        }
      } else if (!Markers.empty()) {
        const size_t before = Markers.size();
        std::erase_if(Markers, same);
        if (Markers.size() == before) {
          // No mark on this point: the nearest mark goes when it is close on the screen. The
          // distance is taken between the mapped positions, so axes in different units count
          // as the picture shows them.
          const WorldPoint p =
              MapToWorld(g.Scales, PickRecord.Position[0], PickRecord.Position[1], PickRecord.Position[2]);
          size_t nearest = 0;
          double best = 0;
          for (size_t k = 0; k < Markers.size(); ++k) {
            const MarkerRecord& m = Markers[k];
            const WorldPoint q = MapToWorld(g.Scales, m.Position[0], m.Position[1], m.Position[2]);
            const double dist =
                std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
            if (k == 0 || dist < best) {
              best = dist;
              nearest = k;
            }
          }
          // The length of the first column is the view units per world unit along X. Example: a
          // world distance of 0.02 with unitX 2 gives 0.04, which is then compared with
          // kRemoveDistance.
          const double unitX = std::sqrt(model[0] * model[0] + model[1] * model[1] + model[2] * model[2]);
          if (best * unitX < kRemoveDistance) Markers.erase(Markers.begin() + static_cast<std::ptrdiff_t>(nearest));
        }
        // changed is true only when a marker was actually removed.
        changed = Markers.size() != before;
      }
      if (changed) MarkersChangedFlg = true;
    }
  }
  PickAttemptedFlg = true;
  return changed;
}

int32_t CPointSelection::HitTestLabel(const Mat4& model, std::span<const CAxisScale, 3> axes, double cx, double cy) {
  // Scans from the last marker down, so when labels overlap the most recently added one wins. A
  // hit records the index and flag that DragLabel and DeleteHit read; a miss leaves both as they
  // were.
  for (int32_t k = static_cast<int32_t>(Markers.size()) - 1; k >= 0; --k) {
    const MarkerRecord& m = Markers[static_cast<size_t>(k)];
    const auto p = ProjectMarker(m, model, axes);
    const double x = p[0] + m.LabelOffset[0], y = p[1] + m.LabelOffset[1];
    if (std::fabs(cx - x) <= m.LabelSize[0] / 2 && std::fabs(cy - y) <= m.LabelSize[1] / 2) {
      LabelHitFlg = true;
      HitLabelIndex = k;
      return k;
    }
  }
  return -1;
}

bool CPointSelection::LabelSizesMissing() const {
  for (const MarkerRecord& m : Markers)
    if (m.LabelSize[0] < 0.001 || m.LabelSize[1] < 0.001) return true;
  return false;
}

bool CPointSelection::DragLabel(double dx, double dy) {
  if (!LabelHitFlg) return false;
  // A stale index ends the drag rather than writing outside the list.
  if (HitLabelIndex < 0 || static_cast<size_t>(HitLabelIndex) >= Markers.size()) {
    EndDrag();
    return false;
  }
  MarkerRecord& m = Markers[static_cast<size_t>(HitLabelIndex)];
  m.LabelOffset[0] += dx * kViewUnitsPerPixel;
  // dy is subtracted, so a positive pixel dy moves the label toward negative view y.
  m.LabelOffset[1] -= dy * kViewUnitsPerPixel;
  return true;
}

void CPointSelection::EndDrag() {
  LabelHitFlg = false;
  // Clears the highlight that a grab in Pick sets.
  for (MarkerRecord& m : Markers) m.Highlighted = false;
}

bool CPointSelection::DeleteHit() {
  // The pending menu is cleared even when there is nothing to delete.
  MenuPendingFlg = false;
  if (HitLabelIndex < 0 || static_cast<size_t>(HitLabelIndex) >= Markers.size()) return false;
  Markers.erase(Markers.begin() + HitLabelIndex);
  // One delete per right click: the index would now name the next marker.
  HitLabelIndex = -1;
  MarkersChangedFlg = true;
  PickFoundFlg = false;
  LabelHitFlg = false;
  return true;
}

}  // namespace tarvex
