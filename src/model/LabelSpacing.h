// Which texts of a row of labels (tick values along a scale, values beside the legend) to show
// so that none overlaps its neighbour on the screen. The marks they label stay; only texts go.
#pragma once

#include <vector>

namespace tarvex {

// A label's box on the screen: centre and half extents, in pixels.
struct LabelBox {
  double cx = 0, cy = 0;
  double halfW = 0, halfH = 0;
};

// True when the two boxes share more than a sliver (boxes that only touch do not overlap).
bool BoxesOverlap(const LabelBox& a, const LabelBox& b);

// For labels in their order along the row: whether each is shown. The first is always shown
// and the last too unless it overlaps the first (the range's ends); between them each label is
// shown when it overlaps neither the last shown one before it nor the shown last label. An
// empty box (no text) is never shown and never in the way.
std::vector<bool> SpacedLabels(const std::vector<LabelBox>& boxes);

}  // namespace tarvex
