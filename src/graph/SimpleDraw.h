// The fixed sample of a very large data set, drawn instead of the data while the user drags.
#pragma once

#include <cstdint>

#include "gl/ElementDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CSimpleDraw : public CElementDraw {
 public:
  // Deletes the old list; compiles the sample when the data set has at least
  // NumberOfPointLimit points.
  void Build(const CGraphModel& graph, const DrawContext& context);
};

}  // namespace tarvex
