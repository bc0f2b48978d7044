// The cross-section state: the start position in the middle of each range (geometric on a
// logarithmic axis), the scroll bar's arithmetic both ways, typed positions, the axis moved off
// a collapsed axis and the plane that keeps the chosen side.
#include "model/CrossSection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/AxisScale.h"

namespace tarvex {
namespace {

// Three axes with fixed ranges; a range of lo == hi collapses its axis.
struct Axes {
  // One scale per axis, indexed 0, 1, 2 in the order of the constructor's ranges. The tests hand
  // this array straight to the section under test, so each test's ranges and flags come from here.
  CAxisScale s[3];
  Axes(double x0, double x1, double y0, double y1, double z0, double z1, bool logX = false) {
    const double r[3][2] = {{x0, x1}, {y0, y1}, {z0, z1}};
    // Auto scaling is switched off and the scale limits are set to the given ends, so the range
    // each test reasons about is exactly the one passed in.
    for (int a = 0; a < 3; ++a) {
      s[a].ResetFromData(r[a][0], r[a][1]);
      s[a].AutoScaleFlg = false;
      s[a].ScaleMin = r[a][0];
      s[a].ScaleMax = r[a][1];
    }
    // Only X can be made logarithmic. The flag is set before ComputeScales, which runs last.
    s[0].LogScaleFlg = logX;
    // By the time this returns, the collapsed flags checked in the collapsed-axis test are in
    // place.
    ComputeScales(s, false);
  }
};

TEST(CrossSection, LinearAxisStartsInTheMiddleAndScrollsByLines) {
  Axes axes(0, 10, -1, 1, 0, 1);
  CCrossSection c;
  c.ResetRanges(axes.s);
  EXPECT_DOUBLE_EQ(c.Position[0], 5);
  EXPECT_DOUBLE_EQ(c.Position[1], 0);
  // 5 is half of 0..10 and reads as 500, half of the 1000 at which the logarithmic test reaches
  // the top of its range.
  EXPECT_EQ(c.ScrollPosition(), 500);
  c.SetScrollPosition(505);  // one line right
  // Going from 500 to 505 moved the position by 0.05, so each scroll step is 0.01 here, a
  // thousandth of the width 10.
  EXPECT_NEAR(c.Position[0], 5.05, 1e-12);
  EXPECT_EQ(c.ScrollPosition(), 505);
  // Scroll positions past either end clamp to the range's ends.
  c.SetScrollPosition(2000);
  EXPECT_DOUBLE_EQ(c.Position[0], 10);
  c.SetScrollPosition(-3);
  EXPECT_DOUBLE_EQ(c.Position[0], 0);
}

TEST(CrossSection, EveryScrollPositionReadsBackUnchanged) {
  for (bool log : {false, true}) {
    SCOPED_TRACE(log ? "logarithmic" : "linear");
    // The ranges are chosen so that neither width divides evenly into the scroll steps. The linear
    // range spans 15, and the logarithmic one spans four decades from 0.1 to 1000. Every step must
    // still round back to the same integer.
    Axes axes(log ? 0.1 : -3.7, log ? 1000 : 11.3, 0, 1, 0, 1, log);
    CCrossSection c;
    c.ResetRanges(axes.s);
    for (int p = 0; p <= c.ScrollMaximum; ++p) {
      c.SetScrollPosition(p);
      ASSERT_EQ(c.ScrollPosition(), p) << "position " << c.Position[0];
    }
  }
}

TEST(CrossSection, LogarithmicAxisStartsAtTheGeometricMiddle) {
  Axes axes(1, 1000, 0, 1, 0, 1, true);
  CCrossSection c;
  c.ResetRanges(axes.s);
  // The geometric middle of 1..1000 is sqrt(1000), about 31.62; its logarithm 1.5 is half of 0..3.
  EXPECT_NEAR(c.Position[0], std::sqrt(1000.0), 1e-9);
  EXPECT_EQ(c.ScrollPosition(), 500);
  c.SetScrollPosition(1000);
  EXPECT_NEAR(c.Position[0], 1000, 1e-9);
}

TEST(CrossSection, TypedPositionsStayInTheRange) {
  struct Row {
    const char* text;
    double lo, hi, position;
  };
  // Parsed numbers are clamped to the range: 1e9 goes to 10 and -7 to 0. Text that does not give a
  // usable number lands on the value in range nearest zero: 0 in 0..10, 3 in 3..10, and -2 in
  // -10..-2.
  const Row rows[] = {
      {"2.5", 0, 10, 2.5}, {"abc", 0, 10, 0}, {"abc", 3, 10, 3}, {"abc", -10, -2, -2},
      {"1e9", 0, 10, 10},  {"-7", 0, 10, 0},  {"nan", 0, 10, 0}, {"", 0, 10, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.lo) + " .. " + std::to_string(row.hi));
    Axes axes(row.lo, row.hi, 0, 1, 0, 1);
    CCrossSection c;
    c.ResetRanges(axes.s);
    c.ApplyText(row.text);
    EXPECT_DOUBLE_EQ(c.Position[0], row.position);
  }
}

TEST(CrossSection, CollapsedAxesAreLeftForTheNextOne) {
  struct Row {
    const char* name;
    int axis;
    bool flat[3];
    int expected;
  };
  // In every row the expected axis is the first uncollapsed one in X, Y, Z order, and the last row
  // shows an axis left alone when nothing is flat.
  const Row rows[] = {
      {"X flat: Y", 0, {true, false, false}, 1},
      {"X and Y flat: Z", 0, {true, true, false}, 2},
      {"Y flat: X", 1, {false, true, false}, 0},
      {"Y and X flat: Z", 1, {true, true, false}, 2},
      {"Z flat: X", 2, {false, false, true}, 0},
      {"Z and X flat: Y", 2, {true, false, true}, 1},
      {"nothing flat: stays", 1, {false, false, false}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A range of 0..0 collapses an axis and 0..1 leaves it open.
    Axes axes(0, row.flat[0] ? 0 : 1, 0, row.flat[1] ? 0 : 1, 0, row.flat[2] ? 0 : 1);
    for (int a = 0; a < 3; ++a) ASSERT_EQ(axes.s[a].CollapsedFlg, row.flat[a]);
    CCrossSection c;
    // Direction and axis are set before ResetRanges, so it is the reset that must move the axis
    // off a collapsed one.
    c.SetDirection(kSectionPlus);
    c.SetAxis(row.axis);
    c.ResetRanges(axes.s);
    EXPECT_EQ(c.Axis, row.expected);
    // With the plus direction the clip plane is the axis times 2; the minus side would add 1.
    EXPECT_EQ(c.ClipPlane, row.expected * 2);
  }
}

TEST(CrossSection, PlaneKeepsTheChosenSide) {
  Axes axes(0, 10, 0, 10, 0, 10);
  for (int axis = 0; axis < 3; ++axis)
    for (int direction : {kSectionMinus, kSectionPlus}) {
      SCOPED_TRACE("axis " + std::to_string(axis) + " direction " + std::to_string(direction));
      CCrossSection c;
      c.ResetRanges(axes.s);
      c.SetAxis(axis);
      c.SetDirection(direction);
      EXPECT_EQ(c.ClipPlane, axis * 2 + (direction == kSectionPlus ? 0 : 1));
      // The cut at 7 on 0..10 lies between the two probes, 9 on the plus side and 5 on the minus
      // side.
      c.Position[axis] = 7;
      double e[4];
      ASSERT_TRUE(c.PlaneEquation(axes.s, e));
      // A world point is kept where a·x + b·y + c·z + d >= 0.
      auto kept = [&](double dataValue) {
        double w[3] = {0, 0, 0};
        // Only the section axis's coordinate is set; the other two stay 0.
        w[axis] = axes.s[axis].ToWorld(dataValue);
        return e[0] * w[0] + e[1] * w[1] + e[2] * w[2] + e[3] >= 0;
      };
      EXPECT_EQ(kept(9), direction == kSectionPlus);
      EXPECT_EQ(kept(5), direction == kSectionMinus);
    }
  Axes flat(0, 10, 0, 0, 0, 10);
  CCrossSection c;
  // The axis is set directly on a fresh section with no ResetRanges, and the collapsed Y range
  // yields no plane.
  c.Axis = 1;
  double e[4];
  EXPECT_FALSE(c.PlaneEquation(flat.s, e));
}

}  // namespace
}  // namespace tarvex
