// Background picture and the picture operations of the document (see BackImageDraw.h).
#include "frame/BackImageDraw.h"

#include <GL/gl.h>

#include "graph/DrawContext.h"
#include "graph/GraphDraw.h"

namespace tarvex {

bool CBackImageDraw::Build(CGraphModel& graph, const DrawContext& context, const std::string& basePath) {
  DeleteLists();
  TextureCapableFlg = context.TextureCapableFlg;
  LoadImage(graph.BackImage.FileName, basePath);
  if (!HasTexture() || !BeginList()) return HasTexture();
  // 200 pixels per view unit: the quad covers the picture's pixels whatever the texture size.
  const double a = ImageWidth / 400.0, b = ImageHeight / 400.0;
  BeginPictureState();
  glBegin(GL_TRIANGLE_STRIP);
  glNormal3d(0, 0, -1);
  glTexCoord2d(0.001, 0.001);
  glVertex3d(-a, -b, 0);
  glTexCoord2d(0.001, 0.999);
  glVertex3d(-a, b, 0);
  glTexCoord2d(0.999, 0.001);
  glVertex3d(a, -b, 0);
  glTexCoord2d(0.999, 0.999);
  glVertex3d(a, b, 0);
  glEnd();
  EndPictureState();
  EndList();
  return true;
}

void CBackImageDraw::Draw(const CGraphModel& graph) const {
  if (Lists.empty() || !graph.BackImage.DrawFlg) return;
  glPushMatrix();
  // Behind the deepest point of the zoomed graph.
  glTranslated(0, 0, -(graph.View.DrawScale() / 100.0 * 2.0));
  CallLists();
  glPopMatrix();
}

bool LoadBackgroundImage(CGraphDraw& graph, const std::string& path) {
  graph.BackImage.FileName = path;
  return graph.BackImageDrawer.Build(graph, graph.Context(), std::string());
}

bool LoadScalePlaneImage(CGraphDraw& graph, int plane, const std::string& path) {
  if (plane < kPlaneXY || plane > kPlaneYZ) return false;
  graph.ScalePlanes[plane].ImageFileName = path;
  CScalePlaneDraw& drawer = graph.ScaleDrawer.Planes[plane];
  drawer.TextureCapableFlg = graph.TextureCapableFlg;
  return drawer.LoadImage(graph.ScalePlanes[plane].ImageFileName, std::string());
}

void ReloadImages(CGraphDraw& graph, const std::string& basePath) {
  graph.BackImageDrawer.Build(graph, graph.Context(), basePath);
  for (int p = kPlaneXY; p <= kPlaneYZ; ++p) {
    CScalePlaneDraw& drawer = graph.ScaleDrawer.Planes[p];
    drawer.TextureCapableFlg = graph.TextureCapableFlg;
    drawer.LoadImage(graph.ScalePlanes[p].ImageFileName, basePath);
  }
}

}  // namespace tarvex
