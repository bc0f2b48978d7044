// The background picture, centred behind everything at its pixel size ([BackImageDraw]).
#pragma once

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CBackImageDraw : public CElementDraw {
 public:
  void Build(const CGraphDraw& graph);
  void Draw(const CGraphDraw& graph) const;
};

}  // namespace tarvex
