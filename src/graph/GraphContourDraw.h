// Surfaces, contour lines and wireframes of the data set's elements ([GraphContour]).
#pragma once

#include <cstdint>

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CGraphContourDraw : public CElementDraw {
 public:
  // Deletes the old lists and compiles the surfaces, wireframes and contour lines of every
  // element, in chunks of 250,000 elements. TextureNames[0] is the 1D colour texture.
  void Build(const CGraphDraw& graph);
};

}  // namespace tarvex
