// Contour colour map: colour table spreading, reverse and absolute-value symmetry, the range
// rules of PrepareColors, colour of a value at band boundaries and the colour texture texels.
#include "model/ContourColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/GraphDataSet.h"

namespace tarvex {
namespace {

// Each test builds a fresh CContourColorMap, sets public fields or calls setters, then calls
// BuildColorTable or PrepareColors before it reads the derived table, effective range, colour
// indices or texels. The checks rely on that order, since the derived fields are read only after
// preparation. Two parameterised suites drive tables of cases, TableCase for the colour table and
// RangeCase for the effective range, and each case is named by its name field so that a failure
// shows which row broke. Small helpers compare colours to a tolerance, fetch default legend
// colours, average two colours and build a data set that carries only bounds and a value range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares channel by channel within 1e-12 rather than exactly, so colours reached by
// interpolation, such as those built with Mix, still match; the label names the failing check.
void ExpectColor(const ColorRGB& got, const ColorRGB& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-12) << what;
  EXPECT_NEAR(got.g, want.g, 1e-12) << what;
  EXPECT_NEAR(got.b, want.b, 1e-12) << what;
}

ColorRGB Legend(int i) { return CContourColorMap::DefaultLegendColor(i); }
// The channel average is the colour expected at a table entry that falls halfway between two
// legend positions.
ColorRGB Mix(const ColorRGB& a, const ColorRGB& b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }

// Data set with only the bounds and value range filled in.
CGraphDataSet Bounds(double zMin, double zMax, int valueCount = 0, double vMin = 0, double vMax = 0) {
  CGraphDataSet d;
  // X and Y bounds are fixed; only the z range and the value range differ between tests.
  d.XMin = -1, d.XMax = 1, d.YMin = 2, d.YMax = 3, d.ZMin = zMin, d.ZMax = zMax;
  // The default ValueCount of 0 gives a data set without values, which makes the map colour by z.
  d.ValueCount = valueCount;
  d.ValueMin = vMin, d.ValueMax = vMax;
  return d;
}

TEST(ContourColorMap, DefaultLegendEndsAndMiddle) {
  ExpectColor(Legend(0), {0, 0, 0.82}, "Color01");
  ExpectColor(Legend(9), {0, 1, 0}, "Color10");
  ExpectColor(Legend(12), {0.98, 0.98, 0}, "Color13");
  ExpectColor(Legend(19), {0.92, 0, 0}, "Color20");
  // A freshly constructed map starts with the default legend in LegendColors.
  CContourColorMap m;
  ExpectColor(m.LegendColors[19], {0.92, 0, 0}, "fresh map");
}

// ---------------------------------------------------------------- colour table

struct TableCase {
  const char* name;
  int count;
  bool absolute;
  bool reverse;
  // ColorCount after BuildColorTable; absolute mode rounds an odd count up, so 3 becomes 4 and 511
  // becomes 512.
  int countAfter;
  std::vector<std::pair<int, ColorRGB>> entries;  // index, expected colour
};

class ColorTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ColorTableTest, SpreadsLegendColours) {
  const TableCase& c = GetParam();
  CContourColorMap m;
  m.SetColorCount(c.count);
  m.AbsoluteFlg = c.absolute;
  m.ReverseFlg = c.reverse;
  // The count and flags must be set before BuildColorTable, because the table is derived from them
  // in that call.
  m.BuildColorTable();
  EXPECT_EQ(m.ColorCount, c.countAfter);
  for (const auto& [i, want] : c.entries) ExpectColor(m.ColorTable[i], want, ("entry " + std::to_string(i)).c_str());
  // Building the table, even reversed or absolute, leaves the twenty legend colours unchanged.
  ExpectColor(m.LegendColors[0], Legend(0), "legend colours untouched");
}

std::vector<std::pair<int, ColorRGB>> IdentityEntries() {
  std::vector<std::pair<int, ColorRGB>> e;
  // With twenty entries, each entry maps one to one onto a legend colour.
  for (int i = 0; i < 20; ++i) e.push_back({i, Legend(i)});
  return e;
}

// In HalfSteps, entry 37 sits at legend position 18.5, so it is Mix(18, 19). In AbsoluteSix, the
// first half (entries 0 to 2) runs from legend 19 down to legend 0, passing position 9.5 at entry
// 1, and the second half mirrors it. With only two absolute entries, both are legend 0. The lambda
// uses each case's name as its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorTableTest,
    ::testing::Values(
        TableCase{"TwentyIsTheLegend", 20, false, false, 20, IdentityEntries()},
        TableCase{"TwoAreTheEnds", 2, false, false, 2, {{0, Legend(0)}, {1, Legend(19)}}},
        // 39 entries: entry i sits at legend position i / 2, odd entries halfway between colours.
        TableCase{"HalfSteps",
                  39,
                  false,
                  false,
                  39,
                  {{0, Legend(0)},
                   {1, Mix(Legend(0), Legend(1))},
                   {2, Legend(1)},
                   {37, Mix(Legend(18), Legend(19))},
                   {38, Legend(19)}}},
        TableCase{"Reversed", 20, false, true, 20, {{0, Legend(19)}, {19, Legend(0)}, {10, Legend(9)}}},
        TableCase{
            "AbsoluteOddGrows", 3, true, false, 4, {{0, Legend(19)}, {1, Legend(0)}, {2, Legend(0)}, {3, Legend(19)}}},
        TableCase{"AbsoluteTwo", 2, true, false, 2, {{0, Legend(0)}, {1, Legend(0)}}},
        TableCase{"AbsoluteSix",
                  6,
                  true,
                  false,
                  6,
                  {{0, Legend(19)},
                   {1, Mix(Legend(9), Legend(10))},
                   {2, Legend(0)},
                   {3, Legend(0)},
                   {4, Mix(Legend(9), Legend(10))},
                   {5, Legend(19)}}},
        TableCase{
            "AbsoluteReversed", 4, true, true, 4, {{0, Legend(0)}, {1, Legend(19)}, {2, Legend(19)}, {3, Legend(0)}}},
        TableCase{"AbsoluteOddAtTheTop",
                  511,
                  true,
                  false,
                  512,
                  {{0, Legend(19)}, {255, Legend(0)}, {256, Legend(0)}, {511, Legend(19)}}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// The cases show SetColorCount clamping to 2..512 and SetContourBarValueMax clamping to 1..50; for
// example 51 gives 51 and 50, and 600 gives 512 and 50.
TEST(ContourColorMap, SettersClamp) {
  struct Case {
    int in, colorCount, barMax;
  };
  for (Case c : {Case{1, 2, 1}, Case{0, 2, 1}, Case{-7, 2, 1}, Case{2, 2, 2}, Case{50, 50, 50}, Case{51, 51, 50},
                 Case{512, 512, 50}, Case{600, 512, 50}}) {
    CContourColorMap m;
    m.SetColorCount(c.in);
    m.SetContourBarValueMax(c.in);
    EXPECT_EQ(m.ColorCount, c.colorCount) << c.in;
    EXPECT_EQ(m.ContourBarValueMax, c.barMax) << c.in;
  }
  CContourColorMap m;
  // Indexes 20 and -1 lie outside the twenty legend slots and are ignored, so only slot 19 changes
  // and slot 0 keeps its default.
  m.SetLegendColor(20, 1, 1, 1);
  m.SetLegendColor(-1, 1, 1, 1);
  m.SetLegendColor(19, 0.1, 0.2, 0.3);
  EXPECT_EQ(m.LegendColors[19], (ColorRGB{0.1, 0.2, 0.3}));
  EXPECT_EQ(m.LegendColors[0], Legend(0));
}

TEST(ContourColorMap, CountStoredOutOfRangeNeverOverrunsTheTable) {
  CContourColorMap m;
  m.ColorCount = 100000;  // as if assigned without the setter
  // BuildColorTable clamps the stored count to 512 itself, so entry 511 is still the last legend
  // colour.
  m.BuildColorTable();
  EXPECT_EQ(m.ColorCount, 512);
  ExpectColor(m.ColorTable[511], Legend(19), "last entry");
}

// ---------------------------------------------------------------- range

TEST(ContourColorMap, CanUseLogNeedsAPositiveNonEmptyRange) {
  struct Case {
    double lo, hi;
    bool ok;
  };
  // Only 1..10 passes: a zero or negative lower end, an empty range, a NaN lower end and an
  // infinite upper end all refuse the logarithm.
  for (Case c : {Case{1, 10, true}, Case{0, 10, false}, Case{-1, 10, false}, Case{5, 5, false}, Case{kNaN, 1, false},
                 Case{1, HUGE_VAL, false}}) {
    CContourColorMap m;
    m.SetDataRange(Bounds(c.lo, c.hi));
    // Data type 2, which the next test shows is the z range, is the one SetDataRange filled from
    // Bounds.
    EXPECT_EQ(m.CanUseLog(2), c.ok) << c.lo << " .. " << c.hi;
  }
  CContourColorMap m;
  m.SetDataRange(Bounds(1, 10));
  // With the same z range, asking about data type 7 returns false.
  EXPECT_FALSE(m.CanUseLog(7));
}

TEST(ContourColorMap, DataWithoutValuesColoursByZ) {
  CContourColorMap m;
  // With no values in the data set, the reset selects type 2 (z), clears HasValuesFlg and takes
  // the scale from z, here -4..9.
  m.ResetScaleToData(Bounds(-4, 9));
  EXPECT_EQ(m.ScaleDataType, 2);
  EXPECT_FALSE(m.HasValuesFlg);
  EXPECT_EQ(m.ScaleMin, -4);
  EXPECT_EQ(m.ScaleMax, 9);
  m.ScaleDataType = 3;  // a setting file may ask for values again
  // PrepareColors puts the type back to 2, because the map has no values to colour by.
  m.PrepareColors();
  EXPECT_EQ(m.ScaleDataType, 2);

  CGraphDataSet d;
  d.PointCount = 1;
  // Points are stored flat, three numbers per point, so point 0 is {1, 2, 3}.
  d.Points.resize(3);
  d.Points[0] = 1, d.Points[1] = 2, d.Points[2] = 3;
  // Colouring by z returns the third number of point 0.
  EXPECT_EQ(m.ColorValue(0, d), 3);
}

TEST(ContourColorMap, ResetTakesTheSelectedRangeAndDropsUnusableLog) {
  CContourColorMap m;
  m.LogScaleFlg = true;
  // Five values spanning 2..50 make the reset choose type 3 and that range; the log flag survives
  // because 2 is positive.
  m.ResetScaleToData(Bounds(0, 9, 5, 2, 50));
  EXPECT_EQ(m.ScaleDataType, 3);
  EXPECT_EQ(m.ScaleMin, 2);
  EXPECT_EQ(m.ScaleMax, 50);
  EXPECT_TRUE(m.LogScaleFlg);
  m.ScaleDataType = 2;  // z starts at 0: no logarithm
  // Resetting to the z range 0..9 fails CanUseLog, so the log flag is dropped and ScaleMax becomes
  // 9.
  m.ResetScaleToData(Bounds(0, 9, 5, 2, 50));
  EXPECT_FALSE(m.LogScaleFlg);
  EXPECT_EQ(m.ScaleMax, 9);
}

struct RangeCase {
  const char* name;
  double zMin, zMax;
  bool absolute, autoScale, log;
  double min, max;  // user range with typed texts
  // Expected effective range after PrepareColors.
  double eMin, eMax;
  // Whether the typed minimum text survives, and the expected log flag afterwards.
  bool textsKept, eLog;
};

class PrepareRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PrepareRangeTest, GivesEffectiveRange) {
  const RangeCase& c = GetParam();
  CContourColorMap m;
  m.SetDataRange(Bounds(c.zMin, c.zMax));
  m.AbsoluteFlg = c.absolute;
  m.AutoScaleFlg = c.autoScale;
  m.LogScaleFlg = c.log;
  m.ScaleMin = c.min, m.ScaleMax = c.max;
  m.SetScaleMinText("typed min");
  m.SetScaleMaxText("typed max");
  // PrepareColors writes the effective range back into ScaleMin and ScaleMax. LinearStep is the
  // range over 20 whatever the colour count, and the typed texts stay only when the user range is
  // used as given.
  m.PrepareColors();
  EXPECT_DOUBLE_EQ(m.EffectiveMin, c.eMin);
  EXPECT_DOUBLE_EQ(m.EffectiveMax, c.eMax);
  EXPECT_DOUBLE_EQ(m.EffectiveRange, c.eMax - c.eMin);
  EXPECT_DOUBLE_EQ(m.LinearStep, (c.eMax - c.eMin) / 20);
  EXPECT_EQ(m.ScaleMin, c.eMin);
  EXPECT_EQ(m.ScaleMax, c.eMax);
  EXPECT_EQ(m.LogScaleFlg, c.eLog);
  EXPECT_EQ(!m.ScaleMinText.empty(), c.textsKept);
}

// Traces: 8..2 is inverted, so the data range 0..10 is used and the texts are cleared. In absolute
// mode a maximum of 0 takes the largest data magnitude, giving -7..7, while a maximum of -4
// mirrors to -4..4. Absolute mode clears the log flag. Log on data starting at 0 is cleared but
// keeps the user range 1..100 and its texts. A log minimum of -5 is replaced by the data minimum
// 2, the maximum 50 is kept, the texts are cleared and log stays on.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepareRangeTest,
    ::testing::Values(RangeCase{"UserRangeKept", 0, 10, false, false, false, 2, 8, 2, 8, true, false},
                      RangeCase{"MinAboveMaxTakesData", 0, 10, false, false, false, 8, 2, 0, 10, false, false},
                      RangeCase{"AutoTakesData", -3, 7, false, true, false, 2, 8, -3, 7, false, false},
                      RangeCase{"AbsoluteZeroMaxTakesData", -3, 7, true, false, false, 1, 0, -7, 7, false, false},
                      RangeCase{"AbsoluteMirrorsMax", -3, 7, true, false, false, 1, -4, -4, 4, false, false},
                      RangeCase{"AbsoluteExcludesLog", 1, 7, true, false, true, 1, 5, -5, 5, false, false},
                      RangeCase{"LogOnNonPositiveDataCleared", 0, 100, false, false, true, 1, 100, 1, 100, true, false},
                      RangeCase{"LogNonPositiveMinTakesData", 2, 100, false, false, true, -5, 50, 2, 50, false, true}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ContourColorMap, LogRangeFieldsAreDecades) {
  CContourColorMap m;
  m.SetDataRange(Bounds(1, 1000));
  m.LogScaleFlg = true;
  m.SetColorCount(3);
  m.ScaleMin = 1, m.ScaleMax = 1000;
  m.PrepareColors();
  EXPECT_DOUBLE_EQ(m.LogMin, 0);
  EXPECT_DOUBLE_EQ(m.LogMax, 3);
  // The log fields are base-10 exponents, 0 and 3 for 1..1000, and with three colours each band
  // spans one decade.
  EXPECT_DOUBLE_EQ(m.LogStep, 1);
}

TEST(ContourColorMap, RangeTextsShowTypedOrFormattedValue) {
  CContourColorMap m;
  // With these arguments, a fresh map formats 0 as "0.000" and 1234.5 as "1.2e+3", shown below.
  EXPECT_EQ(m.GetScaleMinText(0, 3), "0.000");
  m.ScaleMax = 1234.5;
  EXPECT_EQ(m.GetScaleMaxText(3, 1), "1.2e+3");
  m.SetScaleMaxText("-1e3");  // the legend keeps whatever was typed
  EXPECT_EQ(m.GetScaleMaxText(3, 1), "-1e3");
}

// ---------------------------------------------------------------- colour of a value

struct IndexCase {
  double v;
  int index;
};

TEST(ContourColorMap, LinearBandsAndEnds) {
  CContourColorMap m;
  m.SetDataRange(Bounds(0, 10));
  m.SetColorCount(10);
  m.ScaleMin = 0, m.ScaleMax = 10;
  m.PrepareColors();
  // Ten bands of width 1 over 0..10 give index floor(v) clamped to 0..9, so 10 and 11 give 9, and
  // -1 and NaN give 0.
  for (IndexCase c : {IndexCase{-1, 0}, IndexCase{0, 0}, IndexCase{0.99, 0}, IndexCase{1, 1}, IndexCase{5, 5},
                      IndexCase{9.99, 9}, IndexCase{10, 9}, IndexCase{11, 9}, IndexCase{kNaN, 0}})
    EXPECT_EQ(m.ColorIndexOf(c.v), c.index) << c.v;
  ExpectColor(m.ColorOfValue(10), m.ColorTable[9], "top takes the last entry");
  ExpectColor(m.ColorOfValue(-5), Legend(0), "below takes the first colour");
}

TEST(ContourColorMap, LogBandsAreDecades) {
  CContourColorMap m;
  m.SetDataRange(Bounds(1, 1000));
  m.SetColorCount(3);
  m.LogScaleFlg = true;
  m.ScaleMin = 1, m.ScaleMax = 1000;
  m.PrepareColors();
  // Three colours over 1..1000 give one decade per band (1..10, 10..100, 100..1000); 1000 stays in
  // the last band and 0.5 clamps to the first.
  for (IndexCase c : {IndexCase{1, 0}, IndexCase{5, 0}, IndexCase{10, 1}, IndexCase{50, 1}, IndexCase{100, 2},
                      IndexCase{999, 2}, IndexCase{1000, 2}, IndexCase{0.5, 0}})
    EXPECT_EQ(m.ColorIndexOf(c.v), c.index) << c.v;
}

TEST(ContourColorMap, AbsoluteColoursMirrorAroundZero) {
  CContourColorMap m;
  m.SetDataRange(Bounds(-3, 7));
  m.SetColorCount(7);  // becomes 8
  m.AbsoluteFlg = true;
  // The data range -3..7 becomes the symmetric range -7..7 in absolute mode.
  m.PrepareColors();
  // Each value and its negation get the same colour, and both ends take the top legend colour.
  for (double v : {0.5, 2.0, 3.4, 6.9}) EXPECT_EQ(m.ColorOfValue(v), m.ColorOfValue(-v)) << v;
  ExpectColor(m.ColorOfValue(7), Legend(19), "+max");
  ExpectColor(m.ColorOfValue(-7), Legend(19), "-max");
}

TEST(ContourColorMap, ZeroWidthRangesGiveTheFirstEntry) {
  CContourColorMap m;  // fresh: range 0 .. 0
  m.SetDataRange(Bounds(5, 5));
  m.PrepareColors();
  // Zero maps to entry 0 and one maps to the last entry.
  EXPECT_EQ(m.ColorIndexOf(0), 0);
  EXPECT_EQ(m.ColorIndexOf(1), m.ColorCount - 1);

  // A log range too narrow for log10 to tell its ends apart.
  CContourColorMap n;
  n.SetDataRange(Bounds(1, 2e15));
  n.LogScaleFlg = true;
  n.ScaleMin = 1e15, n.ScaleMax = 1e15 + 1;
  // The ends differ by 1 but have equal logarithms, so LogStep is 0 and the index must still land
  // inside the table.
  n.PrepareColors();
  ASSERT_EQ(n.LogStep, 0);
  int i = n.ColorIndexOf(1e15 + 0.5);
  EXPECT_GE(i, 0);
  EXPECT_LT(i, n.ColorCount);
}

// ---------------------------------------------------------------- texture texels

TEST(ColorTexels, EntryPerTexelWhenTheWidthFits) {
  CContourColorMap m;
  m.TextureCapableFlg = true;
  m.PrepareColors();
  // The twenty default entries fit within 1024, so each entry gets one texel of three bytes.
  ColorTexels t = m.MakeColorTexels(true, {}, false, 1024);
  ASSERT_EQ(t.Width, 20);
  ASSERT_EQ(t.Rgb.size(), 60u);
  EXPECT_EQ(t.Rgb[0], 0);
  // The byte conversions truncate rather than round, as 209.1 gives 209 and 249.9 gives 249.
  EXPECT_EQ(t.Rgb[2], 209);           // 0.82 × 255 = 209.1
  EXPECT_EQ(t.Rgb[19 * 3 + 0], 234);  // 0.92 × 255 = 234.6
  EXPECT_EQ(t.Rgb[12 * 3 + 1], 249);  // 0.98 × 255 = 249.9
}

TEST(ColorTexels, WidthRules) {
  struct Case {
    int count;
    bool gl1x;
    int maxSize;
    int width;
  };
  // Under OpenGL 1.x, counts of 16 and 512 keep their own width even with a max size of 64. A
  // count of 100 keeps width 100 without 1.x, but under 1.x it gets no texture at a max size of
  // 4096 and a width of 8192 at 8192 or 16384.
  for (Case c : {Case{16, true, 64, 16}, Case{512, true, 64, 512}, Case{100, false, 64, 100}, Case{100, true, 4096, 0},
                 Case{100, true, 8192, 8192}, Case{100, true, 16384, 8192}}) {
    CContourColorMap m;
    m.TextureCapableFlg = true;
    m.SetColorCount(c.count);
    m.PrepareColors();
    ColorTexels t = m.MakeColorTexels(true, {}, c.gl1x, c.maxSize);
    EXPECT_EQ(t.Width, c.width) << c.count << " " << c.gl1x << " " << c.maxSize;
    // The byte buffer always holds three bytes per texel, so it is empty when the width is 0.
    EXPECT_EQ(t.Rgb.size(), static_cast<size_t>(c.width) * 3);
  }
  CContourColorMap m;  // no texture capability: no texture at all
  m.PrepareColors();
  // Without TextureCapableFlg, both the table mode and the fixed-colour mode give width 0.
  EXPECT_EQ(m.MakeColorTexels(true, {}, false, 8192).Width, 0);
  EXPECT_EQ(m.MakeColorTexels(false, {1, 1, 1}, false, 8192).Width, 0);
}

TEST(ColorTexels, DriverCapability) {
  struct Case {
    const char* version;
    int maxSize;
    bool gl1x, capable;
  };
  // Only versions starting with "1." count as 1.x, so "1" and "11.0" do not. Capability fails only
  // for 1.x with a max size below 8192; other versions are capable even at a size of 0.
  for (Case c : {Case{"1.1.0", 4096, true, false}, Case{"1.5 Mesa", 8192, true, true},
                 Case{"4.5 (Compatibility)", 64, false, true}, Case{"", 0, false, true}, Case{"1", 0, false, true},
                 Case{"11.0", 0, false, true}}) {
    EXPECT_EQ(CContourColorMap::IsOpenGl1x(c.version), c.gl1x) << c.version;
    EXPECT_EQ(CContourColorMap::TextureCapable(c.version, c.maxSize), c.capable) << c.version;
  }
}

TEST(ColorTexels, WideTextureGivesEachEntryItsShare) {
  CContourColorMap m;
  m.TextureCapableFlg = true;
  m.SetColorCount(100);
  // With 100 entries, entry i has red i/99, so neighbouring red bytes differ by 2 or 3 and a
  // change of red marks the start of the next entry.
  for (int i = 0; i < 20; ++i) m.SetLegendColor(i, i / 19.0, 0, 0);  // distinct red per position
  m.PrepareColors();
  ColorTexels t = m.MakeColorTexels(true, {}, true, 8192);
  ASSERT_EQ(t.Width, 8192);
  // Runs of equal texels follow the table entries in order, 81 or 82 texels each.
  std::vector<int> runs{1};
  // Counts runs of equal red bytes; 8192 texels over 100 entries is 81.92, hence runs of 81 or 82.
  for (int j = 1; j < t.Width; ++j) {
    if (t.Rgb[j * 3] == t.Rgb[(j - 1) * 3])
      ++runs.back();
    else
      runs.push_back(1);
  }
  ASSERT_EQ(runs.size(), 100u);
  for (int r : runs) EXPECT_TRUE(r == 81 || r == 82) << r;
}

TEST(ColorTexels, FixedModeIsTwoTexelsOfTheColour) {
  CContourColorMap m;
  m.TextureCapableFlg = true;
  // Fixed mode needs no PrepareColors; 0.5 × 255 = 127.5 truncates to 127.
  ColorTexels t = m.MakeColorTexels(false, {1, 0.5, 2.0}, true, 64);
  ASSERT_EQ(t.Width, 2);
  EXPECT_EQ(t.Rgb, (std::vector<uint8_t>{255, 127, 255, 255, 127, 255}));  // 2.0 held at 255
}

}  // namespace
}  // namespace tarvex
