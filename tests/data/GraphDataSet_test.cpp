// CGraphDataSet: releasing the arrays, primary and secondary values and their ranges.
#include "data/GraphDataSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvex {
namespace {

// Builds a set whose ValueCount is values.size() divided by width, rounded down, or 0 when width
// is 0. PointCount matches it, and each point gets three zeroed coordinates. Example: width 4 with
// 8 values gives 2 points and 6 coordinates.
CGraphDataSet WithValues(int32_t formatType, int32_t width, const std::vector<double>& values) {
  CGraphDataSet d;
  d.FormatType = formatType;
  d.ValueWidth = width;
  d.ValueCount = width > 0 ? static_cast<int32_t>(values.size()) / width : 0;
  d.PointCount = d.ValueCount;
  d.Points.assign(static_cast<size_t>(d.PointCount) * 3, 0.0);
  d.Values.assign(values.begin(), values.end());
  return d;
}

TEST(GraphDataSetTest, FreeDataReleasesMemory) {
  CGraphDataSet d = WithValues(3, 1, std::vector<double>(1 << 20, 1.0));  // big enough to be mapped
  d.Elements.resize(1000);
  d.PointNumbers.resize(1000);
  d.HeaderText1 = "kept";
  d.FreeData();
  // The five counters are checked as one sum. The capacity checks below require the storage itself
  // to be given back, not only emptied.
  EXPECT_EQ(d.PointCount + d.ValueCount + d.ValueWidth + d.ElementCount + d.PointNumberCount, 0);
  EXPECT_EQ(d.Points.capacity(), 0u);
  EXPECT_EQ(d.Values.capacity(), 0u);
  EXPECT_EQ(d.Elements.capacity(), 0u);
  EXPECT_EQ(d.PointNumbers.capacity(), 0u);
  // FreeData leaves the header text as it was.
  EXPECT_EQ(d.HeaderText1, "kept");
}

TEST(GraphDataSetTest, ValueRanges) {
  struct Case {
    const char* name;
    int32_t formatType, width;
    std::vector<double> values;
    double min, max, subMin, subMax;
  };
  // Worked rows: width 3 rows {3,4,0} and {0,0,1} have lengths 5 and 1, so both ranges run 1 to 5.
  // Width 4 rows {3,4,0,-1} and {0,0,2,9} take the primary range from the fourth column (-1 to 9)
  // and the sub range from the lengths 5 and 2. Width 2 takes the primary range from the second
  // column and the sub range from the first. Ranges with nothing to cover stay 0.
  const Case cases[] = {
      {"no values", 3, 0, {}, 0, 0, 0, 0},
      {"one value per point", 3, 1, {4, -2, 7}, -2, 7, 0, 0},
      {"one value per point, FormatType 23 ignores the second rule", 23, 1, {4, -2}, -2, 4, 0, 0},
      {"vectors: both ranges are lengths", 5, 3, {3, 4, 0, 0, 0, 1}, 1, 5, 1, 5},
      {"vectors with weight", 6, 4, {3, 4, 0, -1, 0, 0, 2, 9}, -1, 9, 2, 5},
      {"two values: primary is the second", 23, 2, {1, 10, 2, 20}, 10, 20, 1, 2},
      {"colours have no values to range", 52, 4, {1, 0, 0, 1, 0, 1, 0, 1}, 0, 0, 0, 0},
      {"all negative", 3, 1, {-5, -3}, -5, -3, 0, 0},
  };
  for (const Case& c : cases) {
    CGraphDataSet d = WithValues(c.formatType, c.width, c.values);
    d.ComputeValueRanges();
    EXPECT_EQ(d.ValueMin, c.min) << c.name;
    EXPECT_EQ(d.ValueMax, c.max) << c.name;
    EXPECT_EQ(d.SubValueMin, c.subMin) << c.name;
    EXPECT_EQ(d.SubValueMax, c.subMax) << c.name;
  }
}

TEST(GraphDataSetTest, UnknownElementTypeHasNoPoints) {
  CGraphDataSet d;
  d.Elements.resize(1);
  const uint32_t idx[4] = {1, 2, 3, 4};
  // GetElement returns how many indices the type uses. For the unknown type 7 that is 0: the type
  // is still reported and out keeps its 9s. A triangle gives 3.
  d.SetElement(0, 7, idx);
  uint32_t type = 0, out[4] = {9, 9, 9, 9};
  EXPECT_EQ(d.GetElement(0, type, out), 0);
  EXPECT_EQ(type, 7u);
  EXPECT_EQ(out[0], 9u);
  d.SetElement(0, kElementTriangle, idx);
  EXPECT_EQ(d.GetElement(0, type, out), 3);
  EXPECT_EQ(out[2], 3u);
}

}  // namespace
}  // namespace tarvex
