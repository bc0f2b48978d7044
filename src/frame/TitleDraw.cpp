// Title: text texture, aligned quad list and its place below the window's top edge.
#include "frame/TitleDraw.h"

#include <GL/gl.h>

#include "graph/DrawContext.h"
#include "graph/GraphModel.h"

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
  Text.DrawAligned(kViewUnitsPerPixel);
  EndList();
}

void CTitleDraw::Draw(const CGraphModel& graph) const {
  if (!graph.Title.DrawFlg || Lists.empty()) return;
  const double h = graph.Window.ProjectionHeight;
  glPushMatrix();
  glTranslated(graph.Title.DrawPosition.x * 0.5 * kViewUnitsPerPixel,
               (h + graph.Title.DrawPosition.y) * 0.5 * kViewUnitsPerPixel, graph.View.DrawScale() / 100.0 * 2.0);
  CallLists();
  glPopMatrix();
}

}  // namespace tarvex
