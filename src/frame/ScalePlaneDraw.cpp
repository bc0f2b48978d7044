// Scale planes. (Drawing not written yet.)
#include "frame/ScalePlaneDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CScalePlaneDraw::Build(const CGraphDraw&, int) { Release(); }

}  // namespace tarvex
