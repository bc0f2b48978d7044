// Perpendiculars and bars standing on the minimum plane of an axis (see GraphLineDraw.h).
#include "graph/GraphLineDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

namespace {

// World coordinate of each axis's scale minimum: the plane the lines and bars stand on.
std::array<double, 3> BaseCoordinates(const CGraphModel& g) {
  std::array<double, 3> base;
  for (int a = 0; a < 3; ++a) base[a] = g.Scales[a].ToWorld(g.Scales[a].ScaleMin);
  return base;
}

void Color(const ColorRGB& c) { glColor3d(c.r, c.g, c.b); }

}  // namespace

// Every line of a chunk goes into one primitive, and every face of a chunk into one (then every
// outline): each bar or line alone would be its own draw call, which makes big lists slow to
// compile and to draw. Depth testing gives the same picture as drawing bar by bar.

void CGraphLineDraw::BuildPerpendiculars(int32_t first, int32_t end, const CGraphModel& g, const DrawContext&) {
  const CGraphLineSettings& s = g.GraphLine;
  const CGraphDataSet& d = g.DataSet;
  if (!BeginList()) return;
  glLineWidth(static_cast<GLfloat>(s.LineWidth));
  // Other directions never come from the settings page; a file that holds one draws nothing.
  const int dir = s.LineDirectionType;
  if (dir >= kDirectionX && dir <= kDirectionZ) {
    const std::array<double, 3> base = BaseCoordinates(g);
    end = std::min(end, d.PointCount);
    glBegin(GL_LINES);
    for (int32_t i = std::max(first, 0); i < end; ++i) {
      const double* p = &d.Points[size_t(i) * 3];
      const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
      if (!w.InRange) continue;
      Color(s.LineType == kLinePerpendicularContourColor ? g.ColorMap.ColorOf(i, d) : s.LineColor);
      double foot[3] = {w.x, w.y, w.z};
      foot[dir] = base[dir];
      glVertex3dv(foot);
      glVertex3d(w.x, w.y, w.z);
    }
    glEnd();
  }
  EndList();
}

void CGraphLineDraw::BuildBars(int32_t first, int32_t end, const CGraphModel& g, const DrawContext&) {
  const CGraphLineSettings& s = g.GraphLine;
  const CGraphDataSet& d = g.DataSet;
  for (double size : s.BarSize)
    if (!(size >= kScaleTiny)) return;
  const int dir = s.BarDirectionType;
  if (dir < kDirectionX || dir > kDirectionZ) return;
  if (!BeginList()) return;
  glLineWidth(static_cast<GLfloat>(s.BarFrameWidth));

  double half[3];
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& sc = g.Scales[a];
    half[a] = 0.5 * (sc.LogScaleFlg ? std::log(s.BarSize[a]) : s.BarSize[a]) * sc.Factor;
  }
  const std::array<double, 3> base = BaseCoordinates(g);
  // First and second cross axes of each direction: z, y for X; x, z for Y; x, y for Z.
  static constexpr int kCross[3][2] = {{kAxisZ, kAxisY}, {kAxisX, kAxisZ}, {kAxisX, kAxisY}};
  const int ca = kCross[dir][0], cb = kCross[dir][1];
  end = std::min(end, d.PointCount);
  first = std::max(first, 0);

  // Corners c0..c3 on the base end, c4..c7 on the point end; bit 0 of the index picks the high
  // end of the first cross axis, bit 1 that of the second. False for a point outside the range.
  auto corners = [&](int32_t i, double(&c)[8][3]) {
    const double* p = &d.Points[size_t(i) * 3];
    const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
    if (!w.InRange) return false;
    const double pos[3] = {w.x, w.y, w.z};
    for (int k = 0; k < 8; ++k) {
      c[k][dir] = k < 4 ? base[dir] : pos[dir];
      c[k][ca] = pos[ca] + ((k & 1) ? half[ca] : -half[ca]);
      c[k][cb] = pos[cb] + ((k & 2) ? half[cb] : -half[cb]);
    }
    return true;
  };

  // The six faces, each the two triangles of the strip (a, b, c, d).
  static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                       {0, 2, 4, 6}, {2, 3, 6, 7}, {1, 3, 5, 7}};
  double c[8][3];
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  glBegin(GL_TRIANGLES);
  for (int32_t i = first; i < end; ++i) {
    if (!corners(i, c)) continue;
    Color(s.LineType == kLineBarContourColor ? g.ColorMap.ColorOf(i, d) : s.BarColor);
    for (const auto& f : kFaces)
      for (int k : {f[0], f[1], f[2], f[1], f[3], f[2]}) glVertex3dv(c[k]);
  }
  glEnd();
  glDisable(GL_POLYGON_OFFSET_FILL);

  if (s.BarFrameFlg) {
    // Around the base end, the four long edges, around the point end.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {0, 4}, {1, 5},
                                          {3, 7}, {2, 6}, {4, 5}, {5, 7}, {7, 6}, {6, 4}};
    Color(s.BarFrameColor);
    glBegin(GL_LINES);
    for (int32_t i = first; i < end; ++i) {
      if (!corners(i, c)) continue;
      for (const auto& e : kEdges) {
        glVertex3dv(c[e[0]]);
        glVertex3dv(c[e[1]]);
      }
    }
    glEnd();
  }
  EndList();
}

}  // namespace tarvex
