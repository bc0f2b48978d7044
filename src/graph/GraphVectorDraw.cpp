// Vector arrows: a shaft line ended by a cone (see GraphVectorDraw.h).
#include "graph/GraphVectorDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "graph/GraphDraw.h"

namespace tarvex {

namespace {

constexpr double kPi = 3.14159265358979323846;
// World length of an arrow at 100 % and of the head per unit of ArrowSize (percent of it).
constexpr double kArrowUnit = 0.15;

constexpr int kHeadSlices = 15;

// Rim of the head cone: the corners of the 15 slices around its axis (+z), as a GLU cylinder
// places them, so one fan from the tip draws the same cone as a cylinder with a zero top radius
// (the 10 stacks of such a cylinder lie in the same surface and add nothing to an unlit cone).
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

std::array<double, 3> ProportionalShaft(const CGraphDraw& g, const double v[3], double len) {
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

std::array<double, 3> ScaledShaft(const CGraphDraw& g, const double v[3]) {
  std::array<double, 3> out{};
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& sc = g.Scales[a];
    out[a] = sc.CollapsedFlg && !g.SameDataScaleFlg ? 0.0 : v[a] * sc.Factor;
  }
  return out;
}

void CGraphVectorDraw::BuildScaled(int32_t first, int32_t end, const CGraphDraw& g) { Build(first, end, g, true); }

void CGraphVectorDraw::BuildProportional(int32_t first, int32_t end, const CGraphDraw& g) {
  Build(first, end, g, false);
}

void CGraphVectorDraw::Build(int32_t first, int32_t end, const CGraphDraw& g, bool scaled) {
  const CGraphVectorSettings& s = g.GraphVector;
  const CGraphDataSet& d = g.DataSet;
  if (!BeginList()) return;
  glLineWidth(static_cast<GLfloat>(s.Width));
  const ArrowHead head = ArrowHeadOf(s);
  const HeadRim rim(head.radius);

  ColorRGB color{0, 0, 0};  // a VectorType other than 1 or 2 draws in black
  if (s.VectorType == kVectorFixedColor) color = s.VectorColor;

  end = std::min(end, d.PointCount);
  const bool hasVectors = d.ValueWidth >= 3 && d.ValueCount >= d.PointCount;
  for (int32_t i = std::max(first, 0); hasVectors && i < end; ++i) {
    const double* p = &d.Points[size_t(i) * 3];
    const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
    if (!w.InRange) continue;
    const double len = d.GetSecondaryValue(i);
    if (!(len >= kScaleTiny)) continue;
    const double* v = &d.Values[size_t(i) * d.ValueWidth];
    const std::array<double, 3> shaft = scaled ? ScaledShaft(g, v) : ProportionalShaft(g, v, len);
    const double L = std::sqrt(shaft[0] * shaft[0] + shaft[1] * shaft[1] + shaft[2] * shaft[2]);
    double dir[3];
    if (L >= kScaleTiny) {
      for (int a = 0; a < 3; ++a) dir[a] = shaft[a] / L;
    } else if (scaled) {
      continue;
    } else {
      // A zero SizeMin leaves the shortest vectors only their head, turned along the vector.
      const std::array<double, 3> unit = ProportionalShaft(g, v, d.SubValueMax);
      const double n = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2]);
      if (!(n >= kScaleTiny)) continue;
      for (int a = 0; a < 3; ++a) dir[a] = unit[a] / n;
    }
    if (s.VectorType == kVectorContourColor) color = g.ColorMap.ColorOf(i, d);

    glPushMatrix();
    glColor3d(color.r, color.g, color.b);
    glTranslated(w.x, w.y, w.z);
    // The shaft stops where the head begins; a vector shorter than the head is all head.
    if (L - head.length > kScaleTiny) {
      const double k = (L - head.length) / L;
      glBegin(GL_LINE_STRIP);
      glVertex3d(0, 0, 0);
      glVertex3d(shaft[0] * k, shaft[1] * k, shaft[2] * k);
      glEnd();
      glTranslated(shaft[0] * k, shaft[1] * k, shaft[2] * k);
    }
    if (head.length > 0) {
      // Turn the quadric's +z onto the direction: about Z into the direction's vertical plane,
      // then about Y down from the pole.
      const double phi = std::atan2(dir[1], dir[0]);
      glRotated(phi * 180.0 / kPi, 0, 0, 1);
      const double theta = std::atan2(dir[0] * std::cos(phi) + dir[1] * std::sin(phi), dir[2]);
      glRotated(theta * 180.0 / kPi, 0, 1, 0);
      glBegin(GL_TRIANGLE_FAN);
      glVertex3d(0, 0, head.length);
      for (int k = 0; k <= kHeadSlices; ++k) glVertex3d(rim.x[k], rim.y[k], 0);
      glEnd();
    }
    glPopMatrix();
  }
  EndList();
}

}  // namespace tarvex
