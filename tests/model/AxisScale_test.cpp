// Axis scales: tick-label texts, bound texts, range and step computation, world mapping and
// tick enumeration, including hostile numbers that must neither hang nor yield garbage.
#include "model/AxisScale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "../support/ParamName.h"
#include "data/GraphDataSet.h"

namespace tarvex {
namespace {

// Non-finite inputs shared by the format, scale and tick tables.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- FormatNumber

struct FormatCase {
  double value;
  // 0 is automatic, 1 integer, 2 fixed and 3 exponent; any other value gives empty text.
  int type;
  // Clamped to 0 .. 100 for fixed and exponent; the automatic format ignores it, so -42 with 0
  // figures still gives "-42.00".
  int figures;
  std::string text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, GivesExactText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.type, c.figures), c.text)
      << "value " << c.value << " type " << c.type << " figures " << c.figures;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(
        // automatic: exponent outside 0.01 .. 999, else 1, 2 or 3 decimals by magnitude
        FormatCase{1234.56, 0, 3, "1.235e+3"}, FormatCase{150, 0, 3, "150.0"}, FormatCase{12.5, 0, 3, "12.50"},
        FormatCase{0.5, 0, 3, "0.500"}, FormatCase{-0.005, 0, 3, "-5.000e-3"}, FormatCase{0, 0, 3, "0.000"},
        FormatCase{0.001234, 0, 3, "1.234e-3"}, FormatCase{999, 0, 3, "999.0"}, FormatCase{1e-101, 0, 3, "0.000"},
        FormatCase{1e300, 0, 3, "1.000e+300"}, FormatCase{-42, 0, 0, "-42.00"},
        // integer: truncation toward zero after a 0.001 nudge away from zero
        FormatCase{2.9996, 1, 3, "3"}, FormatCase{2.5, 1, 3, "2"}, FormatCase{-2.9996, 1, 3, "-3"},
        FormatCase{-0.0005, 1, 3, "0"}, FormatCase{1e20, 1, 3, "100000000000000000000"},
        // fixed and exponent with figures clamped to 0 .. 100
        FormatCase{3.14159, 2, 2, "3.14"}, FormatCase{3.7, 2, -3, "4"},
        FormatCase{2.5, 2, 150, "2.5" + std::string(99, '0')}, FormatCase{12345.678, 3, 2, "1.23e+4"},
        FormatCase{0.00012, 3, 1, "1.2e-4"}, FormatCase{1e100, 3, 0, "1e+100"}, FormatCase{-7, 3, 3, "-7.000e+0"},
        // unknown types
        FormatCase{5, 4, 3, ""}, FormatCase{5, -1, 3, ""}),
    [](const auto& info) {
      // Two rows both produce "type0_0.000", so the index is passed as well to keep test names
      // distinct.
      return testing::IndexedName(info.index, "type" + std::to_string(info.param.type) + "_" + info.param.text);
    });

TEST(FormatNumber, NonFiniteValuesGiveShortTexts) {
  // Only the substrings "inf" and "nan" are required, for all four types, including the integer
  // one.
  for (int type = 0; type <= 3; ++type) {
    EXPECT_NE(FormatNumber(kInf, type, 3).find("inf"), std::string::npos) << type;
    EXPECT_NE(FormatNumber(kNaN, type, 3).find("nan"), std::string::npos) << type;
  }
}

// ---------------------------------------------------------------- ValidateNumberText

struct ValidateCase {
  std::string text;
  // true means the text must come back unchanged; false means it must come back empty.
  bool kept;
};

class ValidateNumberTextTest : public ::testing::TestWithParam<ValidateCase> {};

// Accepted texts hold only digits, points and a lowercase e with an optional sign and digits after
// it. A minus sign, capital E, comma, bare "1e", trailing letters, spaces and a plus sign are all
// refused.
TEST_P(ValidateNumberTextTest, KeepsOnlyDigitsPointsAndLowerExponent) {
  const ValidateCase& c = GetParam();
  EXPECT_EQ(ValidateNumberText(c.text), c.kept ? c.text : std::string()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidateNumberTextTest,
    ::testing::Values(ValidateCase{"12.5", true}, ValidateCase{"1.5e-3", true}, ValidateCase{"0.25", true},
                      ValidateCase{"2.5e-3", true}, ValidateCase{"1e+5", true}, ValidateCase{"100", true},
                      ValidateCase{"-12", false}, ValidateCase{"-5", false}, ValidateCase{"1.5E3", false},
                      ValidateCase{"1,000", false}, ValidateCase{"1e", false}, ValidateCase{"1e5x", false},
                      ValidateCase{" 1", false}, ValidateCase{"+1", false}, ValidateCase{"abc", false}),
    [](const auto& info) {
      return testing::IndexedName(info.index, info.param.text + (info.param.kept ? "_kept" : "_refused"));
    });

// ---------------------------------------------------------------- settings record

TEST(AxisScaleSettings, BoundTextsAreValidatedAndShownFormattedWhenEmpty) {
  CAxisScale a;
  a.ScaleMin = -5;
  // "-5" is refused, so the stored text is empty, and the getter falls back to formatting ScaleMin
  // as "-5.000".
  a.SetScaleMinText("-5");
  EXPECT_EQ(a.ScaleMinText, "");
  EXPECT_EQ(a.GetScaleMinText(), "-5.000");
  a.SetScaleMaxText("2.5e-3");
  EXPECT_EQ(a.GetScaleMaxText(), "2.5e-3");
  a.ValueFont.PrintValueType = 2;
  // The fixed format with -1 figures prints 0.4 with no decimals, which is "0".
  a.SetFigures(-1);
  a.ScaleStep = 0.4;
  EXPECT_EQ(a.GetScaleStepText(), "0");
  // Both 0.5 and NaN end as 1, while 250 is kept.
  a.SetSize(0.5);
  EXPECT_EQ(a.Size, 1);
  a.SetSize(kNaN);
  EXPECT_EQ(a.Size, 1);
  a.SetSize(250);
  EXPECT_EQ(a.Size, 250);
}

TEST(AxisScaleSettings, FreshRecordHoldsTheScaleDefaults) {
  CAxisScale a;
  EXPECT_TRUE(a.AutoScaleFlg);
  EXPECT_FALSE(a.LogScaleFlg || a.ReverseFlg || a.DrawSubScaleFlg);
  EXPECT_EQ(a.ScaleInputTypeStep, 1);
  EXPECT_EQ(a.ScaleCountStep, 5);
  EXPECT_EQ(a.ScaleCountSubStep, 2);
  EXPECT_EQ(a.Size, 100);
  // The parentheses keep the braced commas from splitting the macro arguments.
  EXPECT_EQ(a.ScaleColor, (ColorRGB{0.5, 0.5, 0.5}));
  EXPECT_EQ(a.ScaleSubColor, (ColorRGB{0.7, 0.7, 0.7}));
  EXPECT_EQ(a.ValueFont.PrintValueType, 0);
  EXPECT_EQ(a.ValueFont.PrintValueFigures, 3);
  // Zero bounds with the automatic format, as a fresh setting file shows them.
  EXPECT_EQ(a.GetScaleMinText(), "0.000");
}

// SetTextNumber uses the record's own format: exponent type with one figure turns 12345 into
// "1.2e+4".
TEST(AxisScaleSettings, TextRecordTakesANumberInItsOwnFormat) {
  CTextureStringSettings t;
  t.PrintValueType = 3;
  t.PrintValueFigures = 1;
  SetTextNumber(t, 12345);
  EXPECT_EQ(t.TextOrEmpty(), "1.2e+4");
}

// ---------------------------------------------------------------- range and steps

// One axis set up as after a data load, then computed. Fields not named keep their defaults.
struct ScaleCase {
  const char* name;
  double lo, hi;  // data bounds
  // Chooses ResetFromData, which recomputes the range, or UpdateDataRange, which keeps the range
  // set in the fields below.
  bool reset;     // data load with scale reset (else: previous range kept)
  bool autoScale;
  bool log;
  // 0 means the manual steps are given as values, 1 as division counts.
  int inputType;                                // ScaleInputTypeStep
  double min, max, step, sub, count, subCount;  // settings before (ignored after a reset)
  // expected
  double eMin, eMax, eStep, eSub, eCount, eSubCount;
  bool eLog;
};

class ComputeAxisScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// ScaleMinText is set to "typed" beforehand, but only the numbers are checked. No row may collapse
// the axis.
TEST_P(ComputeAxisScaleTest, GivesRangeAndSteps) {
  const ScaleCase& c = GetParam();
  CAxisScale a;
  a.AutoScaleFlg = c.autoScale;
  a.LogScaleFlg = c.log;
  a.ScaleInputTypeStep = c.inputType;
  a.ScaleMin = c.min;
  a.ScaleMax = c.max;
  a.ScaleStep = c.step;
  a.ScaleSubStep = c.sub;
  a.ScaleCountStep = c.count;
  a.ScaleCountSubStep = c.subCount;
  a.ScaleMinText = "typed";
  if (c.reset)
    a.ResetFromData(c.lo, c.hi);
  else
    a.UpdateDataRange(c.lo, c.hi);
  a.ComputeAxisScale();
  EXPECT_FALSE(a.CollapsedFlg);
  EXPECT_EQ(a.LogScaleFlg, c.eLog);
  // The tolerance scales with the size of the expected maximum, with a floor of 1, so wide ranges
  // like 0.1 .. 10000 are not held to an absolute 1e-12.
  const double tol = 1e-12 * std::max(1.0, std::fabs(c.eMax));
  EXPECT_NEAR(a.ScaleMin, c.eMin, tol);
  EXPECT_NEAR(a.ScaleMax, c.eMax, tol);
  EXPECT_NEAR(a.ScaleStep, c.eStep, tol);
  EXPECT_NEAR(a.ScaleSubStep, c.eSub, tol);
  EXPECT_NEAR(a.ScaleCountStep, c.eCount, 1e-9);
  EXPECT_NEAR(a.ScaleCountSubStep, c.eSubCount, 1e-9);
}

// ManualLogNonPositiveMin replaces its minimum of -5 with the data minimum 2. Two divisions from 2
// to 100 span a ratio of 50, so each step is sqrt(50), and ten subdivisions give sqrt(50)/10.
const double kRoot50 = std::sqrt(50.0);

// AutoLinear: 3 .. 8 in five divisions gives step 1 and sub-step 0.5. DegenerateWithOldRange: 4 ..
// 4 widens to 3 .. 5, so 2/5 gives 0.4. AutoLogDecades: 0.5 .. 2000 widens to the decades 0.1 ..
// 10000. LogOnNonPositiveData falls back to linear with 101/5 = 20.2. ManualValuesOverLimit: step
// 1 over 0 .. 100 becomes 20. ManualDivisions: 10/4 gives 2.5. Zero, infinite or NaN inputs fall
// back to five divisions and two subdivisions. ManualMinAboveMax falls back to the data range 1 ..
// 6.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputeAxisScaleTest,
    ::testing::Values(
        ScaleCase{"AutoLinear", 3, 8, true, true, false, 1, 0, 0, 0, 0, 5, 2, 3, 8, 1, 0.5, 5, 2, false},
        ScaleCase{
            "DegenerateWithOldRange", 4, 4, false, true, false, 1, 0, 10, 2, 1, 5, 2, 3, 5, 0.4, 0.2, 5, 2, false},
        ScaleCase{"AutoLogDecades", 0.5, 2000, true, true, true, 1, 0, 0, 0, 0, 5, 2, 0.1, 10000, 10, 1, 5, 10, true},
        ScaleCase{"LogOnNonPositiveDataTurnsLinear",
                  -1,
                  100,
                  true,
                  true,
                  true,
                  1,
                  0,
                  0,
                  0,
                  0,
                  5,
                  2,
                  -1,
                  100,
                  20.2,
                  10.1,
                  5,
                  2,
                  false},
        ScaleCase{"ManualValuesOverLimit",
                  0,
                  100,
                  false,
                  false,
                  false,
                  0,
                  0,
                  100,
                  1,
                  0.5,
                  5,
                  2,
                  0,
                  100,
                  20,
                  0.5,
                  5,
                  2,
                  false},
        ScaleCase{"ManualDivisions", 0, 1, false, false, false, 1, 0, 10, 0, 0, 4, 5, 0, 10, 2.5, 0.5, 4, 5, false},
        ScaleCase{"ManualZeroDivisions", 0, 1, false, false, false, 1, 0, 10, 0, 0, 0, 2, 0, 10, 2, 1, 5, 2, false},
        ScaleCase{"ManualMinAboveMax", 1, 6, false, false, false, 1, 10, 0, 0, 0, 5, 2, 1, 6, 1, 0.5, 5, 2, false},
        ScaleCase{
            "ManualLogAccepted", 1, 1000, false, false, true, 0, 1, 1000, 10, 2, 0, 0, 1, 1000, 10, 2, 3, 5, true},
        ScaleCase{"ManualLogNonPositiveMin",
                  2,
                  50,
                  false,
                  false,
                  true,
                  1,
                  -5,
                  100,
                  0,
                  0,
                  2,
                  10,
                  2,
                  100,
                  kRoot50,
                  kRoot50 / 10,
                  2,
                  10,
                  true},
        ScaleCase{"ManualLogStepBelowOne",
                  1,
                  100,
                  false,
                  false,
                  true,
                  0,
                  1,
                  100,
                  0.5,
                  0.05,
                  5,
                  2,
                  1,
                  100,
                  10,
                  1,
                  2,
                  10,
                  true},
        ScaleCase{
            "ManualNaNBoundFallsBack", 0, 1, false, false, false, 1, kNaN, 1, 0, 0, 5, 2, 0, 1, 0.2, 0.1, 5, 2, false},
        ScaleCase{
            "ManualInfiniteDivisions", 0, 1, false, false, false, 1, 0, 10, 0, 0, kInf, 2, 0, 10, 2, 1, 5, 2, false},
        ScaleCase{"ManualNaNStepsAreMadeUp",
                  0,
                  1,
                  false,
                  false,
                  false,
                  0,
                  0,
                  10,
                  kNaN,
                  kNaN,
                  5,
                  2,
                  0,
                  10,
                  2,
                  1,
                  5,
                  2,
                  false}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A reset on a log axis gives 1 .. 100 as two decades of ten subdivisions and leaves typed texts
// alone. A reset on data that is not positive turns the axis linear, with step 101/5.
TEST(AxisScaleDataLoad, ResetReplacesTheScaleUpdateKeepsIt) {
  CAxisScale r;
  r.LogScaleFlg = true;
  r.SetScaleMinText("5");
  r.ResetFromData(1, 100);
  EXPECT_EQ(r.ScaleMin, 1);
  EXPECT_EQ(r.ScaleMax, 100);
  EXPECT_DOUBLE_EQ(r.ScaleStep, 10);  // two logarithmic divisions
  EXPECT_DOUBLE_EQ(r.ScaleSubStep, 1);
  EXPECT_EQ(r.ScaleCountStep, 2);
  EXPECT_EQ(r.ScaleCountSubStep, 10);
  EXPECT_EQ(r.ScaleMinText, "5");  // typed texts are left alone
  r.ResetFromData(-1, 100);
  EXPECT_FALSE(r.LogScaleFlg);
  EXPECT_DOUBLE_EQ(r.ScaleStep, 101.0 / 5);

  CAxisScale u;
  u.LogScaleFlg = true;
  u.ScaleMin = 5, u.ScaleMax = 50, u.ScaleStep = 7, u.ScaleCountStep = 3;
  // Updating only records the data: LogPossibleFlg turns false for -1, but the scale numbers set
  // before stay untouched.
  u.UpdateDataRange(-1, 100);
  EXPECT_FALSE(u.LogPossibleFlg);
  EXPECT_FALSE(u.DegenerateFlg);
  EXPECT_EQ(u.DataMin, -1);
  EXPECT_EQ(u.ScaleMin, 5);
  EXPECT_EQ(u.ScaleStep, 7);
  EXPECT_EQ(u.ScaleCountStep, 3);
  // Equal bounds set DegenerateFlg but still keep the old maximum.
  u.UpdateDataRange(2, 2);
  EXPECT_TRUE(u.DegenerateFlg);
  EXPECT_EQ(u.ScaleMax, 50);
}

// Automatic scaling recomputes every bound and clears its typed text. Manual scaling by values
// recomputes nothing, keeps its texts and only derives the count, 10 / 2.5 = 4.
TEST(ComputeAxisScale, RecomputedBoundsLoseTheirTypedTexts) {
  CAxisScale a;
  a.ResetFromData(3, 8);
  a.SetScaleMinText("3");
  a.SetScaleStepText("1");
  a.ComputeAxisScale();  // automatic: every bound is recomputed
  EXPECT_EQ(a.ScaleMinText, "");
  EXPECT_EQ(a.ScaleStepText, "");

  CAxisScale m;  // manual by values: nothing recomputed, texts stay
  m.UpdateDataRange(0, 10);
  m.AutoScaleFlg = false;
  m.ScaleInputTypeStep = 0;
  m.ScaleMin = 0, m.ScaleMax = 10, m.ScaleStep = 2.5, m.ScaleSubStep = 0.5;
  m.SetScaleMinText("0");
  m.SetScaleStepText("2.5");
  m.ComputeAxisScale();
  EXPECT_EQ(m.ScaleMinText, "0");
  EXPECT_EQ(m.ScaleStepText, "2.5");
  EXPECT_EQ(m.ScaleCountStep, 4);
}

// Unlike the update path, a reset on a single value collapses the axis: bounds equal, step 0,
// texts cleared, no ticks, and the value maps to the world centre 0.
TEST(ComputeAxisScale, SinglePointAfterResetCollapses) {
  CAxisScale a;
  a.SetScaleMinText("4");
  a.ResetFromData(4, 4);
  a.ComputeAxisScale();
  EXPECT_TRUE(a.CollapsedFlg);
  EXPECT_EQ(a.ScaleMin, 4);
  EXPECT_EQ(a.ScaleMax, 4);
  EXPECT_EQ(a.ScaleStep, 0);
  EXPECT_EQ(a.ScaleMinText, "");
  EXPECT_TRUE(a.EnumerateTicks().Ticks.empty());
  EXPECT_EQ(a.ToWorld(4), 0);
}

// Data bounds or settings that no scale can be made of must collapse the axis (or fall back to a
// usable range) and leave a finite mapping and a bounded tick list.
struct HostileCase {
  const char* name;
  double lo, hi;
  bool log;
  bool autoScale;
  double min, max, step, sub, count;
};

class HostileScaleTest : public ::testing::TestWithParam<HostileCase> {};

// Only x carries the hostile bounds; y and z keep a small ordinary range. For manual rows the bad
// settings are applied after the reset, so ComputeScales sees them directly.
TEST_P(HostileScaleTest, StaysFiniteAndBounded) {
  const HostileCase& c = GetParam();
  std::array<CAxisScale, 3> axes;
  CGraphDataSet data;
  data.XMin = c.lo, data.XMax = c.hi;
  data.YMax = data.ZMax = 1;
  ResetScalesFromData(axes, data);
  CAxisScale& a = axes[0];
  a.LogScaleFlg = c.log;
  a.AutoScaleFlg = c.autoScale;
  a.DrawSubScaleFlg = true;
  if (!c.autoScale) {
    a.ScaleMin = c.min, a.ScaleMax = c.max, a.ScaleStep = c.step, a.ScaleSubStep = c.sub;
    a.ScaleCountStep = c.count;
  }
  ComputeScales(axes, false);
  EXPECT_TRUE(std::isfinite(a.Factor));
  EXPECT_TRUE(std::isfinite(a.Offset));
  if (!a.CollapsedFlg) {
    EXPECT_TRUE(std::isfinite(a.ToWorld(a.ScaleMin)));
    EXPECT_TRUE(std::isfinite(a.ToWorld(a.ScaleMax)));
    EXPECT_LE(a.ScaleMin, a.ScaleMax);
  }
  ScaleTicks t = a.EnumerateTicks();
  // At most 51 ticks and 50 sub-ticks per tick, however small the step.
  EXPECT_LE(t.Ticks.size(), 51u);
  EXPECT_LE(t.SubTicks.size(), 51u * 50u);
  for (const ScaleTick& tick : t.Ticks) EXPECT_TRUE(std::isfinite(tick.Value));
  for (double s : t.SubTicks) EXPECT_TRUE(std::isfinite(s));
}

// SpanOverflows: 1e308 - (-1e308) overflows to infinity. LogDecadeOverflows asks for decades up to
// 1e308. HugeMagnitudeTinyRange has a relative width near double rounding. ManualHugeCount asks
// for 1e300 divisions.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileScaleTest,
    ::testing::Values(HostileCase{"NaNData", kNaN, kNaN, false, true, 0, 0, 0, 0, 5},
                      HostileCase{"InfiniteData", -kInf, kInf, false, true, 0, 0, 0, 0, 5},
                      HostileCase{"OneInfiniteBound", 0, kInf, true, true, 0, 0, 0, 0, 5},
                      HostileCase{"SpanOverflows", -1e308, 1e308, false, true, 0, 0, 0, 0, 5},
                      HostileCase{"LogDecadeOverflows", 1, 1e308, true, true, 0, 0, 0, 0, 5},
                      HostileCase{"HugeMagnitudeTinyRange", 1e300, 1e300 * (1 + 1e-15), false, true, 0, 0, 0, 0, 5},
                      HostileCase{"ManualNaNEverything", 0, 1, false, false, kNaN, kNaN, kNaN, kNaN, kNaN},
                      HostileCase{"ManualLogNaNEverything", 1, 10, true, false, kNaN, kNaN, kNaN, kNaN, kNaN},
                      HostileCase{"ManualLogInfiniteStep", 1, 10, true, false, 1, 10, kInf, 1, -1},
                      HostileCase{"ManualHugeCount", 0, 1, false, false, 0, 1, 0, 0, 1e300}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- three axes and the mapping

CGraphDataSet Bounds(double x0, double x1, double y0, double y1, double z0, double z1) {
  // Bounds: a data set carrying only the six bounds, for the three-axis tests.
  CGraphDataSet d;
  d.XMin = x0, d.XMax = x1, d.YMin = y0, d.YMax = y1, d.ZMin = z0, d.ZMax = z1;
  return d;
}

// With size 100 each range maps onto -0.5 .. 0.5 around its own midpoint, so 5.5, the centre of 3
// .. 8, maps to 0. Reversing flips y, and size 200 doubles z to -1 .. 1.
TEST(ComputeScales, SizeOneHundredSpansOneWorldUnitAroundTheCentre) {
  std::array<CAxisScale, 3> axes;
  ResetScalesFromData(axes, Bounds(3, 8, -1, 1, 0, 10));
  axes[1].ReverseFlg = true;
  axes[2].SetSize(200);
  EXPECT_EQ(ComputeScales(axes, false), 0);
  EXPECT_DOUBLE_EQ(axes[0].ToWorld(3), -0.5);
  EXPECT_DOUBLE_EQ(axes[0].ToWorld(8), 0.5);
  EXPECT_DOUBLE_EQ(axes[0].ToWorld(5.5), 0);
  EXPECT_DOUBLE_EQ(axes[1].ToWorld(-1), 0.5);  // reversed
  EXPECT_DOUBLE_EQ(axes[1].ToWorld(1), -0.5);
  EXPECT_DOUBLE_EQ(axes[2].ToWorld(0), -1);
  EXPECT_DOUBLE_EQ(axes[2].ToWorld(10), 1);
}

// log10 of 0.1 .. 10000 spans five decades, and the two ends map to -0.5 and 0.5.
TEST(ComputeScales, LogAxisMapsLogarithms) {
  std::array<CAxisScale, 3> axes;
  axes[0].LogScaleFlg = true;
  ResetScalesFromData(axes, Bounds(0.5, 2000, 0, 1, 0, 1));
  ComputeScales(axes, false);
  ASSERT_TRUE(axes[0].LogScaleFlg);
  EXPECT_NEAR(axes[0].ToWorld(0.1), -0.5, 1e-12);
  EXPECT_NEAR(axes[0].ToWorld(10000), 0.5, 1e-12);
  EXPECT_NEAR(axes[0].ToWorld(10), -0.1, 1e-12);  // one decade of five above the bottom
}

// The widest span, 10 on x, scales every axis while each stays centred on its midpoint. y: (2 - 1)
// / 10 = 0.1. z: (5 - 2.5) / 10 = 0.25.
TEST(ComputeScales, SameIntervalGivesEveryAxisTheWidestSpan) {
  std::array<CAxisScale, 3> axes;
  ResetScalesFromData(axes, Bounds(0, 10, 0, 2, 0, 5));
  ComputeScales(axes, true);
  EXPECT_DOUBLE_EQ(axes[1].ToWorld(0), -0.1);
  EXPECT_DOUBLE_EQ(axes[1].ToWorld(2), 0.1);
  EXPECT_DOUBLE_EQ(axes[2].ToWorld(5), 0.25);
  EXPECT_DOUBLE_EQ(axes[0].ToWorld(10), 0.5);
}

// With the same interval, the log flag survives only when all three axes are logarithmic; one or
// two log axes all become linear.
TEST(ComputeScales, SameIntervalTurnsMixedLogAxesLinear) {
  for (int logAxes : {1, 2, 3}) {
    std::array<CAxisScale, 3> axes;
    for (int i = 0; i < logAxes; ++i) axes[i].LogScaleFlg = true;
    ResetScalesFromData(axes, Bounds(1, 100, 1, 100, 1, 100));
    ComputeScales(axes, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axes[i].LogScaleFlg, logAxes == 3) << logAxes << " axis " << i;
  }
}

// When every axis is a single value, none collapses and the return is 0. Each value v widens to v
// - 1 .. v + 1, with step 2/5 = 0.4.
TEST(ComputeScales, SinglePointGivesEveryAxisAUnitMargin) {
  std::array<CAxisScale, 3> axes;
  ResetScalesFromData(axes, Bounds(1, 1, 2, 2, 3, 3));
  EXPECT_EQ(ComputeScales(axes, false), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(axes[i].ScaleMin, i);
    EXPECT_DOUBLE_EQ(axes[i].ScaleMax, i + 2);
    EXPECT_DOUBLE_EQ(axes[i].ScaleStep, 0.4);
  }
  EXPECT_DOUBLE_EQ(axes[0].ToWorld(1), 0);
}

TEST(MapToWorld, CollapsedAxisAndRangeFlag) {
  // ResetScalesFromData and ComputeScales must accept this array as well as std::array.
  CAxisScale axes[3];  // the graph model holds a plain array
  ResetScalesFromData(axes, Bounds(4, 4, 0, 1, 0, 2));
  // Only x is a single value here, so x alone collapses, and the return is 1.
  EXPECT_EQ(ComputeScales(axes, false), 1);
  ASSERT_TRUE(axes[0].CollapsedFlg);
  // The collapsed x maps to 0. y = 1 on 0 .. 1 and z = 2 on 0 .. 2 both sit at their maximum,
  // which maps to 0.5 and still counts as in range.
  WorldPoint p = MapToWorld(axes, 4, 1, 2);  // on ScaleMax of y and z
  EXPECT_EQ(p.x, 0);
  EXPECT_DOUBLE_EQ(p.y, 0.5);
  EXPECT_DOUBLE_EQ(p.z, 0.5);
  EXPECT_TRUE(p.InRange);
  // Just above or below a bound, NaN, and any x other than 4 on the collapsed axis are all out of
  // range.
  EXPECT_FALSE(MapToWorld(axes, 4, 1.0000001, 1).InRange);
  EXPECT_FALSE(MapToWorld(axes, 4, 0.5, -1e-9).InRange);
  EXPECT_FALSE(MapToWorld(axes, 4, kNaN, 1).InRange);
  EXPECT_FALSE(MapToWorld(axes, 5, 0.5, 1).InRange);
}

// ---------------------------------------------------------------- ticks

TEST(EnumerateTicks, LinearTicksSubTicksAndEnds) {
  // 3 .. 8 with step 1 gives ticks 3 to 8 with both ends flagged. Sub-ticks fall halfway between
  // ticks at 3.5 to 7.5, and none lies past 8.
  CAxisScale a;
  a.ResetFromData(3, 8);
  a.DrawSubScaleFlg = true;
  a.ComputeAxisScale();
  ScaleTicks t = a.EnumerateTicks();
  ASSERT_EQ(t.Ticks.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(t.Ticks[i].Value, 3 + i);
    EXPECT_EQ(t.Ticks[i].EndTick, i == 0 || i == 5) << i;
  }
  ASSERT_EQ(t.SubTicks.size(), 5u);  // none beyond the last tick
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(t.SubTicks[i], 3.5 + i);

  a.DrawSubScaleFlg = false;
  EXPECT_TRUE(a.EnumerateTicks().SubTicks.empty());
}

TEST(EnumerateTicks, TickAtZeroIsExactlyZero) {
  // -0.3 + 3 × 0.1 is 5.6e-17 in floating point; the label must still read 0.000.
  CAxisScale a;
  // Manual steps by values on the reset range give seven ticks from -0.3 to 0.3; the middle one
  // must compare equal to 0.0, not merely close to it.
  a.ResetFromData(-0.3, 0.3);
  a.AutoScaleFlg = false;
  a.ScaleInputTypeStep = 0;
  a.ScaleStep = 0.1;
  a.ScaleSubStep = 0.05;
  a.ComputeAxisScale();
  ScaleTicks t = a.EnumerateTicks();
  ASSERT_EQ(t.Ticks.size(), 7u);
  EXPECT_EQ(t.Ticks[3].Value, 0.0);
  EXPECT_EQ(FormatNumber(t.Ticks[3].Value, 0, 3), "0.000");
}

TEST(EnumerateTicks, LogDecadesHaveNineSubTicksEach) {
  CAxisScale a;
  a.LogScaleFlg = true;
  a.ResetFromData(0.5, 2000);
  a.DrawSubScaleFlg = true;
  a.ComputeAxisScale();
  ScaleTicks t = a.EnumerateTicks();
  const double expected[] = {0.1, 1, 10, 100, 1000, 10000};
  ASSERT_EQ(t.Ticks.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(t.Ticks[i].Value, expected[i], expected[i] * 1e-12);
    EXPECT_EQ(t.Ticks[i].EndTick, i == 0 || i == 5) << i;
  }
  // Five decades with nine inner sub-ticks each gives 45. Index 9 is the first sub-tick of the
  // decade 1 .. 10 at 1.9, and index 17 is its last at 1 + 9·0.9 = 9.1.
  ASSERT_EQ(t.SubTicks.size(), 45u);
  // Between 1 and 10: ten equal sub-intervals of 0.9.
  EXPECT_NEAR(t.SubTicks[9], 1.9, 1e-12);
  EXPECT_NEAR(t.SubTicks[17], 9.1, 1e-12);
}

// Fields set directly, bypassing ComputeAxisScale, as a caller with stale or corrupt state would.
struct RawTickCase {
  const char* name;
  bool log;
  double min, max, step, sub;
  size_t ticks;  // expected count
};

class RawTicksTest : public ::testing::TestWithParam<RawTickCase> {};

// CollapsedFlg is forced false so enumeration always runs on the raw fields. Ticks must rise
// strictly, so a step too small to change the value cannot repeat a tick.
TEST_P(RawTicksTest, IsBoundedAndFinite) {
  const RawTickCase& c = GetParam();
  CAxisScale a;
  a.CollapsedFlg = false;
  a.DrawSubScaleFlg = true;
  a.LogScaleFlg = c.log;
  a.ScaleMin = c.min, a.ScaleMax = c.max, a.ScaleStep = c.step, a.ScaleSubStep = c.sub;
  ScaleTicks t = a.EnumerateTicks();
  EXPECT_EQ(t.Ticks.size(), c.ticks);
  EXPECT_LE(t.SubTicks.size(), t.Ticks.size() * 50);
  for (size_t i = 1; i < t.Ticks.size(); ++i) EXPECT_LT(t.Ticks[i - 1].Value, t.Ticks[i].Value);
  for (double s : t.SubTicks) EXPECT_TRUE(std::isfinite(s));
}

// TinyStepStopsAtLimit would need 1e300 ticks and stops at 51. In StepTooSmallToMove, 1e300 + 1
// equals 1e300, so only one tick appears. ZeroSubStep still gives 0, 0.5 and 1. A log step of 1 or
// less gives nothing. A log step of 1.0000001 over 1 .. 1e6 would need about 1.4e8 ticks and stops
// at 51.
INSTANTIATE_TEST_SUITE_P(
    Table, RawTicksTest,
    ::testing::Values(
        RawTickCase{"ZeroStep", false, 0, 1, 0, 0, 0}, RawTickCase{"NegativeStep", false, 0, 1, -1, 0, 0},
        RawTickCase{"NaNStep", false, 0, 1, kNaN, kNaN, 0},
        RawTickCase{"TinyStepStopsAtLimit", false, 0, 1, 1e-300, 1e-301, 51},
        RawTickCase{"StepTooSmallToMove", false, 1e300, 2e300, 1, 1, 1},
        RawTickCase{"InfiniteMax", false, 0, kInf, 1, 0.5, 0}, RawTickCase{"NaNMin", false, kNaN, 1, 0.1, 0.05, 0},
        RawTickCase{"ZeroSubStep", false, 0, 1, 0.5, 0, 3}, RawTickCase{"LogZeroMin", true, 0, 100, 10, 1, 0},
        RawTickCase{"LogStepOne", true, 1, 100, 1, 0.1, 0}, RawTickCase{"LogStepBelowOne", true, 1, 100, 0.5, 0.05, 0},
        RawTickCase{"LogTinySubStep", true, 1, 100, 10, 1e-300, 3},
        RawTickCase{"LogNearlyOneStepStopsAtLimit", true, 1, 1e6, 1.0000001, 0.1, 51}),
    [](const ::testing::TestParamInfo<RawTickCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
