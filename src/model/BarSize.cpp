// Bar size reset (see BarSize.h).
#include "model/BarSize.h"

#include "model/GraphModel.h"

namespace tarvex {

void ResetBarSize(CGraphModel& g) {
  ComputeScales(g.Scales, g.SameDataScaleFlg);
  const double rx = g.Scales[kAxisX].ScaleMax - g.Scales[kAxisX].ScaleMin;
  const double ry = g.Scales[kAxisY].ScaleMax - g.Scales[kAxisY].ScaleMin;
  const double rz = g.Scales[kAxisZ].ScaleMax - g.Scales[kAxisZ].ScaleMin;
  const CGraphDataSet& d = g.DataSet;
  // A grid without a known size (never made by the readers) falls back to the scatter rule
  // rather than dividing by zero.
  if (d.StructureType == kStructureGrid && d.GridColumns > 0 && d.GridRows > 0) {
    g.GraphLine.BarSize[0] = rx / d.GridColumns;
    g.GraphLine.BarSize[1] = ry / d.GridRows;
  } else {
    g.GraphLine.BarSize[0] = rx / 20.0;
    g.GraphLine.BarSize[1] = ry / 20.0;
  }
  g.GraphLine.BarSize[2] = rz / 20.0;
}

}  // namespace tarvex
