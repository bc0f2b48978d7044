// WeldCorners: joins facet corners that lie within a tolerance of each other into shared points.
// The tolerance is per axis, the model's extent on that axis / 100000. Corners must be finite.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/BigBuffer.h"

namespace tarvex {

struct WeldedPoints {
  BigVector<double> Points;         // x, y, z of each kept point, in descending x, y, z order
  BigVector<uint32_t> CornerPoint;  // for each corner, the point it was kept as or merged into
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;  // over all corners
  size_t PointCount() const { return Points.size() / 3; }
};

// corners holds count × (x, y, z) in file order. Throws std::bad_alloc when memory runs out.
void WeldCorners(const double* corners, size_t count, WeldedPoints& out);
// The same for float corners (binary STL); the result equals welding them as doubles.
void WeldCorners(const float* corners, size_t count, WeldedPoints& out);

}  // namespace tarvex
