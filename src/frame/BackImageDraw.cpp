// Background picture. (Drawing not written yet.)
#include "frame/BackImageDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CBackImageDraw::Build(const CGraphDraw&) { Release(); }
void CBackImageDraw::Draw(const CGraphDraw&) const {}

}  // namespace tarvex
