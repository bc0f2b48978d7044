// Test data sets filled in place: points and value rows of a given layout, bounds computed, as
// a reader's hand-over leaves them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/GraphDataSet.h"

namespace tarvex::testing {

using Xyz = std::array<double, 3>;

inline void FillDataSet(CGraphDataSet& d, int structure, int format, const std::vector<Xyz>& points, int valueWidth = 0,
                        const std::vector<double>& values = {}) {
  d.StructureType = structure;
  d.FormatType = format;
  d.PointCount = static_cast<int32_t>(points.size());
  d.Points.resize(points.size() * 3);
  for (size_t i = 0; i < points.size(); ++i)
    for (int c = 0; c < 3; ++c) d.Points[i * 3 + c] = points[i][c];
  d.ValueWidth = valueWidth;
  d.ValueCount = valueWidth > 0 ? static_cast<int32_t>(values.size() / valueWidth) : 0;
  d.Values.assign(values.begin(), values.end());
  d.ComputeBounds();
}

}  // namespace tarvex::testing
