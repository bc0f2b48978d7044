// The three axis arrows with their labels ([AxisDraw]): a small cross of coloured arrows with
// GLU cones that turns with the graph but stands in a window corner (or at the data origin).
// The arrows are compiled in their own coordinates (length 0.2 view units at Size 100).
#pragma once

#include "frame/TextureString.h"
#include "gl/ElementDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CAxisDraw : public CElementDraw {
 public:
  CTextureString Labels[3];
  // Where each label stands, in the arrows' own coordinates.
  double LabelPosition[3][3] = {};

  // Rebuilds the arrows' list; with textsChanged also the three label textures.
  void Build(const CGraphModel& graph, const DrawContext& context, bool textsChanged = true);
  void Draw(const CGraphModel& graph) const;
  void Release();

  // View-unit position of the cross's origin and its depth for the current view, or false when
  // the axes are not drawn (origin placement with the origin outside the scale ranges).
  bool Placement(const CGraphModel& graph, double& x, double& y, double& z) const;
};

}  // namespace tarvex
