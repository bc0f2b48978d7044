// One scale plane (XY, XZ or YZ) in a fixed colour or carrying a picture ([ScalePlaneDraw*]).
#pragma once

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CScalePlaneDraw : public CElementDraw {
 public:
  // plane: 0 XY, 1 XZ, 2 YZ.
  void Build(const CGraphDraw& graph, int plane);
  void Draw() const { CallLists(); }
};

}  // namespace tarvex
