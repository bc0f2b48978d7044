// The point finder (see PointPick.h).
#include "model/PointPick.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "data/GraphLayout.h"
#include "model/AxisScale.h"
#include "model/GraphModel.h"

namespace tarvex {

bool IsPickable(const CGraphModel& g) {
  const bool general = g.GraphPoint.PointType != kPointNone || g.GraphLine.LineType != kLineNone;
  switch (g.DataSet.StructureType) {
    case kStructureGrid:
    case kStructureMesh:
      if (g.GraphContour.WireFrameType != 0) return true;
      if (g.DataSet.FormatType != kFormatSegments && g.DataSet.FormatType != kFormatSegmentsValues &&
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
    if (!(lo[a] <= hi[a])) return false;
  }
  ScaleBox world;
  for (int a = 0; a < 3; ++a) {
    world.min[a] = axes[a].ToWorld(lo[a]);
    world.max[a] = axes[a].ToWorld(hi[a]);
  }
  box = CornerBounds(model, world);
  return true;
}

namespace {

// One axis's mapping as the scan needs it: the range test and world = Factor × v + Offset (of
// ln v on a logarithmic axis, 0 on a collapsed one), the same arithmetic as CAxisScale's.
struct AxisMap {
  double lo, hi, factor, offset;
  int kind;  // 0 collapsed, 1 linear, 2 logarithmic
  explicit AxisMap(const CAxisScale& s)
      : lo(s.ScaleMin - kScaleTiny),
        hi(s.ScaleMax + kScaleTiny),
        factor(s.Factor),
        offset(s.Offset),
        kind(s.CollapsedFlg  ? 0
             : s.LogScaleFlg ? 2
                             : 1) {}
  // False outside the range (NaN included), as CAxisScale::InRange.
  bool In(double v) const { return v >= lo && v <= hi; }
  double World(double v) const {
    switch (kind) {
      case 0:
        return 0.0;
      case 1:
        return factor * v + offset;
      default:
        return factor * std::log(v) + offset;
    }
  }
};

struct Scan {
  const Mat4& m;
  const AxisMap ax, ay, az;
  const double* points;
  double cx, cy, tolerance;
  const double* plane;

  // Points [begin, end) in order: the best of them by the finding rule.
  PickResult Run(int32_t begin, int32_t end) const {
    PickResult best;
    const double* p = points + static_cast<size_t>(begin) * 3;
    for (int32_t i = begin; i < end; ++i, p += 3) {
      if (!ax.In(p[0]) || !ay.In(p[1]) || !az.In(p[2])) continue;
      const double wx = ax.World(p[0]), wy = ay.World(p[1]), wz = az.World(p[2]);
      // x first: most points fail there and need no more arithmetic.
      const double px = m[0] * wx + m[4] * wy + m[8] * wz + m[12];
      if (std::fabs(px - cx) > tolerance) continue;
      const double py = m[1] * wx + m[5] * wy + m[9] * wz + m[13];
      if (std::fabs(py - cy) > tolerance) continue;
      if (plane && plane[0] * wx + plane[1] * wy + plane[2] * wz + plane[3] < 0) continue;
      const double pz = m[2] * wx + m[6] * wy + m[10] * wz + m[14];
      if (!best.Found() || pz > best.depth) {
        best.index = i;
        best.depth = pz;
      }
    }
    return best;
  }
};

// Big clouds are scanned in two halves at once (the machines this runs on have two cores or
// more); the earlier half's point wins on equal depth, as in one pass.
constexpr int32_t kSplitPoints = 200000;

}  // namespace

PickResult FindPoint(const Mat4& model, std::span<const CAxisScale, 3> axes, const CGraphDataSet& data, double cx,
                     double cy, double tolerance, const double* sectionPlane) {
  PickResult best;
  const int32_t n =
      static_cast<int32_t>(std::min<int64_t>(data.PointCount, static_cast<int64_t>(data.Points.size() / 3)));
  if (n <= 0) return best;
  ViewBounds box;
  if (!ProjectedDataBox(model, axes, data, box)) return best;
  // A point on the box's edge is still found from a click just outside it.
  if (cx < box.xmin - tolerance || cx > box.xmax + tolerance || cy < box.ymin - tolerance || cy > box.ymax + tolerance)
    return best;
  const Scan scan{model, AxisMap(axes[0]), AxisMap(axes[1]), AxisMap(axes[2]), data.Points.data(), cx,
                  cy,    tolerance,        sectionPlane};
  if (n < kSplitPoints) return scan.Run(0, n);
  const int32_t half = n / 2;
  PickResult second;
  try {
    std::thread other([&] { second = scan.Run(half, n); });
    best = scan.Run(0, half);
    other.join();
  } catch (const std::system_error&) {
    // No thread to be had: one pass.
    return scan.Run(0, n);
  }
  if (second.Found() && (!best.Found() || second.depth > best.depth)) best = second;
  return best;
}

}  // namespace tarvex

namespace tarvex {

const double* ActiveSectionPlane(const CGraphModel& g, double plane[4]) {
  if (!g.Section.ShownFlg || !g.Section.PlaneEquation(g.Scales, plane)) return nullptr;
  return plane;
}

}  // namespace tarvex
