// Scale drawing: ticks, sub-ticks, grid lines and tick labels of X, Y and Z, placed on the box
// edges that face the viewer ([ScaleDraw], [ScaleX..Z]); owns the three scale planes.
#pragma once

#include "frame/ScalePlaneDraw.h"
#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CScaleDraw : public CElementDraw {
 public:
  CScalePlaneDraw Planes[3];  // XY, XZ, YZ

  // Full build of ticks and labels.
  void Build(const CGraphDraw& graph);
  // Rebuild of the lists whose placement follows the view (after a view change).
  void BuildViewDependent(const CGraphDraw& graph);
  // Tick lists (drawn under the placement and rotation matrices) and label lists (under the
  // placement matrix only).
  void DrawTicks() const;
  void DrawLabels() const;
  void ReleaseAll();
};

}  // namespace tarvex
