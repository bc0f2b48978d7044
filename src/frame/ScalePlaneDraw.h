// One scale plane, XY, XZ or YZ ([ScalePlaneDraw*]): a wall of the scale box in a fixed colour or
// carrying a picture, stretched over the wall or placed at data coordinates. Lists holds the plane
// quad, compiled in plane coordinates (third coordinate 0); SecondPassLists holds the
// view-dependent placement list that moves it onto the far wall and calls it — that is the list
// drawn.
#pragma once

#include <array>

#include "frame/BaseDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;
class CViewTransform;

// For X, Y, Z: the + end of the axis is nearer the viewer than the - end under the view's rotation.
std::array<bool, 3> NearEndFlags(const CViewTransform& view);

class CScalePlaneDraw : public CBaseDraw {
 public:
  // kPlaneXY, kPlaneXZ or kPlaneYZ; set by the first build.
  int Kind = 0;

  // Compiles the plane quad for PlaneType 1 (colour) or 2 (picture; loads the picture when the
  // plane has no texture yet), then its placement for the current view.
  void Build(const CGraphModel& graph, const DrawContext& context, int plane);
  // Recompiles the placement list for the given near-end flags (after every view change).
  void BuildPlacement(const CGraphModel& graph, const std::array<bool, 3>& nearEnd);
  void Draw() const { CallSecondPassLists(); }
  bool HasPlane() const { return !Lists.empty(); }
};

}  // namespace tarvex
