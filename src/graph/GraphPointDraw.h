// Points and bubbles ([GraphPoint]); translucent coloured points go to the second pass.
#pragma once

#include <cstdint>

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CGraphPointDraw : public CElementDraw {
 public:
  // Deletes the old lists and compiles points or bubbles for the whole data set.
  void Build(const CGraphDraw& graph);
};

}  // namespace tarvex
