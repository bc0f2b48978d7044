// Perpendiculars and bars. (Drawing not written yet: builds nothing.)
#include "graph/GraphLineDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CGraphLineDraw::BuildPerpendiculars(int32_t, int32_t, const CGraphDraw&) {}
void CGraphLineDraw::BuildBars(int32_t, int32_t, const CGraphDraw&) {}

}  // namespace tarvex
