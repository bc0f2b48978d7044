// The point finder (see PointPick.h).
#include "graph/PointPick.h"

#include <algorithm>
#include <cmath>

#include "frame/AxisScale.h"
#include "graph/GraphModel.h"

namespace tarvex {

// Points can be found only when something draws them: a wire frame of a grid or mesh, its surface
// or contour lines unless FormatType is 32 or 33, any vector type for vector points, or else any
// point or line type.
bool IsPickable(const CGraphModel& g) {
  const bool general = g.GraphPoint.PointType != 0 || g.GraphLine.LineType != 0;
  switch (g.DataSet.StructureType) {
    case kStructureGrid:
    case kStructureMesh:
      if (g.GraphContour.WireFrameType != 0) return true;
      if (g.DataSet.FormatType != 32 && g.DataSet.FormatType != 33 &&
          (g.GraphContour.SurfaceType != 0 || g.GraphContour.ContourLineType != 0))
        return true;
      return general;
    case kStructureVectorPoints:
      return g.GraphVector.VectorType != 0 || general;
    default:
      return general;
  }
}

bool ProjectedDataBox(const Mat4& model, std::span<const CAxisScale, 3> axes, const CGraphDataSet& data,
                      ViewBounds& box) {
  // Each axis keeps only the part of the data range that lies inside its scale range.
  const double dataLo[3] = {data.XMin, data.YMin, data.ZMin};
  const double dataHi[3] = {data.XMax, data.YMax, data.ZMax};
  double lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::max(dataLo[a], axes[a].ScaleMin);
    hi[a] = std::min(dataHi[a], axes[a].ScaleMax);
    // A collapsed axis maps everything to 0, so its range does not decide anything.
    if (axes[a].CollapsedFlg) {
      lo[a] = dataLo[a];
      hi[a] = dataHi[a];
      continue;
    }
    // The negated test also rejects a NaN bound, not only data wholly outside the scale range.
    if (!(lo[a] <= hi[a])) return false;
  }
  bool first = true;
  // Bits 1, 2 and 4 of i pick the high end of x, y and z; i = 5 is the corner (high x, low y, high
  // z).
  for (int i = 0; i < 8; ++i) {
    const double x = axes[0].ToWorld((i & 1) ? hi[0] : lo[0]);
    const double y = axes[1].ToWorld((i & 2) ? hi[1] : lo[1]);
    const double z = axes[2].ToWorld((i & 4) ? hi[2] : lo[2]);
    const auto p = MatTransformPoint(model, x, y, z);
    if (first) {
      box = {p[0], p[0], p[1], p[1], p[2], p[2]};
      first = false;
      continue;
    }
    box.xmin = std::min(box.xmin, p[0]);
    box.xmax = std::max(box.xmax, p[0]);
    box.ymin = std::min(box.ymin, p[1]);
    box.ymax = std::max(box.ymax, p[1]);
    box.zmin = std::min(box.zmin, p[2]);
    box.zmax = std::max(box.zmax, p[2]);
  }
  return true;
}

PickResult FindPoint(const Mat4& model, std::span<const CAxisScale, 3> axes, const CGraphDataSet& data, double cx,
                     double cy, double tolerance, const double* sectionPlane) {
  // A default PickResult is returned whenever no point is found.
  PickResult best;
  // The count is limited both by PointCount and by the coordinate triples actually stored, so a
  // short Points array is never read past its end.
  const int32_t n = std::min<int64_t>(data.PointCount, static_cast<int64_t>(data.Points.size() / 3));
  if (n <= 0) return best;
  ViewBounds box;
  if (!ProjectedDataBox(model, axes, data, box)) return best;
  // A point on the box's edge is still found from a click just outside it.
  if (cx < box.xmin - tolerance || cx > box.xmax + tolerance || cy < box.ymin - tolerance ||
      cy > box.ymax + tolerance)
    return best;
  const double* p = data.Points.data();
  for (int32_t i = 0; i < n; ++i, p += 3) {
    if (!axes[0].InRange(p[0]) || !axes[1].InRange(p[1]) || !axes[2].InRange(p[2])) continue;
    const double wx = axes[0].ToWorld(p[0]), wy = axes[1].ToWorld(p[1]), wz = axes[2].ToWorld(p[2]);
    // x first: most points fail there and need no more arithmetic.
    const double px = model[0] * wx + model[4] * wy + model[8] * wz + model[12];
    if (std::fabs(px - cx) > tolerance) continue;
    const double py = model[1] * wx + model[5] * wy + model[9] * wz + model[13];
    if (std::fabs(py - cy) > tolerance) continue;
    // Points on the negative side of the section plane are skipped; points exactly on it are kept.
    if (sectionPlane && sectionPlane[0] * wx + sectionPlane[1] * wy + sectionPlane[2] * wz + sectionPlane[3] < 0)
      continue;
    const double pz = model[2] * wx + model[6] * wy + model[10] * wz + model[14];
    // Of the points inside the tolerance square, the one with the greatest view z wins; on equal
    // depth the earlier index stays.
    if (!best.Found() || pz > best.depth) {
      best.index = i;
      best.depth = pz;
    }
  }
  return best;
}

}  // namespace tarvex

namespace tarvex {

const double* ActiveSectionPlane(const CGraphModel& g, double plane[4]) {
  // The caller's plane array is filled and returned, so it must outlive every use of the pointer;
  // null means no section applies.
  if (!g.Section.ShownFlg || !g.Section.PlaneEquation(g.Scales, plane)) return nullptr;
  return plane;
}

}  // namespace tarvex
