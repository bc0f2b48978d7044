// A small data set for the pick tests: points given in data units on fixed 0 .. 1 ranges
// (one world unit, centred on the origin), a 400 × 400 window and a chosen view direction.
#pragma once

#include <array>
#include <vector>

#include "../support/DataSetBuilder.h"
#include "model/AxisScale.h"
#include "model/GraphModel.h"

namespace tarvex::testing {

inline void SetPickScene(CGraphModel& g, const std::vector<Xyz>& points, int structure = kStructureScatter,
                         int format = 2, int valueWidth = 0, const std::vector<double>& values = {}) {
  CGraphDataSet& d = g.DataSet;
  FillDataSet(d, structure, format, points, valueWidth, values);
  ResetScalesFromData(g.Scales, d);
  for (CAxisScale& s : g.Scales) {
    s.AutoScaleFlg = false;
    s.ScaleMin = 0;
    s.ScaleMax = 1;
  }
  ComputeScales(g.Scales, false);
  g.GraphPoint.PointType = 1;
  g.View.SetWindowSize(400, 400);
  g.View.SetDrawScale(100);
  g.View.SetViewPreset(2);  // XY plane seen from +Z: view x, y = world x, y; depth = world z
}

// The view point where a data point is shown.
inline std::array<double, 3> ViewOf(const CGraphModel& g, const Xyz& p) {
  const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
  return MatTransformPoint(g.View.ModelMatrix(), w.x, w.y, w.z);
}

// The client pixel (y down) where a data point is shown, moved by (dx, dy) pixels.
inline std::array<int, 2> PixelOf(const CGraphModel& g, const Xyz& p, int dx = 0, int dy = 0) {
  const auto v = ViewOf(g, p);
  return {static_cast<int>(std::lround(v[0] / kViewUnitsPerPixel + g.View.WindowWidth() / 2.0)) + dx,
          static_cast<int>(std::lround(g.View.WindowHeight() / 2.0 - v[1] / kViewUnitsPerPixel)) + dy};
}

}  // namespace tarvex::testing
