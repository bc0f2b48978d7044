// The background picture: its texture and its quad.
#include "frame/BackImageDraw.h"

#include <GL/gl.h>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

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

}  // namespace tarvex
