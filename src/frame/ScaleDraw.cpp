// Scales. (Drawing not written yet.)
#include "frame/ScaleDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CScaleDraw::Build(const CGraphDraw&) { DeleteLists(); }
void CScaleDraw::BuildViewDependent(const CGraphDraw&) {}
void CScaleDraw::DrawTicks() const {}
void CScaleDraw::DrawLabels() const {}
void CScaleDraw::ReleaseAll() {
  Release();
  for (auto& p : Planes) p.Release();
}

}  // namespace tarvex
