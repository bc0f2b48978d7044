// Bubble tessellation bounds.
#include "model/BubbleBudget.h"

#include <algorithm>

namespace tarvex {

int32_t BubbleSubdivFor(int32_t setting, int32_t bubbleCount) {
  int64_t cap = kBubbleSubdivMax;
  // Counts below 1 count as 1; the cap falls from 64 until cap² × bubbles fits, never below 8:
  // 100000 bubbles allow 16.
  const int64_t n = std::max<int64_t>(bubbleCount, 1);
  while (cap > 8 && cap * cap * n > kBubbleQuadBudget) --cap;
  return static_cast<int32_t>(std::clamp<int64_t>(setting, 1, cap));
}

}  // namespace tarvex
