// Vector arrows: a shaft line ended by a cone (see GraphVectorDraw.h).
#include "graph/GraphVectorDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

namespace {

constexpr double kPi = 3.14159265358979323846;
// World length of an arrow at 100 % and of the head per unit of ArrowSize (percent of it).
constexpr double kArrowUnit = 0.15;

constexpr int kHeadSlices = 15;

// Rim of the head cone: the corners of the 15 slices around its axis (+z), as a GLU cylinder
// places them, so 15 triangles from the tip draw the same cone as a cylinder with a zero top
// radius (the 10 stacks of such a cylinder lie in the same surface and add nothing unlit).
struct HeadRim {
  double x[kHeadSlices + 1], y[kHeadSlices + 1];
  explicit HeadRim(double radius) {
    for (int i = 0; i <= kHeadSlices; ++i) {
      const double a = 2 * kPi * (i % kHeadSlices) / kHeadSlices;
      x[i] = std::sin(a) * radius;
      y[i] = std::cos(a) * radius;
    }
  }
};

}  // namespace

ArrowHead ArrowHeadOf(const CGraphVectorSettings& s) {
  if (!(s.ArrowSize > 0.001)) return {};
  const double length = s.ArrowSize * kArrowUnit / 100.0;
  return {length, std::tan(s.ArrowAngle / 2.0 * kPi / 180.0) * length * 0.5};
}

std::array<double, 3> ProportionalShaft(const CGraphModel& g, const double v[3], double len) {
  const CGraphVectorSettings& s = g.GraphVector;
  const CGraphDataSet& d = g.DataSet;
  double f = s.SizeMin / 100.0;
  if (s.SizeMin <= s.SizeMax) {
    const double width = d.SubValueMax - d.SubValueMin;
    // Equal lengths count as the top of the range.
    const double t = std::fabs(width) < kScaleTiny ? 1.0 : (len - d.SubValueMin) / width;
    f += t * (s.SizeMax - s.SizeMin) / 100.0;
  }
  const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  std::array<double, 3> out{};
  if (!(norm >= kScaleTiny)) return out;
  for (int a = 0; a < 3; ++a) {
    // Arrows follow the drawn direction of a reversed axis.
    const double c = v[a] / norm * (g.Scales[a].ReverseFlg ? -1.0 : 1.0);
    out[a] = c * kArrowUnit * f;
  }
  return out;
}

std::array<double, 3> ScaledShaft(const CGraphModel& g, const double v[3]) {
  std::array<double, 3> out{};
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& sc = g.Scales[a];
    out[a] = sc.CollapsedFlg && !g.SameDataScaleFlg ? 0.0 : v[a] * sc.Factor;
  }
  return out;
}

void CGraphVectorDraw::BuildScaled(int32_t first, int32_t end, const CGraphModel& g, const DrawContext&) {
  Build(first, end, g, true);
}

void CGraphVectorDraw::BuildProportional(int32_t first, int32_t end, const CGraphModel& g, const DrawContext&) {
  Build(first, end, g, false);
}

void CGraphVectorDraw::Build(int32_t first, int32_t end, const CGraphModel& g, bool scaled) {
  const CGraphVectorSettings& s = g.GraphVector;
  const CGraphDataSet& d = g.DataSet;
  if (!BeginList()) return;
  glLineWidth(static_cast<GLfloat>(s.Width));
  const ArrowHead head = ArrowHeadOf(s);
  const HeadRim rim(head.radius);
  const ColorRGB black{0, 0, 0};  // a VectorType other than 1 or 2 draws in black

  // One arrow in world coordinates: the point, where the shaft ends and the head begins, and
  // the unit direction. False for a point that draws nothing.
  struct Arrow {
    double p[3], base[3], dir[3];
    bool shaft;
  };
  end = std::min(end, d.PointCount);
  first = std::max(first, 0);
  const bool hasVectors = d.ValueWidth >= 3 && d.ValueCount >= d.PointCount;
  auto arrowOf = [&](int32_t i, Arrow& a) {
    const double* p = &d.Points[size_t(i) * 3];
    const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
    if (!w.InRange) return false;
    const double len = d.GetSecondaryValue(i);
    if (!(len >= kScaleTiny)) return false;
    const double* v = &d.Values[size_t(i) * d.ValueWidth];
    const std::array<double, 3> shaft = scaled ? ScaledShaft(g, v) : ProportionalShaft(g, v, len);
    const double L = std::sqrt(shaft[0] * shaft[0] + shaft[1] * shaft[1] + shaft[2] * shaft[2]);
    if (L >= kScaleTiny) {
      for (int k = 0; k < 3; ++k) a.dir[k] = shaft[k] / L;
    } else if (scaled) {
      return false;
    } else {
      // A zero SizeMin leaves the shortest vectors only their head, turned along the vector.
      const std::array<double, 3> unit = ProportionalShaft(g, v, d.SubValueMax);
      const double n = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2]);
      if (!(n >= kScaleTiny)) return false;
      for (int k = 0; k < 3; ++k) a.dir[k] = unit[k] / n;
    }
    a.p[0] = w.x, a.p[1] = w.y, a.p[2] = w.z;
    // The shaft stops where the head begins; a vector shorter than the head is all head.
    a.shaft = L - head.length > kScaleTiny;
    const double f = a.shaft ? (L - head.length) / L : 0.0;
    for (int k = 0; k < 3; ++k) a.base[k] = a.p[k] + shaft[k] * f;
    return true;
  };
  auto color = [&](int32_t i) {
    const ColorRGB c = s.VectorType == kVectorFixedColor     ? s.VectorColor
                       : s.VectorType == kVectorContourColor ? g.ColorMap.ColorOf(i, d)
                                                             : black;
    glColor3d(c.r, c.g, c.b);
  };

  // All shafts as one primitive, then all heads: with matrix changes between them every arrow
  // would be a draw call of its own.
  Arrow a;
  glBegin(GL_LINES);
  for (int32_t i = first; hasVectors && i < end; ++i) {
    if (!arrowOf(i, a) || !a.shaft) continue;
    color(i);
    glVertex3dv(a.p);
    glVertex3dv(a.base);
  }
  glEnd();
  if (head.length > 0) {
    for (int32_t i = first; hasVectors && i < end; ++i) {
      if (!arrowOf(i, a)) continue;
      color(i);
      // The cone's frame: its axis along the direction, turned about Z into the direction's
      // vertical plane and then about Y down from the pole, as rotations of a quadric would be.
      const double phi = std::atan2(a.dir[1], a.dir[0]);
      const double theta = std::atan2(a.dir[0] * std::cos(phi) + a.dir[1] * std::sin(phi), a.dir[2]);
      const double ex[3] = {std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi), -std::sin(theta)};
      const double ey[3] = {-std::sin(phi), std::cos(phi), 0};
      double tip[3], ring[kHeadSlices + 1][3];
      for (int k = 0; k < 3; ++k) tip[k] = a.base[k] + a.dir[k] * head.length;
      for (int r = 0; r <= kHeadSlices; ++r)
        for (int k = 0; k < 3; ++k) ring[r][k] = a.base[k] + rim.x[r] * ex[k] + rim.y[r] * ey[k];
      // A fan per head: nothing changes state between them, so the list keeps them together.
      glBegin(GL_TRIANGLE_FAN);
      glVertex3dv(tip);
      for (const auto& corner : ring) glVertex3dv(corner);
      glEnd();
    }
  }
  EndList();
}

}  // namespace tarvex
