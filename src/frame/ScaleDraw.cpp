// Scales: the choice of edges from the view, tick and grid lists, tick-value, label and unit
// lists, and the view-dependent rebuild.
#include "frame/ScaleDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"
#include "model/LabelSpacing.h"

namespace tarvex {

namespace {

constexpr double kEndOn = 0.99999999;
constexpr double kBaseTickLength = 0.05;

// The two other axes of a scale: for X, P = Y and Q = Z; for Y, X and Z; for Z, X and Y.
void OtherAxes(int a, int& p, int& q) {
  p = a == kAxisX ? kAxisY : kAxisX;
  q = a == kAxisZ ? kAxisY : kAxisZ;
}

double ScreenAngle(double x, double y) {
  double angle = std::atan2(y, x) * 180.0 / M_PI;
  if (angle < 0) angle += 360.0;
  return angle;
}

void Copy3(const double* from, double* to) { std::copy(from, from + 3, to); }

}  // namespace

std::array<ScaleAxisPlacement, 3> ComputeScalePlacement(const Mat4& r, const double boxMin[3], const double boxMax[3],
                                                        const bool collapsed[3], double t, const bool planeNear[3]) {
  std::array<ScaleAxisPlacement, 3> out{};
  // Rotated unit vectors: column a of the rotation.
  auto comp = [&](int axis, int c) { return r[axis * 4 + c]; };
  bool near[3], endOn[3];
  for (int a = 0; a < 3; ++a) {
    near[a] = comp(a, 2) > -comp(a, 2);
    endOn[a] = std::fabs(comp(a, 2)) > kEndOn;
  }
  auto side = [&](int axis, bool plusEnd) { return plusEnd ? boxMax[axis] : boxMin[axis]; };
  auto height = [&](const double* v) { return r[1] * v[0] + r[5] * v[1] + r[9] * v[2]; };
  const bool anyCollapsed = collapsed[0] || collapsed[1] || collapsed[2];

  for (int a = 0; a < 3; ++a) {
    ScaleAxisPlacement& pl = out[a];
    if (collapsed[a] || !(std::fabs(comp(a, 2)) < 0.999)) continue;
    pl.Built = true;
    int p, q;
    OtherAxes(a, p, q);

    if (endOn[p] || endOn[q]) {
      // Plan view: the scale runs across the middle of the end-on axis, at the end of the other
      // axis that the screen shows lower or further left.
      const int on = endOn[p] ? p : q;      // the axis pointing at the viewer
      const int across = endOn[p] ? q : p;  // the axis the ticks point along
      const double angle = ScreenAngle(comp(across, 0), comp(across, 1));
      const bool plusEnd = angle > 170.0 && angle < 350.0;
      pl.PlanView = true;
      pl.Edge[on] = (boxMin[on] + boxMax[on]) / 2.0;
      pl.Edge[across] = side(across, plusEnd);
      pl.Tick[across] = plusEnd ? t : -t;
      // Grid lines across the wall facing the viewer: on its far side, or the near side when
      // that plane asks for it.
      const int wall = PlaneOfAxes(a, across);
      const double wallCoord = side(on, planeNear[wall] ? near[on] : !near[on]);
      pl.GridFrom[on] = pl.GridCorner[on] = pl.GridTo[on] = wallCoord;
      pl.GridFrom[across] = side(across, plusEnd);
      pl.GridCorner[across] = pl.GridTo[across] = side(across, !plusEnd);
      pl.Wall[0] = pl.Wall[1] = wall;
      pl.SingleSegment = true;
      continue;
    }

    bool nearP = near[p], nearQ = near[q];
    if (a == kAxisZ) {
      // Views along Y or X need the Z scale kept on the visible side.
      nearP = near[kAxisX] || (comp(kAxisY, 2) > kEndOn && comp(kAxisX, 0) < kEndOn);
      nearQ = (near[kAxisY] && comp(kAxisX, 2) < kEndOn) || (comp(kAxisX, 2) < -kEndOn && comp(kAxisY, 0) < -kEndOn);
    }
    double ptA[3] = {boxMin[a], boxMin[a], boxMin[a]}, ptB[3] = {boxMin[a], boxMin[a], boxMin[a]};
    ptA[p] = side(p, nearP);
    ptA[q] = side(q, !nearQ);
    ptB[p] = side(p, !nearP);
    ptB[q] = side(q, nearQ);
    const double ha = height(ptA), hb = height(ptB);
    bool onA;
    if (a == kAxisX)
      onA = hb > ha;
    else if (a == kAxisY)
      onA = hb > ha + 0.01 || std::fabs(hb - ha) < 0.011;
    else
      onA = hb > ha + 0.01;
    Copy3(onA ? ptA : ptB, pl.Edge);
    // Whether the edge lies at the + end of axis `axis` (P or Q).
    auto plusSide = [&](int axis) { return axis == p ? (onA ? nearP : !nearP) : (onA ? !nearQ : nearQ); };
    auto tickAlong = [&](int axis, double* v) {
      v[0] = v[1] = v[2] = 0;
      v[axis] = plusSide(axis) ? t : -t;
    };
    int dirAxis = onA ? p : q;
    if (anyCollapsed) {
      if (a == kAxisX) dirAxis = collapsed[kAxisY] ? kAxisZ : kAxisY;
      if (a == kAxisY) dirAxis = collapsed[kAxisX] ? kAxisZ : kAxisX;
      if (a == kAxisZ) dirAxis = collapsed[kAxisX] ? kAxisY : kAxisX;
      tickAlong(dirAxis, pl.Tick);
    } else {
      tickAlong(dirAxis, pl.Tick);
      // Two scales whose ticks point the same way would put their values on top of each other.
      auto close = [&](const double* v) {
        for (int b = 0; b < a; ++b) {
          const double* w = out[b].Tick;
          if (std::hypot(v[0] - w[0], v[1] - w[1], v[2] - w[2]) < 0.2 * t) return true;
        }
        return false;
      };
      if (a != kAxisX && close(pl.Tick)) tickAlong(dirAxis == p ? q : p, pl.Tick);
    }
    // Grid path through the far corner: edge B, far corner, edge A.
    double corner[3] = {boxMin[a], boxMin[a], boxMin[a]};
    corner[p] = side(p, !nearP);
    corner[q] = side(q, !nearQ);
    Copy3(ptB, pl.GridFrom);
    Copy3(corner, pl.GridCorner);
    Copy3(ptA, pl.GridTo);
    pl.Wall[0] = PlaneOfAxes(a, q);
    pl.Wall[1] = PlaneOfAxes(a, p);
  }
  return out;
}

// ---- the drawer ----

void CScaleDraw::ReleaseTexts() {
  for (int a = 0; a < 3; ++a) {
    TickValues[a].Release();
    LabelTexts[a].Release();
    UnitTexts[a].Release();
  }
}

void CScaleDraw::ReleaseAll() {
  Release();
  ReleaseTexts();
  for (int a = 0; a < 3; ++a) TickLists[a] = LabelLists[a] = -1;
  for (auto& p : Planes) p.Release();
}

void CScaleDraw::Build(const CGraphModel& graph, const DrawContext&) { BuildLists(graph, true); }

void CScaleDraw::BuildViewDependent(const CGraphModel& graph) {
  BuildLists(graph, false);
  const auto nearEnd = NearEndFlags(graph.View);
  for (auto& plane : Planes)
    if (plane.HasPlane()) plane.BuildPlacement(graph, nearEnd);
}

namespace {

void Vertex(const double* edge, int axis, double coord, const double* offset = nullptr) {
  double v[3] = {edge[0], edge[1], edge[2]};
  v[axis] = coord;
  if (offset != nullptr)
    for (int c = 0; c < 3; ++c) v[c] += offset[c];
  glVertex3dv(v);
}

// Grid lines of one tick across the walls; `all` draws both segments whatever the wall flags.
void GridLines(const ScaleAxisPlacement& pl, int axis, double coord, bool all, const bool wallFlag[3]) {
  const bool first = all || wallFlag[pl.Wall[0]];
  const bool second = !pl.SingleSegment && (all || wallFlag[pl.Wall[1]]);
  if (!first && !second) return;
  glBegin(GL_LINE_STRIP);
  if (first) Vertex(pl.GridFrom, axis, coord);
  Vertex(pl.GridCorner, axis, coord);
  if (second) Vertex(pl.GridTo, axis, coord);
  glEnd();
}

}  // namespace

void CScaleDraw::BuildLists(const CGraphModel& graph, bool renderTexts) {
  DeleteLists();
  for (int a = 0; a < 3; ++a) TickLists[a] = LabelLists[a] = -1;
  Placement = {};
  if (renderTexts) ReleaseTexts();
  const CAxisScale* scales = graph.Scales;
  const bool collapsed[3] = {scales[0].CollapsedFlg, scales[1].CollapsedFlg, scales[2].CollapsedFlg};
  if (!graph.ScaleDraw.DrawFlg || (collapsed[0] && collapsed[1] && collapsed[2])) return;

  const double d = graph.View.DrawScale();
  const double t = kBaseTickLength * 100.0 / (d * 0.5 + 50.0);
  double boxMin[3], boxMax[3];
  for (int a = 0; a < 3; ++a) {
    const double lo = scales[a].ToWorld(scales[a].ScaleMin), hi = scales[a].ToWorld(scales[a].ScaleMax);
    boxMin[a] = collapsed[a] ? 0.0 : std::min(lo, hi);
    boxMax[a] = collapsed[a] ? 0.0 : std::max(lo, hi);
  }
  bool wallFlag[3], planeNear[3];
  for (int p = 0; p < 3; ++p) {
    wallFlag[p] = graph.ScalePlanes[p].PlaneScaleDrawFlg;
    planeNear[p] = graph.ScalePlanes[p].Plane2DScaleType == 1;
  }
  const Mat4& r = graph.View.Rotation();
  Placement = ComputeScalePlacement(r, boxMin, boxMax, collapsed, t, planeNear);
  // One text pixel in the zoomed label lists.
  const double s = kViewUnitsPerPixel / (d / 100.0);
  // The label lists are drawn under the camera's placement (zoom and shift, no turn): where
  // their origin lands in the window, for putting the text quads on whole pixels. The lists
  // are rebuilt whenever the view or the window size changes.
  const Mat4& placement = graph.View.Placement();
  const PixelFrame frame = {placement[12] * 200.0 + graph.View.WindowWidth() / 2.0,
                            placement[13] * 200.0 + graph.View.WindowHeight() / 2.0, 200.0 * d / 100.0};
  const double layerStart[3] = {-0.5, 0.0, 0.5};

  for (int a = 0; a < 3; ++a) {
    const ScaleAxisPlacement& pl = Placement[a];
    const CAxisScale& sc = scales[a];
    if (!pl.Built) continue;
    const ScaleTicks ticks = sc.EnumerateTicks();

    // ---- ticks, grid lines and sub-ticks ----
    if (!BeginList()) return;
    TickLists[a] = static_cast<int>(Lists.back());
    glLineWidth(1.0f);
    glColor3d(sc.ScaleColor.r, sc.ScaleColor.g, sc.ScaleColor.b);
    for (const ScaleTick& tick : ticks.Ticks) {
      const double c = sc.ToWorld(tick.Value);
      GridLines(pl, a, c, tick.EndTick, wallFlag);
      glBegin(GL_LINE_STRIP);
      Vertex(pl.Edge, a, c, pl.Tick);
      Vertex(pl.Edge, a, c);
      glEnd();
    }
    if (!ticks.Ticks.empty()) {
      // The scale line, offset outward by the tick length.
      glBegin(GL_LINE_STRIP);
      Vertex(pl.Edge, a, sc.ToWorld(ticks.Ticks.front().Value), pl.Tick);
      Vertex(pl.Edge, a, sc.ToWorld(ticks.Ticks.back().Value), pl.Tick);
      glEnd();
    }
    if (sc.DrawSubScaleFlg && !ticks.SubTicks.empty()) {
      glColor3d(sc.ScaleSubColor.r, sc.ScaleSubColor.g, sc.ScaleSubColor.b);
      for (double v : ticks.SubTicks) GridLines(pl, a, sc.ToWorld(v), false, wallFlag);
    }
    EndList();

    // ---- tick values, label and unit ----
    CTextureString& values = TickValues[a];
    if (renderTexts) {
      values.settings = sc.ValueFont;
      for (const ScaleTick& tick : ticks.Ticks) {
        CTextureString& child = values.AddChild();
        child.SetNumber(tick.Value);
        if (!child.Render(1.0) || !child.MakeList()) child.Release();
      }
      const CTextureStringSettings* texts[2] = {&graph.ScaleDraw.LabelText[a], &graph.ScaleDraw.UnitText[a]};
      const std::string* strings[2] = {&sc.Label, &sc.Unit};
      CTextureString* records[2] = {&LabelTexts[a], &UnitTexts[a]};
      for (int k = 0; k < 2; ++k) {
        records[k]->settings = *texts[k];
        records[k]->settings.SetText(*strings[k]);
        if (!records[k]->Render(1.0) || !records[k]->MakeList()) records[k]->Release();
      }
    }
    const size_t n = std::min(values.children.size(), ticks.Ticks.size());
    const auto screenTick = MatTransformPoint(r, pl.Tick[0], pl.Tick[1], pl.Tick[2]);
    double widest = 0, tallest = 0;
    for (size_t i = 0; i < n; ++i) {
      widest = std::max(widest, double(values.children[i].MaskWidth()));
      tallest = std::max(tallest, double(values.children[i].MaskHeight()));
    }
    auto anchor = [&](double coord) {
      double v[3] = {pl.Edge[0] + pl.Tick[0], pl.Edge[1] + pl.Tick[1], pl.Edge[2] + pl.Tick[2]};
      v[a] = coord;
      return MatTransformPoint(r, v[0], v[1], v[2]);
    };
    // Values hanging below a scale that runs down the screen are turned when they would
    // overlap their neighbours.
    bool turned = false;
    values.SetDirection(screenTick[0], screenTick[1]);
    if (n >= 2 && values.directionAngle > 240.0 && values.directionAngle < 300.0) {
      const auto p0 = anchor(sc.ToWorld(ticks.Ticks[0].Value));
      const auto p1 = anchor(sc.ToWorld(ticks.Ticks[1].Value));
      turned = widest * s > std::fabs(p1[0] - p0[0]);
    }
    TurnedLabels[a] = turned;
    const Mat4 turn = turned ? MatRotateZ(90.0) : MatIdentity();

    // Every tick keeps its mark; a value whose text would overlap its neighbour's on the screen
    // (a short axis, a steep view) is left out. Boxes in text pixels of the current view.
    std::vector<LabelBox> boxes(n);
    for (size_t i = 0; i < n; ++i) {
      CTextureString& child = values.children[i];
      const auto p = anchor(sc.ToWorld(ticks.Ticks[i].Value));
      child.position[0] = p[0];
      child.position[1] = p[1];
      child.position[2] = layerStart[a] + 0.005 * static_cast<double>(i);
      child.SetDirection(screenTick[0], screenTick[1]);
      child.rotation = turn;
      if (child.displayList < 0) continue;
      const double boxW = turned ? child.anchorBox[2][1] : child.anchorBox[2][0];
      const double boxH = turned ? child.anchorBox[2][0] : child.anchorBox[2][1];
      double dx = 0, dy = 0;
      AnchorOffset(child.directionAngle, boxW, boxH, 2.0, dx, dy);
      boxes[i] = LabelBox{p[0] / s + dx, p[1] / s + dy, turned ? child.halfExtent[1] : child.halfExtent[0],
                          turned ? child.halfExtent[0] : child.halfExtent[1]};
    }
    const std::vector<bool> shown = SpacedLabels(boxes);

    if (!BeginList()) return;
    LabelLists[a] = static_cast<int>(Lists.back());
    for (size_t i = 0; i < n; ++i) {
      CTextureString& child = values.children[i];
      if (!shown[i]) continue;
      if (turned)
        child.DrawAtAnchor(s, 2.0, child.anchorBox[2][1], child.anchorBox[2][0], &frame);
      else
        child.DrawAtAnchor(s, 2.0, 0, 0, &frame);
    }
    // The axis label and the unit stand beyond the tick values: their box is the widest tick
    // value's whole extent plus a small gap, plus their own half size.
    const double tickW = turned ? tallest : widest, tickH = turned ? widest : tallest;
    const double ends[2] = {(boxMin[a] + boxMax[a]) / 2.0, sc.ToWorld(sc.ScaleMax)};
    CTextureString* records[2] = {&LabelTexts[a], &UnitTexts[a]};
    for (int k = 0; k < 2; ++k) {
      CTextureString& text = *records[k];
      if (text.displayList < 0) continue;
      const auto p = anchor(ends[k]);
      text.position[0] = p[0];
      text.position[1] = p[1];
      text.position[2] = layerStart[a] + 0.005 * static_cast<double>(n + k);
      text.SetDirection(screenTick[0], screenTick[1]);
      text.DrawAtAnchor(s, 0.25, tickW + 5.0 + text.halfExtent[0], tickH + 5.0 + text.halfExtent[1], &frame);
    }
    EndList();
  }
}

void CScaleDraw::DrawTicks() const {
  for (int l : TickLists)
    if (l >= 0) glCallList(static_cast<GLuint>(l));
}

void CScaleDraw::DrawLabels() const {
  for (int l : LabelLists)
    if (l >= 0) glCallList(static_cast<GLuint>(l));
}

}  // namespace tarvex
