// Scale drawing: ticks, sub-ticks, grid lines and tick labels of X, Y and Z, placed on the box
// edges that face the viewer ([ScaleDraw], [ScaleX..Z]); owns the three scale planes. Tick
// lists are compiled in world coordinates (drawn under placement and rotation); label lists in
// view units turned by the rotation (drawn under the placement only), with text pixels of
// 0.005 / (DrawScale / 100) so texts keep their size on screen. Both follow the view.
#pragma once

#include <array>

#include "frame/ScalePlaneDraw.h"
#include "frame/TextureString.h"
#include "gl/ElementDraw.h"
#include "model/Matrix4.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

// Where one axis's scale runs for a given view: the box edge (world coordinates of the other
// two axes; the own axis's coordinate is unused), the outward tick vector and the grid path
// across the walls (from, corner, to; two segments, each on the wall named by its plane index).
struct ScaleAxisPlacement {
  bool Built = false;
  bool PlanView = false;
  double Edge[3] = {0, 0, 0};
  double Tick[3] = {0, 0, 0};
  double GridFrom[3] = {0, 0, 0}, GridCorner[3] = {0, 0, 0}, GridTo[3] = {0, 0, 0};
  int Wall[2] = {0, 0};        // plane index (0 XY, 1 XZ, 2 YZ) of segment from-corner and corner-to
  bool SingleSegment = false;  // plan views draw only the from-corner segment
};

// The placement of the X, Y and Z scales for rotation r, world box extents, collapsed axes, tick
// length t and, per plane, whether plan-view grid lines go to the near side (Plane2DScaleType 1).
std::array<ScaleAxisPlacement, 3> ComputeScalePlacement(const Mat4& r, const double boxMin[3], const double boxMax[3],
                                                        const bool collapsed[3], double tickLength,
                                                        const bool planeNear[3]);

// Index of the scale plane spanned by two different axes: XY 0, XZ 1, YZ 2.
inline int PlaneOfAxes(int a, int b) { return a + b - 1; }

class CScaleDraw : public CElementDraw {
 public:
  CScalePlaneDraw Planes[3];  // XY, XZ, YZ
  // Tick values per axis (its children, one per tick), scale labels and units.
  CTextureString TickValues[3];
  CTextureString LabelTexts[3];
  CTextureString UnitTexts[3];
  // Display lists of the last build, -1 when none.
  int TickLists[3] = {-1, -1, -1};
  int LabelLists[3] = {-1, -1, -1};
  std::array<ScaleAxisPlacement, 3> Placement{};
  // Tick labels turned by 90 degrees because they would overlap.
  bool TurnedLabels[3] = {false, false, false};

  // Full build of ticks and labels, texts included.
  void Build(const CGraphModel& graph, const DrawContext& context);
  // Rebuild of the lists whose placement follows the view (after a view change); the texts keep
  // their textures. Also moves the scale planes onto the walls that are now far.
  void BuildViewDependent(const CGraphModel& graph);
  // Tick lists (drawn under the placement and rotation matrices) and label lists (under the
  // placement matrix only).
  void DrawTicks() const;
  void DrawLabels() const;
  void ReleaseAll();

 private:
  void BuildLists(const CGraphModel& graph, bool renderTexts);
  void ReleaseTexts();
};

}  // namespace tarvex
