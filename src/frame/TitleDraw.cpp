// Title. (Drawing not written yet.)
#include "frame/TitleDraw.h"

#include "graph/GraphDraw.h"

namespace tarvex {

void CTitleDraw::Build(const CGraphDraw&) { Release(); }
void CTitleDraw::Draw(const CGraphDraw&) const {}

}  // namespace tarvex
