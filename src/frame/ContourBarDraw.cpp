// Legend. (Drawing not written yet.)
#include "frame/ContourBarDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CContourBarDraw::CountFrequency(const CGraphDraw&) {}
void CContourBarDraw::Build(const CGraphDraw&) { Release(); }
void CContourBarDraw::Draw(const CGraphDraw&) const {}

}  // namespace tarvex
