// Vector arrows. (Drawing not written yet: builds nothing.)
#include "graph/GraphVectorDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CGraphVectorDraw::BuildScaled(int32_t, int32_t, const CGraphDraw&) {}
void CGraphVectorDraw::BuildProportional(int32_t, int32_t, const CGraphDraw&) {}

}  // namespace tarvex
