// Label spacing: which texts of a row stay so that none overlaps its neighbour.
#include "model/LabelSpacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex {
namespace {

// Labels 20 pixels wide and 10 high, their centres `step` pixels apart along x (or y).
std::vector<LabelBox> Row(int count, double step, bool vertical = false) {
  std::vector<LabelBox> boxes;
  for (int i = 0; i < count; ++i)
    boxes.push_back(vertical ? LabelBox{0, i * step, 10, 5} : LabelBox{i * step, 0, 10, 5});
  return boxes;
}

std::string Shown(const std::vector<bool>& shown) {
  std::string s;
  for (bool b : shown) s += b ? 'x' : '.';
  return s;
}

TEST(LabelSpacingTest, RowsKeepTheirEndsAndDropWhatOverlaps) {
  struct Case {
    const char* name;
    std::vector<LabelBox> boxes;
    const char* shown;
  } cases[] = {
      {"room for all", Row(6, 25), "xxxxxx"},
      {"touching boxes are not overlapping", Row(6, 20), "xxxxxx"},
      {"every other fits, the last clear of its neighbour", Row(6, 15), "x.x..x"},
      {"every other, ending on the last", Row(5, 12), "x.x.x"},
      {"a pile on a short axis: one label", Row(6, 1), "x....."},
      {"two that overlap: the first stays", Row(2, 5), "x."},
      {"vertical rows too", Row(6, 6, true), "x.x..x"},
      {"side by side rows do not overlap", {{0, 0, 10, 5}, {30, 0, 10, 5}, {0, 12, 10, 5}}, "xxx"},
      {"empty texts are never in the way", {{0, 0, 10, 5}, {5, 0, 0, 0}, {20, 0, 10, 5}, {25, 0, 0, 0}}, "x.x."},
      {"no labels", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(SpacedLabels(c.boxes)), c.shown) << c.name;
}

}  // namespace
}  // namespace tarvex
