// Axis arrows. (Drawing not written yet.)
#include "frame/AxisDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CAxisDraw::Build(const CGraphDraw&) { DeleteLists(); }
void CAxisDraw::Draw(const CGraphDraw&) const {}

}  // namespace tarvex
