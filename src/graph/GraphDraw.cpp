// The graph object's build and draw order, range clip planes and projection.
#include "graph/GraphDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "data/GraphLayout.h"
#include "gl/GlViewState.h"
#include "platform/MessageSink.h"

namespace tarvex {

// Converts the screen resolution into the text scale that Context hands to every drawer build.
double CGraphDraw::TextScale() const { return TextScaleFromResolution(ScreenDpi); }

// Returns true when any element that this data structure draws takes its colour from the colour
// map, so a legend is built only then. A point or line type that uses contour colours counts for
// every structure except coloured points.
bool CGraphDraw::UsesContourColors() const {
  const int32_t point = GraphPoint.PointType, line = GraphLine.LineType;
  const bool pointOrLine = point == kPointPixelContourColor || point == kBubbleContourColor ||
                           point == kPointCircleContourColor || line == kLinePerpendicularContourColor ||
                           line == kLineBarContourColor;
  switch (DataSet.StructureType) {
    case kStructureGrid:
    case kStructureMesh:
      // For the segment formats only the wireframe type is checked; the surface and contour-line
      // types are ignored there.
      if (DataSet.FormatType == kFormatSegments || DataSet.FormatType == kFormatSegmentsValues)
        return GraphContour.WireFrameType == 2 || pointOrLine;
      return GraphContour.SurfaceType == 2 || GraphContour.ContourLineType == 2 || GraphContour.WireFrameType == 2 ||
             pointOrLine;
    case kStructureVectorPoints:
      return GraphVector.VectorType == 2 || pointOrLine;
    // Coloured points return false whatever the point and line types are.
    case kStructureColorPoints:
      return false;
    default:
      return pointOrLine;
  }
}

void CGraphDraw::CreateGraph() {
  // With no points nothing is rebuilt, and the lists already built stay as they are.
  if (DataSet.PointCount < 1) return;
  try {
    const DrawContext context = Context();
    // The colour map and the scales must be ready before any drawer builds, and the section ranges
    // are reset from the new scales.
    ColorMap.PrepareColors();
    ComputeScales(Scales, SameDataScaleFlg);
    Section.ResetRanges(Scales);
    AxisDrawer.Build(*this, context);
    if (UsesContourColors()) {
      // The frequencies are counted before the legend build that draws them.
      if (ContourBar.FrequencyGraphFlg) LegendDrawer.CountFrequency(*this);
      LegendDrawer.Build(*this, context);
    } else {
      LegendDrawer.Release();
    }
    TitleDrawer.Build(*this, context);
    // The plane pictures stay loaded; only their lists are rebuilt.
    for (auto& plane : ScaleDrawer.Planes) plane.DeleteLists();
    // Each scale plane spans two axes and is built only when neither of them is collapsed: plane 0
    // needs x and y, plane 1 x and z, plane 2 y and z.
    if (ScaleDraw.DrawFlg) {
      const bool cx = Scales[kAxisX].CollapsedFlg, cy = Scales[kAxisY].CollapsedFlg, cz = Scales[kAxisZ].CollapsedFlg;
      if (!cx && !cy) ScaleDrawer.Planes[0].Build(*this, context, 0);
      if (!cx && !cz) ScaleDrawer.Planes[1].Build(*this, context, 1);
      if (!cy && !cz) ScaleDrawer.Planes[2].Build(*this, context, 2);
    }
    ScaleDrawer.Build(*this, context);
    BuildElements();
    // The markers stay (they go with the data, not with the settings); their labels are made
    // again at the next frame, for the settings' resolution and scales.
    PointInfoDrawer.Release();
    Selection.MarkersChangedFlg = true;
  } catch (const std::exception&) {
    ShowWarning("グラフ作成エラー");
  }
}

void CGraphDraw::BuildElements() {
  BuildDataLists(FullDrawers());
  SimpleDrawer.Build(*this, Context());
  // The stand-in of the old data would be wrong now; the window builds the new one.
  ReleaseStandIn();
}

// The contour and point builds delete their own lists. The vector and line builds only append
// chunks, so their old lists are deleted here first.
void CGraphDraw::BuildDataLists(DataDrawers d) {
  const int32_t n = DataSet.PointCount;
  const DrawContext context = Context();
  d.Contour.Build(*this, context);

  d.Vector.DeleteLists();
  if (DataSet.StructureType == kStructureVectorPoints) {
    const bool anyLog = Scales[0].LogScaleFlg || Scales[1].LogScaleFlg || Scales[2].LogScaleFlg;
    // Scaled vectors are used only when no axis is logarithmic and the vector size type is
    // non-zero.
    const bool scaled = !anyLog && GraphVector.VectorSizeType != 0;
    for (const PointChunk& c : SplitIntoChunks(n, kVectorChunkPoints)) {
      if (scaled)
        d.Vector.BuildScaled(c.first, c.end, *this, context);
      else
        d.Vector.BuildProportional(c.first, c.end, *this, context);
    }
  }

  d.Point.Build(*this, context);

  d.Line.DeleteLists();
  if (GraphLine.LineType != 0) {
    for (const PointChunk& c : SplitIntoChunks(n, kLineChunkPoints)) {
      // Line types 1 and 2 build perpendiculars; every other non-zero type builds bars.
      if (GraphLine.LineType == 1 || GraphLine.LineType == 2)
        d.Line.BuildPerpendiculars(c.first, c.end, *this, context);
      else
        d.Line.BuildBars(c.first, c.end, *this, context);
    }
  }
}

void CGraphDraw::BuildStandIn() {
  ReleaseStandIn();
  CGraphDataSet thinned;
  try {
    if (!ThinDataSet(DataSet, StandInBudget, thinned)) return;
  } catch (const std::exception&) {
    return;  // no memory for it: the full lists are drawn while the view moves too
  }
  // The drawers read the model's data set: lend them the thinned one, with every scale, colour
  // and setting as they are, and take the full one back whatever happens.
  std::swap(DataSet, thinned);
  bool built = true;
  try {
    BuildDataLists(StandInDrawers());
  } catch (const std::exception&) {
    built = false;
  }
  std::swap(DataSet, thinned);
  if (built)
    standInBuilt_ = true;
  else
    ReleaseStandIn();
}

void CGraphDraw::ReleaseStandIn() {
  StandInContourDrawer.Release();
  StandInVectorDrawer.Release();
  StandInPointDrawer.Release();
  StandInLineDrawer.Release();
  standInBuilt_ = false;
}

void CGraphDraw::DrawGraph() {
  // Reset before the early return, so StandInDrawn always describes this frame.
  standInDrawn_ = false;
  if (DataSet.PointCount <= 0) return;
  try {
    BackImageDrawer.Draw(*this);
    // While the view is dragged and a drag sample exists, only the sample is drawn. It gets the
    // section plane but no range clip planes.
    if (View.DragMode != 0 && !SimpleDrawer.Lists.empty()) {
      glPushMatrix();
      glMultMatrixd(View.Placement().data());
      glMultMatrixd(View.Rotation().data());
      EnableSectionPlane();
      glPushMatrix();
      SimpleDrawer.CallLists();
      glPopMatrix();
      DisableSectionPlane();
      glPopMatrix();
    } else if (ViewMovingFlg && standInBuilt_) {
      DrawElements(StandInDrawers());
      standInDrawn_ = true;
    } else {
      DrawElements(FullDrawers());
    }
    // The view-dependent parts of the scale are rebuilt once per view change, before the ticks and
    // labels are drawn.
    if (View.ViewChanged) {
      ScaleDrawer.BuildViewDependent(*this);
      View.ViewChanged = false;
    }
    PointInfoDrawer.Refresh(*this, Context());
    PointInfoDrawer.DrawMarkers(*this);
    if (ScaleDraw.DrawFlg) {
      glPushMatrix();
      glMultMatrixd(View.Placement().data());
      glMultMatrixd(View.Rotation().data());
      ScaleDrawer.DrawTicks();
      for (int p = 0; p < 3; ++p) {
        const int type = ScalePlanes[p].PlaneType;
        if (type == 1 || type == 2) ScaleDrawer.Planes[p].Draw();
      }
      glPopMatrix();
      // The labels get only the placement and not the rotation.
      glPushMatrix();
      glMultMatrixd(View.Placement().data());
      ScaleDrawer.DrawLabels();
      glPopMatrix();
    }
    PointInfoDrawer.DrawLabels(*this);
    TitleDrawer.Draw(*this);
    LegendDrawer.Draw(*this);
    AxisDrawer.Draw(*this);
  } catch (const std::exception&) {
    ShowWarning("グラフ表示エラー");
  }
}

void CGraphDraw::DrawElements(DataDrawers d) {
  glPushMatrix();
  glMultMatrixd(View.Placement().data());
  glMultMatrixd(View.Rotation().data());
  EnableSectionPlane();
  // The range clip planes apply to the surface lists only. They are disabled before the vectors,
  // points and lines, while the section plane stays on for all of them.
  EnableRangeClipPlanes();
  glPushMatrix();
  d.Contour.CallLists();
  glPopMatrix();
  DisableRangeClipPlanes(true);
  auto call = [](const std::vector<GLuint>& lists) {
    if (lists.empty()) return;
    glPushMatrix();
    for (GLuint l : lists) glCallList(l);
    glPopMatrix();
  };
  call(d.Vector.Lists);
  call(d.Point.Lists);
  call(d.Line.Lists);
  // The translucent point lists come last, after every opaque element has written its depth.
  call(d.Point.SecondPassLists);
  DisableSectionPlane();
  glPopMatrix();
}

void CGraphDraw::EnableRangeClipPlanes() {
  // The margin is in world units. For an axis whose world ends are -1 and 1, lower is
  // (1,0,0,1.001), which keeps x ≥ -1.001, and upper is (-1,0,0,1.001), which keeps x ≤ 1.001.
  constexpr double m = 0.001;
  for (int axis = 0; axis < 3; ++axis) {
    const CAxisScale& s = Scales[axis];
    if (s.CollapsedFlg) continue;
    const double a = s.ToWorld(s.ScaleMin), b = s.ToWorld(s.ScaleMax);
    // Even planes keep the coordinate above min - m, odd ones below max + m. (Written for any
    // box; with the box centred on the origin these are (±1, max + m) as usual.)
    GLdouble lower[4] = {0, 0, 0, m - std::min(a, b)};
    GLdouble upper[4] = {0, 0, 0, std::max(a, b) + m};
    lower[axis] = 1;
    upper[axis] = -1;
    for (int k = 0; k < 2; ++k) {
      const int plane = axis * 2 + k;
      // The section takes one of the six clip-plane slots, so that slot's range plane is not set.
      if (SectionPlaneUsed() && Section.ClipPlane == plane) continue;
      glClipPlane(GL_CLIP_PLANE0 + plane, k == 0 ? lower : upper);
      glEnable(GL_CLIP_PLANE0 + plane);
    }
  }
}

void CGraphDraw::DisableRangeClipPlanes(bool keepSectionPlane) {
  for (int plane = 0; plane < 6; ++plane) {
    // With keepSectionPlane, the section's slot stays enabled for the elements drawn after the
    // surfaces.
    if (keepSectionPlane && SectionPlaneUsed() && Section.ClipPlane == plane) continue;
    glDisable(GL_CLIP_PLANE0 + plane);
  }
}

bool CGraphDraw::SectionPlaneUsed() const {
  // The plane index divided by 2 gives its axis; for example, plane 3 belongs to axis 1 (y).
  return Section.ShownFlg && Section.ClipPlane >= 0 && Section.ClipPlane <= 5 &&
         !Scales[Section.ClipPlane / 2].CollapsedFlg;
}

void CGraphDraw::EnableSectionPlane() const {
  double equation[4];
  if (!SectionPlaneUsed() || !Section.PlaneEquation(Scales, equation)) return;
  glClipPlane(GL_CLIP_PLANE0 + Section.ClipPlane, equation);
  glEnable(GL_CLIP_PLANE0 + Section.ClipPlane);
}

void CGraphDraw::DisableSectionPlane() const {
  if (!SectionPlaneUsed()) return;
  glDisable(GL_CLIP_PLANE0 + Section.ClipPlane);
}

// Besides deleting every list and texture, this empties the data arrays and clears the selection.
void CGraphDraw::ReleaseGraphics() {
  ScaleDrawer.ReleaseAll();
  AxisDrawer.Release();
  LegendDrawer.Release();
  TitleDrawer.Release();
  BackImageDrawer.Release();
  DataSet.FreeData();
  VectorDrawer.Release();
  PointDrawer.Release();
  ContourDrawer.Release();
  LineDrawer.Release();
  SimpleDrawer.Release();
  ReleaseStandIn();
  PointInfoDrawer.Release();
  Selection.Clear();
}

ScaleBox CGraphDraw::WorldScaleBox() const {
  ScaleBox box;
  for (int axis = 0; axis < 3; ++axis) {
    const CAxisScale& s = Scales[axis];
    // A collapsed axis keeps the box's default extent on that axis.
    if (s.CollapsedFlg) continue;
    const double a = s.ToWorld(s.ScaleMin), b = s.ToWorld(s.ScaleMax);
    box.min[axis] = std::min(a, b);
    box.max[axis] = std::max(a, b);
  }
  return box;
}

void CGraphDraw::SetProjection(int width, int height) {
  // The size is stored before anything else, so ApplyProjection can reuse it even when this call
  // stops early.
  Window.ProjectionWidth = width;
  Window.ProjectionHeight = height;
  const ProjectionParams p = View.Projection(width, height, AxisDraw.Size);
  glViewport(0, 0, p.viewportWidth, p.viewportHeight);
  // The viewport is set even when the projection is not drawable, but the matrices are then left
  // unchanged.
  if (!p.drawable) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The depth range is symmetric, from -depth to +depth.
  glOrtho(p.left, p.right, p.bottom, p.top, -p.depth, p.depth);
  glMatrixMode(GL_MODELVIEW);
}

bool LoadBackgroundImage(CGraphDraw& graph, const std::string& path) {
  // The name is stored before the build, so it is kept when loading fails. An empty base path is
  // passed.
  graph.BackImage.FileName = path;
  return graph.BackImageDrawer.Build(graph, graph.Context(), std::string());
}

bool LoadScalePlaneImage(CGraphDraw& graph, int plane, const std::string& path) {
  // Any plane index outside kPlaneXY..kPlaneYZ is rejected before anything is stored.
  if (plane < kPlaneXY || plane > kPlaneYZ) return false;
  graph.ScalePlanes[plane].ImageFileName = path;
  CScalePlaneDraw& drawer = graph.ScaleDrawer.Planes[plane];
  // The drawer takes the graph's texture capability before loading.
  drawer.TextureCapableFlg = graph.TextureCapableFlg;
  return drawer.LoadImage(graph.ScalePlanes[plane].ImageFileName, std::string());
}

void ReloadImages(CGraphDraw& graph, const std::string& basePath) {
  // The results of every load are ignored here.
  graph.BackImageDrawer.Build(graph, graph.Context(), basePath);
  for (int p = kPlaneXY; p <= kPlaneYZ; ++p) {
    CScalePlaneDraw& drawer = graph.ScaleDrawer.Planes[p];
    drawer.TextureCapableFlg = graph.TextureCapableFlg;
    drawer.LoadImage(graph.ScalePlanes[p].ImageFileName, basePath);
  }
}

}  // namespace tarvex
