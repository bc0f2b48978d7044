// Perpendiculars and bars drawn off-screen: a perpendicular runs from its point to the minimum
// plane of the chosen axis and no further; a bar stands on that plane in its colour with its
// outline; points outside the scale range and bars of zero size are left out.
#include "graph/GraphLineDraw.h"

#include <gtest/gtest.h>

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

// A fixed 1..11 box on every axis: the minimum plane is not the data origin.
constexpr double kBase = 1;
void FixBox(CGraphDraw& g) {
  for (auto& s : g.Scales) FixRange(s, kBase, kBase + 10);
}

struct PerpendicularCase {
  const char* name;
  int32_t direction;
  int32_t lineType;
  double rotateX;  // camera turn about X; -90 shows Z upwards
};

class PerpendicularTest : public SceneTest, public ::testing::WithParamInterface<PerpendicularCase> {};

TEST_P(PerpendicularTest, ReachesTheMinimumPlaneAndNoFurther) {
  const PerpendicularCase& tc = GetParam();
  CGraphDraw g;
  const Xyz p{6, 7, 8};
  const Xyz outside{3, 0.5, 3};  // below the Y range
  SetSceneData(g, kStructureScatter, 3, {p, outside}, 1, {3, 9});
  FixBox(g);
  g.View.SetRotation(MatRotateX(tc.rotateX));
  g.GraphLine.LineType = tc.lineType;
  g.GraphLine.LineDirectionType = tc.direction;
  g.GraphLine.LineWidth = 3;
  g.GraphLine.LineColor = {0, 0, 1};
  const CPixelImage image = Render(g);

  const ColorRGB want =
      tc.lineType == kLinePerpendicularFixedColor ? g.GraphLine.LineColor : g.ColorMap.ColorOf(0, g.DataSet);
  Xyz foot = p, past = p, outsideMid = outside;
  foot[tc.direction] = kBase;
  past[tc.direction] = p[tc.direction] + 1;
  outsideMid[tc.direction] = (kBase + outside[tc.direction]) / 2;
  auto along = [&](double t) {
    Xyz q = p;
    q[tc.direction] = kBase + (p[tc.direction] - kBase) * t;
    return PixelOf(g, q);
  };
  const auto nearFoot = along(0.04), mid = along(0.5), beyond = PixelOf(g, past), o = PixelOf(g, outsideMid);
  ASSERT_NE(PixelOf(g, foot), PixelOf(g, p));  // the line is seen from the side
  ExpectProbes(image,
               {{"next to the minimum plane", nearFoot[0], nearFoot[1], Byte(want.r), Byte(want.g), Byte(want.b)},
                {"half way", mid[0], mid[1], Byte(want.r), Byte(want.g), Byte(want.b)},
                {"past the point", beyond[0], beyond[1], 255, 255, 255},
                {"line of the point outside the range", o[0], o[1], 255, 255, 255}},
               3, std::string("perpendicular_") + tc.name);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, PerpendicularTest,
    ::testing::Values(PerpendicularCase{"x_fixed", kDirectionX, kLinePerpendicularFixedColor, 0},
                      PerpendicularCase{"y_contour", kDirectionY, kLinePerpendicularContourColor, 0},
                      PerpendicularCase{"z_fixed", kDirectionZ, kLinePerpendicularFixedColor, -90}),
    [](const auto& info) { return std::string(info.param.name); });

struct BarCase {
  const char* name;
  int32_t lineType;
  bool frame;
  double sizeX;
  bool drawn;
};

class BarTest : public SceneTest, public ::testing::WithParamInterface<BarCase> {};

// Seen from the front (Z upwards) a Z bar of the point (5, 5, 8) with BarSize x = 2 spans x 4..6
// and z from the minimum plane to 8.
TEST_P(BarTest, StandsOnTheMinimumPlaneInItsColourWithItsOutline) {
  const BarCase& tc = GetParam();
  CGraphDraw g;
  const Xyz p{5, 5, 8};
  const Xyz outside{2, 0.5, 5};  // below the Y range: no bar
  SetSceneData(g, kStructureScatter, 3, {p, outside}, 1, {3, 9});
  FixBox(g);
  g.View.SetRotation(MatRotateX(-90));
  g.GraphLine.LineType = tc.lineType;
  g.GraphLine.BarSize[0] = tc.sizeX;
  g.GraphLine.BarSize[1] = 2;
  g.GraphLine.BarSize[2] = 0.5;  // no effect along the bar's own direction
  g.GraphLine.BarFrameFlg = tc.frame;
  g.GraphLine.BarFrameWidth = 3;
  g.GraphLine.BarColor = {1, 0, 1};
  g.GraphLine.BarFrameColor = {0, 0.5, 0};
  const CPixelImage image = Render(g);

  const ColorRGB white{1, 1, 1};
  const ColorRGB face = !tc.drawn                           ? white
                        : tc.lineType == kLineBarFixedColor ? g.GraphLine.BarColor
                                                            : g.ColorMap.ColorOf(0, g.DataSet);
  const ColorRGB edge = !tc.drawn ? white : tc.frame ? g.GraphLine.BarFrameColor : face;
  // The edge probes lie one pixel inside the face, where the 3-pixel outline covers it.
  const auto centre = PixelOf(g, {5, 5, 4}), base = PixelOf(g, {5, 5, kBase + 0.15}), top = PixelOf(g, {5, 5, 7.97});
  const auto leftEdge = PixelOf(g, {4.03, 5, 4}), leftOut = PixelOf(g, {3.7, 5, 4}), above = PixelOf(g, {5, 5, 8.4});
  const auto o = PixelOf(g, {2, 5, 3});
  auto probe = [](const char* what, std::array<int, 2> at, const ColorRGB& c) {
    return testing::Probe{what, at[0], at[1], Byte(c.r), Byte(c.g), Byte(c.b)};
  };
  ExpectProbes(
      image,
      {probe("bar middle", centre, face), probe("bar at the minimum plane", base, face),
       probe("top outline", top, edge), probe("left outline", leftEdge, edge), probe("left of the bar", leftOut, white),
       probe("above the point", above, white), probe("bar of the point outside the range", o, white)},
      3, std::string("bar_") + tc.name);
}

INSTANTIATE_TEST_SUITE_P(Bars, BarTest,
                         ::testing::Values(BarCase{"fixed_outlined", kLineBarFixedColor, true, 2, true},
                                           BarCase{"contour_plain", kLineBarContourColor, false, 2, true},
                                           BarCase{"zero_x_size", kLineBarFixedColor, true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
