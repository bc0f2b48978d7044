// Title: text texture, aligned quad list and its place below the window's top edge.
#include "frame/TitleDraw.h"

#include <GL/gl.h>

#include "gl/DrawContext.h"
#include "model/GraphModel.h"

namespace tarvex {

void CTitleDraw::Release() {
  CElementDraw::Release();
  Text.Release();
}

void CTitleDraw::Build(const CGraphModel& graph, const DrawContext&) {
  Release();
  if (graph.Title.Title.empty()) return;
  Text.settings = graph.Title.Text;
  Text.settings.SetText(graph.Title.Title);
  if (!Text.Render(1.0) || !Text.MakeList()) {
    Text.Release();
    return;
  }
  if (!BeginList()) return;
  // Whole pixels from the title's origin; Draw puts the origin on a whole pixel.
  const PixelFrame origin;
  Text.DrawAligned(kViewUnitsPerPixel, &origin);
  EndList();
}

void CTitleDraw::Draw(const CGraphModel& graph) const {
  if (!graph.Title.DrawFlg || Lists.empty()) return;
  const double h = graph.Window.ProjectionHeight;
  const double x = graph.Title.DrawPosition.x * 0.5 * kViewUnitsPerPixel;
  const double y = (h + graph.Title.DrawPosition.y) * 0.5 * kViewUnitsPerPixel;
  double sx, sy;
  SnapToPixels(ViewPixelFrame(x, y, graph.Window.ProjectionWidth, graph.Window.ProjectionHeight), 0, 0, sx, sy);
  glPushMatrix();
  glTranslated(x + sx, y + sy, graph.View.DrawScale() / 100.0 * 2.0);
  CallLists();
  glPopMatrix();
}

}  // namespace tarvex
