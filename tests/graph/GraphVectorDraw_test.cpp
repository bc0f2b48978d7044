// Vector arrows: the head and length arithmetic of both variants, arrows drawn off-screen pointing
// the way of their vector with the head at the tip (also on a reversed axis), and FormatType 6
// arrows coloured by their fourth value.
#include "graph/GraphVectorDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/PixelProbe.h"
#include "SceneFixture.h"

namespace tarvex {
namespace {

using testing::Byte;
using testing::ExpectProbes;
using testing::FixRange;
using testing::SceneTest;
using testing::SetSceneData;
using testing::Xyz;

TEST(ArrowHead, LengthAndRadiusFromArrowSizeAndAngle) {
  CGraphVectorSettings s;  // ArrowSize 25, ArrowAngle 60
  ArrowHead h = ArrowHeadOf(s);
  EXPECT_DOUBLE_EQ(h.length, 0.0375);
  EXPECT_DOUBLE_EQ(h.radius, std::tan(30.0 * M_PI / 180.0) * 0.0375 * 0.5);
  s.ArrowSize = 0.001;  // at or below 0.001: no head
  EXPECT_EQ(ArrowHeadOf(s).length, 0.0);
}

// Proportional lengths over three vectors of lengths 1, 2 and 3 (SubValueMin 1, SubValueMax 3).
struct ProportionalCase {
  const char* name;
  double sizeMin, sizeMax;
  double len;
  bool reverseX;
  Xyz want;  // world units
};

class ProportionalShaftTest : public ::testing::TestWithParam<ProportionalCase> {};

TEST_P(ProportionalShaftTest, LengthBetweenSizeMinAndSizeMax) {
  const ProportionalCase& tc = GetParam();
  CGraphDraw g;
  g.DataSet.SubValueMin = 1;
  g.DataSet.SubValueMax = 3;
  g.GraphVector.SizeMin = tc.sizeMin;
  g.GraphVector.SizeMax = tc.sizeMax;
  g.Scales[kAxisX].ReverseFlg = tc.reverseX;
  const double v[3] = {0.6 * tc.len, 0.8 * tc.len, 0};
  const auto s = ProportionalShaft(g, v, tc.len);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(s[a], tc.want[a], 1e-12) << a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProportionalShaftTest,
    ::testing::Values(ProportionalCase{"shortest", 50, 100, 1, false, {0.6 * 0.075, 0.8 * 0.075, 0}},
                      ProportionalCase{"middle", 50, 100, 2, false, {0.6 * 0.1125, 0.8 * 0.1125, 0}},
                      ProportionalCase{"longest", 50, 100, 3, false, {0.6 * 0.15, 0.8 * 0.15, 0}},
                      ProportionalCase{"min_above_max", 80, 20, 3, false, {0.6 * 0.12, 0.8 * 0.12, 0}},
                      ProportionalCase{"reversed_x", 50, 100, 3, true, {-0.6 * 0.15, 0.8 * 0.15, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProportionalShaft, EqualLengthsTakeSizeMax) {
  CGraphDraw g;
  g.DataSet.SubValueMin = g.DataSet.SubValueMax = 2;
  const double v[3] = {0, 0, 2};
  EXPECT_NEAR(ProportionalShaft(g, v, 2)[2], 0.15, 1e-12);
}

TEST(ScaledShaft, AxisFactorsAndCollapsedAxes) {
  CGraphDraw g;
  for (auto& s : g.Scales) {
    s.CollapsedFlg = false;
    s.Factor = 1;
  }
  const double v[3] = {3, 4, 0};
  const auto s = ScaledShaft(g, v);
  EXPECT_DOUBLE_EQ(std::hypot(s[0], s[1]), 5.0);
  g.Scales[kAxisY].CollapsedFlg = true;
  EXPECT_EQ(ScaledShaft(g, v)[1], 0.0);
  g.SameDataScaleFlg = true;  // a collapsed axis keeps its component then
  EXPECT_EQ(ScaledShaft(g, v)[1], 4.0);
}

// One arrow of 6 data units (0.6 world units = 120 pixels) with a 30-pixel head, in a fixed
// 0..10 box seen from above; every variant must put it at the same place in data terms.
struct ArrowCase {
  const char* name;
  Xyz start, vector;
  int32_t sizeType;
  bool reverseX;
};

class ArrowTest : public SceneTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, PointsAlongItsVectorWithTheHeadAtTheTip) {
  const ArrowCase& tc = GetParam();
  CGraphDraw g;
  SetSceneData(g, kStructureVectorPoints, 5, {tc.start}, 3, {tc.vector[0], tc.vector[1], tc.vector[2]});
  for (auto& s : g.Scales) FixRange(s, 0, 10);
  g.Scales[kAxisX].ReverseFlg = tc.reverseX;
  g.GraphVector.VectorType = kVectorFixedColor;
  g.GraphVector.VectorColor = {0, 0, 1};
  g.GraphVector.VectorSizeType = tc.sizeType;
  g.GraphVector.ArrowSize = 100;  // head 0.15 world units long, radius 0.043
  g.GraphVector.SizeMax = 400;    // proportional: the one vector gets 4 × 0.15 = 0.6
  g.GraphVector.Width = 3;
  const CPixelImage image = Render(g);

  // Data point at fraction t of the arrow, moved sideways by `side` data units.
  const double len = std::sqrt(tc.vector[0] * tc.vector[0] + tc.vector[1] * tc.vector[1]);
  const double ux = tc.vector[0] / len, uy = tc.vector[1] / len;
  auto at = [&](double t, double side) {
    return PixelOf(
        g, {tc.start[0] + tc.vector[0] * t - uy * side, tc.start[1] + tc.vector[1] * t + ux * side, tc.start[2]});
  };
  const auto shaft = at(0.4, 0), besideShaft = at(0.4, 0.25), headBase = at(0.8, 0.25), headBaseOther = at(0.8, -0.25),
             nearTip = at(0.96, 0.25), pastTip = at(1.05, 0), behind = at(-0.05, 0);
  ExpectProbes(image,
               {{"shaft", shaft[0], shaft[1], 0, 0, 255},
                {"beside the shaft", besideShaft[0], besideShaft[1], 255, 255, 255},
                {"wide end of the head", headBase[0], headBase[1], 0, 0, 255},
                {"wide end of the head, other side", headBaseOther[0], headBaseOther[1], 0, 0, 255},
                {"beside the tip", nearTip[0], nearTip[1], 255, 255, 255},
                {"past the tip", pastTip[0], pastTip[1], 255, 255, 255},
                {"behind the point", behind[0], behind[1], 255, 255, 255}},
               3, std::string("arrow_") + tc.name);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ArrowTest,
    ::testing::Values(ArrowCase{"scaled_right", {2, 5, 5}, {6, 0, 0}, kVectorSizeScale, false},
                      ArrowCase{"scaled_down", {5, 8, 5}, {0, -6, 0}, kVectorSizeScale, false},
                      ArrowCase{"scaled_reversed_x", {2, 5, 5}, {6, 0, 0}, kVectorSizeScale, true},
                      ArrowCase{"proportional_diagonal", {2, 2, 5}, {4.8, 3.6, 0}, kVectorSizeMapped, false},
                      ArrowCase{"proportional_reversed_x", {2, 5, 5}, {6, 0, 0}, kVectorSizeMapped, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, FourthValueColoursFormatType6Arrows) {
  CGraphDraw g;
  // Equal vectors; only the fourth value differs.
  SetSceneData(g, kStructureVectorPoints, 6, {{2, 3, 5}, {2, 7, 5}}, 4, {5, 0, 0, 1, 5, 0, 0, 9});
  for (auto& s : g.Scales) FixRange(s, 0, 10);
  g.GraphVector.VectorType = kVectorContourColor;
  g.GraphVector.Width = 5;
  const CPixelImage image = Render(g);

  const ColorRGB low = g.ColorMap.ColorOfValue(1), high = g.ColorMap.ColorOfValue(9);
  ASSERT_NE(low, high);
  const auto a = PixelOf(g, {4, 3, 5}), b = PixelOf(g, {4, 7, 5});
  ExpectProbes(image,
               {{"arrow with fourth value 1", a[0], a[1], Byte(low.r), Byte(low.g), Byte(low.b)},
                {"arrow with fourth value 9", b[0], b[1], Byte(high.r), Byte(high.g), Byte(high.b)}},
               3, "arrows_format6");
}

}  // namespace
}  // namespace tarvex
