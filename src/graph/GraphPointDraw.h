// Points and bubbles ([GraphPoint]): square or round screen-sized points, lit ellipsoids whose
// radius follows a value, and for coloured-point data the points' own colours, translucent ones
// in SecondPassLists (blended, no depth writes, called after every other data list).
#pragma once

#include <cstdint>
#include <vector>

#include "gl/ElementDraw.h"
#include "model/BubbleBudget.h"

namespace tarvex {

class CGraphModel;
struct DrawContext;

// Points per list for screen-sized points; bubble lists hold 2 × BubbleSubdivNumber times fewer.
inline constexpr int32_t kPointChunkPoints = 200000;
// World radius of one unit of BubbleSizeMin / BubbleSizeMax.
inline constexpr double kBubbleSizeUnit = 0.02 / 100.0;
// Bubbles with any radius below this are left out.
inline constexpr double kBubbleRadiusMin = 0.000001;

// The point ranges [first, end) of k near-equal chunks of n points (k = n / chunkPoints + 1,
// multiplied by `divisor` for bubbles); empty chunks are left out.
struct PointRange {
  int32_t first = 0, end = 0;
};
std::vector<PointRange> PointChunks(int32_t n, int64_t divisor);

// Radii of one bubble along world x, y and z.
struct BubbleRadii {
  double x = 0, y = 0, z = 0;
};

// Radii of the bubble of point i (its value clamped into the value range, mapped into the
// BubbleSizeMin..Max radius range, or in the axes' own units for FormatType 23 when asked).
BubbleRadii BubbleRadiiOf(const CGraphModel& graph, int32_t i);

class CGraphPointDraw : public CElementDraw {
 public:
  // The unit sphere every bubble list calls, scaled to the bubble's radii (-1 when none). It is
  // not in Lists: only the bubble lists call it.
  GLint SphereList = -1;

  // Deletes the old lists and compiles points or bubbles for the whole data set.
  void Build(const CGraphModel& graph, const DrawContext& context);
  // These also delete the sphere list.
  void DeleteLists();
  void Release() {
    DeleteLists();
    DeleteTextures();
  }

 private:
  bool BuildSphereList(int32_t subdiv);
  void BuildPointList(const CGraphModel& graph, PointRange chunk, int32_t type);
  void BuildColoredPointLists(const CGraphModel& graph, PointRange chunk, int32_t type);
  void BuildBubbleList(const CGraphModel& graph, PointRange chunk, int32_t type);
};

}  // namespace tarvex
