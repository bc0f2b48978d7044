// Surfaces, contour lines and wireframes. (Drawing not written yet: builds nothing.)
#include "graph/GraphContourDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CGraphContourDraw::Build(const CGraphDraw&) { DeleteLists(); }

}  // namespace tarvex
