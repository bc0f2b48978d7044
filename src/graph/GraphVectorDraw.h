// Vector arrows of vector-point data ([GraphVector]): a shaft line from the point ended by a cone,
// either true to the axes' scales or with a length between SizeMin and SizeMax percent of 0.15
// world units. Points outside the scale range and vectors of zero length are left out.
#pragma once

#include <array>
#include <cstdint>

#include "gl/ElementDraw.h"
#include "settings/GraphVectorSettings.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

// Head cone in world units: height and base radius; length 0 means no head.
struct ArrowHead {
  double length = 0, radius = 0;
};
ArrowHead ArrowHeadOf(const CGraphVectorSettings& s);

// The arrow vector (world units) of a value vector v whose length is len, for each variant.
std::array<double, 3> ProportionalShaft(const CGraphModel& graph, const double v[3], double len);
std::array<double, 3> ScaledShaft(const CGraphModel& graph, const double v[3]);

class CGraphVectorDraw : public CElementDraw {
 public:
  // Compile one chunk, points first .. end-1, appended to Lists (the caller deletes the old
  // lists once before the first chunk). Scaled: lengths in the units of the scales;
  // proportional: lengths mapped between SizeMin and SizeMax.
  void BuildScaled(int32_t first, int32_t end, const CGraphModel& graph, const DrawContext& context);
  void BuildProportional(int32_t first, int32_t end, const CGraphModel& graph, const DrawContext& context);

 private:
  void Build(int32_t first, int32_t end, const CGraphModel& graph, bool scaled);
};

}  // namespace tarvex
