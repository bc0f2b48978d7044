// Points and bubbles: chunked display lists of screen-sized points, coloured points in two
// passes, and lit ellipsoids.
#include "graph/GraphPointDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/GraphLayout.h"
#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {
namespace {

// A value or radius range counts only when it has width (NaN bounds count as empty).
bool RangeUsable(double lo, double hi) { return hi - lo >= kScaleTiny && !(lo > hi + kScaleTiny); }

bool IsCircular(int32_t type) { return type == kPointCircleFixedColor || type == kPointCircleContourColor; }
bool IsFixedColor(int32_t type) {
  return type == kPointPixelFixedColor || type == kPointCircleFixedColor || type == kBubbleFixedColor;
}

// Cosines and sines of the ellipsoid's latitudes (pi/2 .. 3pi/2) and longitudes (0 .. 2pi),
// shared by every bubble of a build.
struct EllipsoidTables {
  int n = 0;
  std::vector<double> cosT, sinT, cosP, sinP;

  explicit EllipsoidTables(int subdiv) : n(subdiv) {
    const double dT = std::numbers::pi / n, dP = 2 * std::numbers::pi / n;
    for (int a = 0; a <= n; ++a) {
      const double t = std::numbers::pi / 2 + a * dT;
      cosT.push_back(std::cos(t));
      sinT.push_back(std::sin(t));
      const double p = a * dP;
      cosP.push_back(std::cos(p));
      sinP.push_back(std::sin(p));
    }
  }
};

// One vertex of the ellipsoid with its normal: d/dphi x d/dtheta, unit length, which points
// inwards (two-sided lighting lights the outside); at the top pole the cross product's tiny
// remainder points out, so it is turned round.
void EllipsoidVertex(const EllipsoidTables& t, int a, int b, double rx, double ry, double rz) {
  const double ct = t.cosT[a], st = t.sinT[a], cp = t.cosP[b], sp = t.sinP[b];
  const double dp[3] = {-rx * ct * sp, ry * ct * cp, 0.0};
  const double dt[3] = {-rx * st * cp, -ry * st * sp, rz * ct};
  double nx = dp[1] * dt[2] - dp[2] * dt[1];
  double ny = dp[2] * dt[0] - dp[0] * dt[2];
  double nz = dp[0] * dt[1] - dp[1] * dt[0];
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (len > 0) {
    nx /= len;
    ny /= len;
    nz /= len;
  }
  if (a == 0) {
    nx = -nx;
    ny = -ny;
    nz = -nz;
  }
  glNormal3d(nx, ny, nz);
  glVertex3d(rx * ct * cp, ry * ct * sp, rz * st);
}

// The unit sphere of the bubbles, one strip per longitude sector running pole to pole: the
// same quads, split the same way, as one four-vertex strip per band and sector.
void CompileUnitSphere(const EllipsoidTables& t) {
  for (int j = 0; j < t.n; ++j) {
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= t.n; ++a) {
      EllipsoidVertex(t, a, j, 1, 1, 1);
      EllipsoidVertex(t, a, j + 1, 1, 1, 1);
    }
    glEnd();
  }
}

// One lit bubble. The unit sphere is scaled to the radii: with GL_NORMALIZE the scaled normals
// are exactly the ellipsoid's own (the inverse transpose of the scale turns the sphere's normal
// into the ellipsoid's), so one small sphere list serves every bubble.
void DrawEllipsoid(GLuint sphere, const WorldPoint& c, const BubbleRadii& r, const ColorRGB& color) {
  // Negated tests so NaN radii are left out too.
  if (!(r.x >= kBubbleRadiusMin) || !(r.y >= kBubbleRadiusMin) || !(r.z >= kBubbleRadiusMin)) return;
  const GLfloat diffuse[] = {static_cast<GLfloat>(color.r), static_cast<GLfloat>(color.g),
                             static_cast<GLfloat>(color.b), 1.0f};
  const GLfloat specular[] = {0.9f, 0.9f, 0.9f, 1.0f};
  const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glPushMatrix();
  glTranslated(c.x, c.y, c.z);
  glScaled(r.x, r.y, r.z);
  glCallList(sphere);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  glPopMatrix();
}

WorldPoint WorldOf(const CGraphModel& graph, int32_t i) {
  const double* p = graph.DataSet.Point(i);
  return MapToWorld(graph.Scales, p[0], p[1], p[2]);
}

// Red, green, blue, alpha of a coloured point; a short or missing value row reads as opaque
// black in the components it lacks.
void PointRgba(const CGraphDataSet& data, int32_t i, double rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = 0;
  rgba[3] = 1;
  if (i >= data.ValueCount || data.ValueWidth <= 0) return;
  const double* v = &data.Values[static_cast<size_t>(i) * static_cast<size_t>(data.ValueWidth)];
  for (int c = 0; c < std::min<int32_t>(data.ValueWidth, 4); ++c) rgba[c] = v[c];
}

}  // namespace

std::vector<PointRange> PointChunks(int32_t n, int64_t divisor) {
  std::vector<PointRange> chunks;
  if (n <= 0) return chunks;
  int64_t k = (static_cast<int64_t>(n) / kPointChunkPoints + 1) * std::max<int64_t>(divisor, 1);
  // More chunks than points only adds empty ones.
  k = std::min<int64_t>(k, n);
  const double step = static_cast<double>(n) / static_cast<double>(k);
  for (int64_t j = 0; j < k; ++j) {
    const auto first = static_cast<int32_t>(static_cast<double>(j) * step);
    const auto end = std::min<int32_t>(static_cast<int32_t>(static_cast<double>(j + 1) * step), n);
    if (first >= n || first >= end) continue;
    chunks.push_back({first, end});
  }
  return chunks;
}

BubbleRadii BubbleRadiiOf(const CGraphModel& graph, int32_t i) {
  const CGraphDataSet& data = graph.DataSet;
  const CGraphPointSettings& s = graph.GraphPoint;
  double lo, hi, m;
  if (data.ValueWidth > 1) {
    lo = data.SubValueMin;
    hi = data.SubValueMax;
    m = data.GetSecondaryValue(i);
  } else {
    lo = graph.ColorMap.ScaleMin;
    hi = graph.ColorMap.ScaleMax;
    m = graph.ColorMap.ColorValue(i, data);
  }
  const bool valueUsable = RangeUsable(lo, hi);
  if (valueUsable) m = std::clamp(m, lo, hi);

  const bool anyLog = graph.Scales[0].LogScaleFlg || graph.Scales[1].LogScaleFlg || graph.Scales[2].LogScaleFlg;
  if (s.BubbleRadiusType != kBubbleRadiusMapped && data.FormatType == kFormatPointsTwoValues && !anyLog) {
    // The value's length in each axis's own units. A reversed axis has a negative factor; the
    // radius is a length, so its size counts.
    return {m * std::fabs(graph.Scales[0].Factor), m * std::fabs(graph.Scales[1].Factor),
            m * std::fabs(graph.Scales[2].Factor)};
  }
  const double rmin = s.BubbleSizeMin * kBubbleSizeUnit, rmax = s.BubbleSizeMax * kBubbleSizeUnit;
  const double t = valueUsable ? (m - lo) / (hi - lo) : 1.0;
  const double r = RangeUsable(rmin, rmax) ? rmin + (rmax - rmin) * t : std::min(rmax, rmin);
  return {r, r, r};
}

void CGraphPointDraw::DeleteLists() {
  CElementDraw::DeleteLists();
  if (SphereList != -1) glDeleteLists(static_cast<GLuint>(SphereList), 1);
  SphereList = -1;
}

bool CGraphPointDraw::BuildSphereList(int32_t subdiv) {
  const GLuint list = glGenLists(1);
  if (list == 0) return false;
  SphereList = static_cast<GLint>(list);
  glNewList(list, GL_COMPILE);
  CompileUnitSphere(EllipsoidTables(std::max<int32_t>(subdiv, 1)));
  glEndList();
  return true;
}

void CGraphPointDraw::Build(const CGraphModel& graph, const DrawContext&) {
  DeleteLists();
  int32_t type = graph.GraphPoint.PointType;
  if (type == kPointNone) return;
  const int32_t n = graph.DataSet.PointCount;
  if (n <= 0) return;

  int64_t divisor = 1;
  const int32_t subdiv = BubbleSubdivFor(graph.GraphPoint.BubbleSubdivNumber, n);
  if (type == kBubbleFixedColor || type == kBubbleContourColor) {
    // Too many bubbles to tessellate: round points for this build only.
    if (n > kBubblePointLimit)
      type = type == kBubbleFixedColor ? kPointCircleFixedColor : kPointCircleContourColor;
    else
      divisor = static_cast<int64_t>(subdiv) * 2;
  }
  const bool bubbles = type == kBubbleFixedColor || type == kBubbleContourColor;
  // Coloured points are never bubbles.
  if (bubbles && graph.DataSet.StructureType == kStructureColorPoints) return;
  // Compiled before the bubble lists, which call it (lists cannot be compiled inside lists).
  if (bubbles && !BuildSphereList(subdiv)) return;

  for (const PointRange& chunk : PointChunks(n, divisor)) {
    if (graph.DataSet.StructureType == kStructureColorPoints) {
      BuildColoredPointLists(graph, chunk, type);
    } else if (bubbles) {
      BuildBubbleList(graph, chunk, type);
    } else {
      BuildPointList(graph, chunk, type);
    }
  }
}

void CGraphPointDraw::BuildPointList(const CGraphModel& graph, PointRange chunk, int32_t type) {
  if (!BeginList()) return;
  const CGraphPointSettings& s = graph.GraphPoint;
  glPointSize(static_cast<GLfloat>(s.PointSize));
  const bool circular = IsCircular(type);
  if (circular) glEnable(GL_POINT_SMOOTH);
  // One glBegin for the chunk: the same pixels as a pair per point, far smaller lists.
  glBegin(GL_POINTS);
  for (int32_t i = chunk.first; i < chunk.end; ++i) {
    const WorldPoint w = WorldOf(graph, i);
    if (!w.InRange) continue;
    const ColorRGB c = IsFixedColor(type) ? s.PointColor : graph.ColorMap.ColorOf(i, graph.DataSet);
    glColor3d(c.r, c.g, c.b);
    glVertex3d(w.x, w.y, w.z);
  }
  glEnd();
  if (circular) glDisable(GL_POINT_SMOOTH);
  EndList();
}

void CGraphPointDraw::BuildColoredPointLists(const CGraphModel& graph, PointRange chunk, int32_t type) {
  const CGraphPointSettings& s = graph.GraphPoint;
  const bool circular = IsCircular(type);
  for (int pass = 0; pass < 2; ++pass) {
    const bool translucentPass = pass == 1;
    // Fixed-colour points are all opaque.
    if (translucentPass && IsFixedColor(type)) break;
    if (!BeginList(translucentPass)) return;
    glPointSize(static_cast<GLfloat>(s.PointSize));
    if (circular) glEnable(GL_POINT_SMOOTH);
    if (translucentPass) {
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    int64_t drawn = 0;
    glBegin(GL_POINTS);
    for (int32_t i = chunk.first; i < chunk.end; ++i) {
      const WorldPoint w = WorldOf(graph, i);
      if (!w.InRange) continue;
      if (IsFixedColor(type)) {
        glColor3d(s.PointColor.r, s.PointColor.g, s.PointColor.b);
      } else {
        double rgba[4];
        PointRgba(graph.DataSet, i, rgba);
        const bool opaque = rgba[3] > 0.999;
        if (opaque == translucentPass) continue;
        if (opaque)
          glColor3d(rgba[0], rgba[1], rgba[2]);
        else
          glColor4d(rgba[0], rgba[1], rgba[2], rgba[3]);
      }
      glVertex3d(w.x, w.y, w.z);
      ++drawn;
    }
    glEnd();
    if (translucentPass) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    if (circular) glDisable(GL_POINT_SMOOTH);
    EndList();
    if (drawn == 0) {
      // No empty lists stay behind.
      std::vector<GLuint>& lists = translucentPass ? SecondPassLists : Lists;
      glDeleteLists(lists.back(), 1);
      lists.pop_back();
    }
  }
}

void CGraphPointDraw::BuildBubbleList(const CGraphModel& graph, PointRange chunk, int32_t type) {
  if (!BeginList()) return;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  const CGraphPointSettings& s = graph.GraphPoint;
  const auto sphere = static_cast<GLuint>(SphereList);
  for (int32_t i = chunk.first; i < chunk.end; ++i) {
    const WorldPoint w = WorldOf(graph, i);
    if (!w.InRange) continue;
    const ColorRGB c = IsFixedColor(type) ? s.BubbleColor : graph.ColorMap.ColorOf(i, graph.DataSet);
    DrawEllipsoid(sphere, w, BubbleRadiiOf(graph, i), c);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  EndList();
}

}  // namespace tarvex
