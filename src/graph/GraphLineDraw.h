// Perpendiculars and bars standing on the minimum plane of an axis ([GraphLine]).
#pragma once

#include <array>
#include <cstdint>

#include "gl/ElementDraw.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

class CGraphLineDraw : public CElementDraw {
 public:
  // Compile one chunk, points first .. end-1, appended to Lists (the caller deletes the old
  // lists once before the first chunk).
  void BuildPerpendiculars(int32_t first, int32_t end, const CGraphModel& graph, const DrawContext& context);
  void BuildBars(int32_t first, int32_t end, const CGraphModel& graph, const DrawContext& context);
};

}  // namespace tarvex
