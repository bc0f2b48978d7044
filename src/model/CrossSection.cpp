// The cross-section's ranges, scroll arithmetic and plane (see CrossSection.h).
#include "model/CrossSection.h"

#include <algorithm>
#include <cmath>

#include "model/AxisScale.h"
#include "platform/NumberText.h"

namespace tarvex {

void CCrossSection::SetAxis(int axis) {
  // Both setters recompute ClipPlane so it matches the new axis or direction.
  if (axis < 0 || axis > 2) return;
  Axis = axis;
  ChooseClipPlane();
}

void CCrossSection::SetDirection(int direction) {
  if (direction != kSectionMinus && direction != kSectionPlus) return;
  Direction = direction;
  ChooseClipPlane();
}

void CCrossSection::ResetRanges(std::span<const CAxisScale, 3> axes) {
  for (int a = 0; a < 3; ++a) {
    const CAxisScale& s = axes[a];
    Minimum[a] = s.ScaleMin;
    Maximum[a] = s.ScaleMax;
    Logarithmic[a] = s.LogScaleFlg;
    if (Logarithmic[a]) {
      // Natural logarithms: Step is one scroll unit of the log range, and the start is the
      // geometric middle, so a range of 1..100 starts at 10.
      LogMinimum[a] = std::log(Minimum[a]);
      LogMaximum[a] = std::log(Maximum[a]);
      Step[a] = (LogMaximum[a] - LogMinimum[a]) / ScrollRange;
      Position[a] = std::exp(ScrollRange * Step[a] * 0.5 + LogMinimum[a]);
    } else {
      LogMinimum[a] = LogMaximum[a] = 0;
      Step[a] = (Maximum[a] - Minimum[a]) / ScrollRange;
      Position[a] = ScrollRange * Step[a] * 0.5 + Minimum[a];
    }
  }
  const bool c[3] = {axes[0].CollapsedFlg, axes[1].CollapsedFlg, axes[2].CollapsedFlg};
  // The other two axes in the order tried when the section's axis is collapsed.
  constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  // When the other two axes are collapsed as well, Axis stays where it is.
  if (c[Axis]) {
    for (int other : kOthers[Axis])
      if (!c[other]) {
        Axis = other;
        break;
      }
  }
  ChooseClipPlane();
}

int CCrossSection::ScrollPosition() const {
  double v, lo, hi;
  if (Logarithmic[Axis]) {
    v = std::log(Position[Axis]);
    // A position whose logarithm is not finite counts as log value 0.
    if (!std::isfinite(v)) v = 0;
    lo = LogMinimum[Axis];
    hi = LogMaximum[Axis];
  } else {
    v = Position[Axis];
    lo = Minimum[Axis];
    hi = Maximum[Axis];
  }
  const double f = (v - lo) / (hi - lo) * ScrollRange;
  // A zero-width range gives a fraction that is not finite; it reads as 0.
  if (!std::isfinite(f)) return 0;
  // A position set from scroll position p reads back as p, not p + 1: the arithmetic there
  // leaves a rounding error of a few units in the last place.
  const double p = std::ceil(f - 1e-7);
  return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(ScrollMaximum)));
}

void CCrossSection::SetScrollPosition(int p) {
  p = std::clamp(p, 0, ScrollMaximum);
  const int a = Axis;
  // The inverse of ScrollPosition: range 0..10 with ScrollRange 1000 has Step 0.01, so p 250 gives
  // 2.5; the clamp catches rounding past the ends.
  double v = Logarithmic[a] ? std::exp(p * Step[a] + LogMinimum[a]) : p * Step[a] + Minimum[a];
  Position[a] = std::clamp(v, Minimum[a], Maximum[a]);
}

void CCrossSection::ApplyText(const std::string& text) {
  double v = ParseDouble(text);
  if (!std::isfinite(v)) v = 0;
  Position[Axis] = std::clamp(v, Minimum[Axis], Maximum[Axis]);
}

std::string CCrossSection::PositionText(int printValueType, int figures) const {
  return FormatNumber(Position[Axis], printValueType, figures);
}

bool CCrossSection::PlaneEquation(std::span<const CAxisScale, 3> axes, double equation[4]) const {
  const CAxisScale& s = axes[Axis];
  if (s.CollapsedFlg) return false;
  // m moves the plane a millionth of a world unit toward the plus side, whichever side is kept.
  constexpr double m = 0.000001;
  const double w = s.ToWorld(Position[Axis]);
  const int plane = ClipPlane;
  // With OpenGL keeping a·x + b·y + c·z + d ≥ 0, plane 0 gives (1, 0, 0, −(w + m)) and keeps x ≥ w
  // + m; odd planes flip the sign and keep x ≤ w + m.
  const double sign = plane % 2 == 0 ? 1.0 : -1.0;
  equation[0] = equation[1] = equation[2] = 0;
  equation[plane / 2] = sign;
  equation[3] = -sign * (w + m);
  return true;
}

}  // namespace tarvex
