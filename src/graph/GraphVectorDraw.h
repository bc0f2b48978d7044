// Vector arrows of vector-point data ([GraphVector]).
#pragma once

#include <cstdint>

#include "graph/ElementDraw.h"

namespace tarvex {

class CGraphDraw;

class CGraphVectorDraw : public CElementDraw {
 public:
  // Compile one chunk, points first .. end-1, appended to Lists (the caller deletes the old
  // lists once before the first chunk). Scaled: lengths in the units of the scales;
  // proportional: lengths mapped between SizeMin and SizeMax.
  void BuildScaled(int32_t first, int32_t end, const CGraphDraw& graph);
  void BuildProportional(int32_t first, int32_t end, const CGraphDraw& graph);
};

}  // namespace tarvex
