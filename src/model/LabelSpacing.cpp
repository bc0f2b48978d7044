// Label spacing: a greedy walk from the first label, with the last one kept too.
#include "model/LabelSpacing.h"

#include <cmath>

namespace tarvex {

namespace {
// Rounding noise in the boxes must not make touching neighbours count as overlapping.
constexpr double kSliver = 0.01;

bool Empty(const LabelBox& b) { return !(b.halfW > 0) || !(b.halfH > 0); }
}  // namespace

bool BoxesOverlap(const LabelBox& a, const LabelBox& b) {
  if (Empty(a) || Empty(b)) return false;
  return std::fabs(a.cx - b.cx) < a.halfW + b.halfW - kSliver && std::fabs(a.cy - b.cy) < a.halfH + b.halfH - kSliver;
}

std::vector<bool> SpacedLabels(const std::vector<LabelBox>& boxes) {
  const size_t n = boxes.size();
  std::vector<bool> shown(n, false);
  size_t first = n, last = n;
  for (size_t i = 0; i < n; ++i)
    if (!Empty(boxes[i])) {
      if (first == n) first = i;
      last = i;
    }
  if (first == n) return shown;
  shown[first] = true;
  // The far end stands too, unless the whole row fits in one label's room.
  const bool lastShown = last != first && !BoxesOverlap(boxes[first], boxes[last]);
  if (lastShown) shown[last] = true;
  size_t previous = first;
  for (size_t i = first + 1; i < last; ++i) {
    if (Empty(boxes[i]) || BoxesOverlap(boxes[i], boxes[previous])) continue;
    if (lastShown && BoxesOverlap(boxes[i], boxes[last])) continue;
    shown[i] = true;
    previous = i;
  }
  return shown;
}

}  // namespace tarvex
