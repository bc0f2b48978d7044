// Axis arrows: lines with GLU cones in the axis colours, labels beyond the heads, placed in a
// window corner or at the data origin.
#include "frame/AxisDraw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

namespace {

// In the arrows' own coordinates; Draw scales the whole cross by Size/100, so at Size 50 an arrow
// is 0.1 view units long.
constexpr double kArrowLength = 0.2;
constexpr double kConeRadius = 0.012;
constexpr double kConeHeight = 0.042;

// Lets the unique_ptr free the quadric on every return, including the early one when BeginList
// fails.
struct QuadricDeleter {
  void operator()(GLUquadric* q) const { gluDeleteQuadric(q); }
};

}  // namespace

void CAxisDraw::Release() {
  CElementDraw::Release();
  for (CTextureString& label : Labels) label.Release();
}

void CAxisDraw::Build(const CGraphModel& graph, const DrawContext&, bool textsChanged) {
  DeleteLists();
  const CAxisDrawSettings& s = graph.AxisDraw;
  // Without textsChanged the existing label textures are kept; a label whose render or list fails
  // is released, and Draw then skips it.
  if (textsChanged) {
    for (int a = 0; a < 3; ++a) {
      CTextureString& label = Labels[a];
      label.Release();
      label.settings = s.LabelText[a];
      label.settings.SetText(s.Label(a));
      if (!label.Render(1.0) || !label.MakeList()) label.Release();
    }
  }

  const bool rev[3] = {graph.Scales[kAxisX].ReverseFlg, graph.Scales[kAxisY].ReverseFlg,
                       graph.Scales[kAxisZ].ReverseFlg};
  const double sizeFactor = s.Size / 100.0;
  // The arrow plus its cone reaches 0.2 + 0.042 = 0.242; the extra 0.0035/sizeFactor becomes a
  // fixed 0.0035 view units once Draw scales by sizeFactor. At Size 100 the label stands at
  // 0.2455.
  const double labelDistance = 0.0035 / sizeFactor + 0.242;
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) LabelPosition[a][c] = a == c ? (rev[a] ? -labelDistance : labelDistance) : 0.0;

  // If no quadric can be made, the arrows are still drawn, only without cones.
  std::unique_ptr<GLUquadric, QuadricDeleter> quadric(gluNewQuadric());
  if (!BeginList()) return;
  glLineWidth(1.0f);
  const ColorRGB* colors[3] = {&s.ColorX, &s.ColorY, &s.ColorZ};
  // Cone turns that point the +Z-built cone along each arrow: (angle, rotation axis).
  const double turn[3][2][4] = {
      {{90, 0, 1, 0}, {270, 0, 1, 0}},
      {{270, 1, 0, 0}, {90, 1, 0, 0}},
      {{0, 1, 0, 0}, {180, 1, 0, 0}},
  };
  for (int a = 0; a < 3; ++a) {
    double end[3] = {0, 0, 0};
    end[a] = rev[a] ? -kArrowLength : kArrowLength;
    glColor3d(colors[a]->r, colors[a]->g, colors[a]->b);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3dv(end);
    glEnd();
    if (quadric) {
      // A reversed axis takes the second turn; the unreversed Z arrow needs none, so its zero
      // angle is skipped below.
      const double* t = turn[a][rev[a] ? 1 : 0];
      glPushMatrix();
      glTranslated(end[0], end[1], end[2]);
      if (t[0] != 0) glRotated(t[0], t[1], t[2], t[3]);
      // A top radius of 0 makes a cone, its base at the arrow's end and its tip along the turned
      // +Z.
      gluCylinder(quadric.get(), kConeRadius, 0, kConeHeight, 15, 10);
      glPopMatrix();
    }
  }
  EndList();
}

bool CAxisDraw::Placement(const CGraphModel& graph, double& x, double& y, double& z) const {
  const CAxisDrawSettings& s = graph.AxisDraw;
  const double d = graph.View.DrawScale();
  // Depth grows with zoom and size: DrawScale 100 and Size 100 give 2 + 2.5 + 0.5 = 5.
  z = d / 100.0 * 2.0 + s.Size / 100.0 * 2.5 + 0.5;
  if (s.PositionType == kAxisAtOrigin) {
    const WorldPoint origin = MapToWorld(graph.Scales, 0, 0, 0);
    if (!origin.InRange) return false;
    const auto v = MatTransformPoint(graph.View.ModelMatrix(), origin.x, origin.y, origin.z);
    x = v[0];
    y = v[1];
    return true;
  }
  const double w = graph.Window.ProjectionWidth, h = graph.Window.ProjectionHeight;
  // DrawPosition is in pixels and is halved with the projection size before conversion to view
  // units.
  x = -(w + s.DrawPosition.x) * 0.5 * kViewUnitsPerPixel;
  y = -(h + s.DrawPosition.y) * 0.5 * kViewUnitsPerPixel;
  return true;
}

void CAxisDraw::Draw(const CGraphModel& graph) const {
  const CAxisDrawSettings& s = graph.AxisDraw;
  if (!s.DrawFlg || Lists.empty()) return;
  double x = 0, y = 0, z = 0;
  if (!Placement(graph, x, y, z)) return;
  const double sizeFactor = s.Size / 100.0;
  const Mat4& r = graph.View.Rotation();
  glPushMatrix();
  glTranslated(x, y, z);
  glScaled(sizeFactor, sizeFactor, sizeFactor);
  // Only the view's rotation is applied, after translating and scaling, so the cross turns with
  // the graph but keeps its placement.
  glMultMatrixd(r.data());
  CallLists();
  glPopMatrix();

  for (int a = 0; a < 3; ++a) {
    if (Labels[a].displayList < 0) continue;
    const double* p = LabelPosition[a];
    // Labels follow their rotated arrow tips, but each gets its own fixed depth, 0.001 apart.
    const auto v = MatTransformPoint(r, p[0] * sizeFactor, p[1] * sizeFactor, p[2] * sizeFactor);
    glPushMatrix();
    glTranslated(x + v[0], y + v[1], z + 0.001 * (a + 1));
    const PixelFrame frame =
        ViewPixelFrame(x + v[0], y + v[1], graph.Window.ProjectionWidth, graph.Window.ProjectionHeight);
    Labels[a].DrawAligned(kViewUnitsPerPixel, &frame);
    glPopMatrix();
  }
}

}  // namespace tarvex
