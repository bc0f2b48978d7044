// The three axis arrows with their labels ([AxisDraw]).
#pragma once

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CAxisDraw : public CElementDraw {
 public:
  void Build(const CGraphDraw& graph);
  void Draw(const CGraphDraw& graph) const;
};

}  // namespace tarvex
