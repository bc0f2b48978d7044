// Scale planes: the quad in a fixed colour or with a picture, and its placement on the far wall
// (see ScalePlaneDraw.h).
#include "frame/ScalePlaneDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <string>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

namespace {

// The plane's first, second and third axes.
struct PlaneAxes {
  int first, second, third;
};
PlaneAxes AxesOf(int kind) {
  switch (kind) {
    case kPlaneXZ:
      return {kAxisX, kAxisZ, kAxisY};
    case kPlaneYZ:
      return {kAxisY, kAxisZ, kAxisX};
    default:
      return {kAxisX, kAxisY, kAxisZ};
  }
}

// A corner of the quad in world coordinates: (a, b) on the first and second axes, 0 on the third.
void PlaneVertex(const PlaneAxes& ax, double a, double b) {
  double v[3] = {0, 0, 0};
  v[ax.first] = a;
  v[ax.second] = b;
  glVertex3dv(v);
}

}  // namespace

std::array<bool, 3> NearEndFlags(const CViewTransform& view) {
  const Mat4& r = view.Rotation();
  // z of the rotated +unit vector against z of the rotated -unit vector (its negative).
  return {r[2] > -r[2], r[6] > -r[6], r[10] > -r[10]};
}

void CScalePlaneDraw::Build(const CGraphModel& graph, const DrawContext& context, int plane) {
  DeleteLists();
  Kind = plane;
  if (plane < kPlaneXY || plane > kPlaneYZ) return;
  const CScalePlaneSettings& s = graph.ScalePlanes[plane];
  const PlaneAxes ax = AxesOf(plane);
  const CAxisScale* scales = graph.Scales;
  const CAxisScale &sa = scales[ax.first], &sb = scales[ax.second];

  if (s.PlaneType == kPlaneFixedColor) {
    const double al = sa.ToWorld(sa.ScaleMin), ah = sa.ToWorld(sa.ScaleMax);
    const double bl = sb.ToWorld(sb.ScaleMin), bh = sb.ToWorld(sb.ScaleMax);
    if (!BeginList()) return;
    glColor3d(s.PlaneColor.r, s.PlaneColor.g, s.PlaneColor.b);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    PlaneVertex(ax, al, bl);
    PlaneVertex(ax, al, bh);
    PlaneVertex(ax, ah, bl);
    PlaneVertex(ax, ah, bh);
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    EndList();
  } else if (s.PlaneType == kPlaneImage) {
    TextureCapableFlg = context.TextureCapableFlg;
    if (!HasTexture()) {
      std::string name = s.ImageFileName;
      if (!LoadImage(name, std::string())) return;
    }
    // Data-unit rectangle of the quad and its texture coordinates.
    double lowA = sa.ScaleMin, highA = sa.ScaleMax, lowB = sb.ScaleMin, highB = sb.ScaleMax;
    double s0 = 0.001, s1 = 0.999, t0 = 0.001, t1 = 0.999;
    if (s.ImageSpecifyPositionFlg) {
      const double p0 = s.ImagePosition0.x, q0 = s.ImagePosition0.y;
      const double w = s.ImagePosition1.x - p0, h = s.ImagePosition1.y - q0;
      if (!(w >= kScaleTiny && h >= kScaleTiny)) return;
      lowA = std::max(sa.ScaleMin, p0);
      highA = std::min(sa.ScaleMax, s.ImagePosition1.x);
      lowB = std::max(sb.ScaleMin, q0);
      highB = std::min(sb.ScaleMax, s.ImagePosition1.y);
      s0 = (lowA - p0) / w;
      s1 = (highA - p0) / w;
      t0 = (lowB - q0) / h;
      t1 = (highB - q0) / h;
      if (!(s1 - s0 >= kScaleTiny && t1 - t0 >= kScaleTiny)) return;
    }
    const double al = sa.ToWorld(lowA), ah = sa.ToWorld(highA);
    const double bl = sb.ToWorld(lowB), bh = sb.ToWorld(highB);
    // Unit normal along the third axis, on the side the strip's first triangle faces.
    const double turn = (bh - bl) * (ah - al);
    double normal[3] = {0, 0, 0};
    normal[ax.third] = (ax.third == kAxisY ? turn : -turn) > 0 ? 1 : -1;
    if (!BeginList()) return;
    BeginPictureState();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3dv(normal);
    glTexCoord2d(s0, t0);
    PlaneVertex(ax, al, bl);
    glTexCoord2d(s0, t1);
    PlaneVertex(ax, al, bh);
    glTexCoord2d(s1, t0);
    PlaneVertex(ax, ah, bl);
    glTexCoord2d(s1, t1);
    PlaneVertex(ax, ah, bh);
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    EndPictureState();
    EndList();
  }
  BuildPlacement(graph, NearEndFlags(graph.View));
}

void CScalePlaneDraw::BuildPlacement(const CGraphModel& graph, const std::array<bool, 3>& nearEnd) {
  for (GLuint l : SecondPassLists) glDeleteLists(l, 1);
  SecondPassLists.clear();
  if (Kind < kPlaneXY || Kind > kPlaneYZ) return;
  if (graph.ScalePlanes[Kind].PlaneType == kPlaneNone || Lists.empty()) return;
  // The end of each axis that lies farther from the viewer.
  double far[3];
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& sc = graph.Scales[a];
    far[a] = sc.ReverseFlg == nearEnd[a] ? sc.ScaleMax : sc.ScaleMin;
  }
  const WorldPoint w = MapToWorld(graph.Scales, far[0], far[1], far[2]);
  const int third = AxesOf(Kind).third;
  const double shift = third == kAxisX ? w.x : third == kAxisY ? w.y : w.z;
  if (!BeginList(true)) return;
  glPushMatrix();
  glTranslated(third == kAxisX ? shift : 0, third == kAxisY ? shift : 0, third == kAxisZ ? shift : 0);
  CallLists();
  glPopMatrix();
  EndList();
}

}  // namespace tarvex
