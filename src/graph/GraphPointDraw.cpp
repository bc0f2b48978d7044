// Points and bubbles. (Drawing not written yet: builds nothing.)
#include "graph/GraphPointDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CGraphPointDraw::Build(const CGraphDraw&) { DeleteLists(); }

}  // namespace tarvex
