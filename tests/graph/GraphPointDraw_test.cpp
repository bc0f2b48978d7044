// Points and bubbles drawn off-screen: place, size, colour and shape of points, points outside
// the scale range left out, coloured points with translucent ones blended last without depth
// writes, lit bubbles, the bubble radius rules and the 100 000-point bubble limit.
#include "graph/GraphPointDraw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../support/PixelProbe.h"
#include "SceneFixture.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

using testing::ExpectProbes;
using testing::Probe;

using testing::Byte;
using testing::FixRange;
using testing::kSceneSize;
using testing::SetSceneData;
using testing::Xyz;

class GraphPointDrawTest : public testing::SceneTest {};

TEST_F(GraphPointDrawTest, FixedColourSquarePointsOfPointSizeAtTheirPlaceAndOutOfRangeLeftOut) {
  CGraphDraw g;
  const Xyz centre{5, 5, 5}, upperLeft{2.5, 7.5, 0}, outside{8.5, 2.5, 10};
  SetSceneData(g, kStructureScatter, 3, {{0, 0, 0}, centre, upperLeft, outside, {10, 10, 10}});
  FixRange(g.Scales[kAxisX], 0, 8);
  g.GraphPoint.PointType = kPointPixelFixedColor;
  g.GraphPoint.PointSize = 9;
  g.GraphPoint.PointColor = {0, 0, 1};
  const CPixelImage image = Render(g);

  const auto c = PixelOf(g, centre), u = PixelOf(g, upperLeft), o = PixelOf(g, outside);
  ASSERT_LT(o[0], kSceneSize);  // the left-out point would still be inside the window
  ExpectProbes(image,
               {{"centre point", c[0], c[1], 0, 0, 255},
                {"centre point, 3 px right and up", c[0] + 3, c[1] + 3, 0, 0, 255},
                {"centre point, 3 px left and down", c[0] - 3, c[1] - 3, 0, 0, 255},
                {"beyond the 9 px square", c[0] + 7, c[1], 255, 255, 255},
                {"second point", u[0], u[1], 0, 0, 255},
                {"point outside the X range", o[0], o[1], 255, 255, 255}},
               3, "points_fixed");
}

// Contour-coloured points take the colour map's colour; circular ones leave the corners of their
// square empty.
struct ShapeCase {
  const char* name;
  int32_t type;
  bool cornerFilled;
};

// Test names and listings show the row's name, not its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class GraphPointShapeTest : public GraphPointDrawTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(GraphPointShapeTest, ContourColourAndShape) {
  const ShapeCase& tc = GetParam();
  CGraphDraw g;
  const Xyz low{2.5, 2.5, 5}, high{7.5, 7.5, 5};
  SetSceneData(g, kStructureScatter, 3, {{0, 0, 0}, low, high, {10, 10, 10}}, 1, {5, 0, 10, 5});
  g.GraphPoint.PointType = tc.type;
  g.GraphPoint.PointSize = 15;
  g.GraphPoint.PointColor = {0, 0, 0};
  const CPixelImage image = Render(g);

  const ColorRGB lowColor = g.ColorMap.ColorOf(1, g.DataSet), highColor = g.ColorMap.ColorOf(2, g.DataSet);
  ASSERT_NE(lowColor, highColor);
  const auto l = PixelOf(g, low), h = PixelOf(g, high);
  const ColorRGB corner = tc.cornerFilled ? highColor : ColorRGB{1, 1, 1};
  ExpectProbes(
      image,
      {{"low value point", l[0], l[1], Byte(lowColor.r), Byte(lowColor.g), Byte(lowColor.b)},
       {"high value point", h[0], h[1], Byte(highColor.r), Byte(highColor.g), Byte(highColor.b)},
       {"corner of the high point's square", h[0] + 6, h[1] + 6, Byte(corner.r), Byte(corner.g), Byte(corner.b)}},
      3, std::string("points_shape_") + tc.name);
}

INSTANTIATE_TEST_SUITE_P(Types, GraphPointShapeTest,
                         ::testing::Values(ShapeCase{"square", kPointPixelContourColor, true},
                                           ShapeCase{"circle", kPointCircleContourColor, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphPointDrawTest, ColouredPointsInOwnColoursTranslucentOnesBlendedLastWithoutDepthWrites) {
  CGraphDraw g;
  // Viewed down -Z: larger z is nearer. Index order is draw order within a pass.
  const Xyz nearBlue{5, 5, 8}, farGreen{5, 5, 2};    // both translucent, the nearer one first
  const Xyz overRed{2.5, 7.5, 8}, red{2.5, 7.5, 2};  // translucent in front of a later opaque point
  const Xyz opaqueAlone{7.5, 2.5, 5};
  SetSceneData(g, kStructureColorPoints, 52, {{0, 0, 0}, nearBlue, farGreen, overRed, red, opaqueAlone, {10, 10, 10}},
               4,
               {
                   1,   1,   1,   1,    // corner
                   0,   0,   1,   0.5,  // near blue, half
                   0,   1,   0,   0.5,  // far green, half
                   0,   0,   1,   0.5,  // blue over the red point
                   1,   0,   0,   1,    // red, opaque
                   0.2, 0.6, 0.4, 1,    // opaque, own colour
                   1,   1,   1,   1,    // corner
               });
  g.GraphPoint.PointType = kPointPixelContourColor;  // "colour of the data" for this kind of data
  g.GraphPoint.PointSize = 7;
  g.GraphPoint.PointColor = {0, 0, 0};
  const CPixelImage image = Render(g);

  EXPECT_EQ(g.PointDrawer.Lists.size(), 1u);
  EXPECT_EQ(g.PointDrawer.SecondPassLists.size(), 1u);
  EXPECT_FALSE(g.UsesContourColors());
  const auto b = PixelOf(g, nearBlue), r = PixelOf(g, red), o = PixelOf(g, opaqueAlone);
  // White under half blue, then half green over that: both drawn, neither hides the other.
  // Half blue over red: the opaque point was drawn first although it comes later in the data.
  ExpectProbes(image,
               {{"two translucent points", b[0], b[1], 64, 191, 128},
                {"translucent over opaque red", r[0], r[1], 128, 0, 128},
                {"opaque point in its own colour", o[0], o[1], Byte(0.2), Byte(0.6), Byte(0.4)}},
               4, "points_colored");
}

TEST_F(GraphPointDrawTest, ColouredPointListsHoldOnlyPassesThatDrawSomething) {
  struct Case {
    const char* name;
    int32_t type;
    double alpha;
    size_t lists, secondPass;
  };
  const Case cases[] = {
      {"opaque, own colour", kPointPixelContourColor, 1.0, 1, 0},
      {"translucent, own colour", kPointCircleContourColor, 0.5, 0, 1},
      {"translucent, fixed colour is opaque", kPointPixelFixedColor, 0.5, 1, 0},
      {"bubbles are never drawn for coloured points", kBubbleContourColor, 1.0, 0, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CGraphDraw g;
    SetSceneData(g, kStructureColorPoints, 52, {{0, 0, 0}, {1, 1, 1}}, 4, {1, 0, 0, tc.alpha, 0, 1, 0, tc.alpha});
    g.GraphPoint.PointType = tc.type;
    ComputeScales(g.Scales, false);
    g.PointDrawer.Build(g, g.Context());
    EXPECT_EQ(g.PointDrawer.Lists.size(), tc.lists);
    EXPECT_EQ(g.PointDrawer.SecondPassLists.size(), tc.secondPass);
    g.PointDrawer.Release();
  }
}

TEST_F(GraphPointDrawTest, BubbleIsLitWithBrighterCentreThanRim) {
  CGraphDraw g;
  const Xyz centre{5, 5, 5};
  SetSceneData(g, kStructureScatter, 3, {{0, 0, 0}, centre, {10, 10, 10}}, 1, {0, 5, 10});
  g.GraphPoint.PointType = kBubbleFixedColor;
  g.GraphPoint.BubbleColor = {1, 0, 0};
  g.GraphPoint.SetBubbleSizeMin(1000);  // 0.2 world units = 40 pixels whatever the value
  g.GraphPoint.SetBubbleSizeMax(1000);
  const CPixelImage image = Render(g);

  const auto c = PixelOf(g, centre);
  const std::uint8_t* mid = image.At(c[0], c[1]);
  const std::uint8_t* rim = image.At(c[0] + 37, c[1]);
  const std::uint8_t* half = image.At(c[0], c[1] + 20);
  // The light comes from the viewer: full diffuse plus the highlight in the middle, grazing
  // light at the rim; everywhere red, no ambient grey.
  EXPECT_GT(mid[0], 240);
  EXPECT_LT(rim[0], 150);
  EXPECT_GT(rim[0], 20);
  EXPECT_GT(half[0], rim[0]);
  EXPECT_LT(half[1], half[0] / 2);
  EXPECT_LT(rim[1], 10);
  ExpectProbes(image, {{"outside the bubble", c[0] + 44, c[1], 255, 255, 255}}, 3, "bubble_lit");
  // Lighting is off again after the bubble list.
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(GraphPointDrawTest, BubbleInAxisUnitsIsAnEllipsoid) {
  CGraphDraw g;
  const Xyz centre{10, 5, 5};
  // FormatType 23 rows: size (the radius), value. X spans 20 units, Y and Z 10: a radius of 2
  // is 0.1 world units across X and 0.2 along Y and Z.
  SetSceneData(g, kStructureScatter, 23, {{0, 0, 0}, centre, {20, 10, 10}}, 2, {1, 0, 2, 0, 3, 0});
  g.GraphPoint.PointType = kBubbleFixedColor;
  g.GraphPoint.BubbleRadiusType = kBubbleRadiusScale;
  g.GraphPoint.BubbleColor = {1, 0, 0};
  const CPixelImage image = Render(g);

  const auto c = PixelOf(g, centre);
  const int rx = 20, ry = 40;  // pixels
  const std::uint8_t* mid = image.At(c[0], c[1]);
  const std::uint8_t* nearTop = image.At(c[0], c[1] + ry * 8 / 10);
  EXPECT_GT(mid[0], 240);
  EXPECT_GT(nearTop[0], 60);
  EXPECT_LT(nearTop[1], nearTop[0] / 2);
  // Halfway out along each axis the light falls as on the ellipsoid (semi-axes 0.1, 0.2, 0.2):
  // its normal there has z = 0.655 across the narrow X side and 0.866 along Y. Normals of a
  // sphere stretched without correction would light both alike.
  const std::uint8_t* halfX = image.At(c[0] + rx / 2, c[1]);
  const std::uint8_t* halfY = image.At(c[0], c[1] + ry / 2);
  EXPECT_NEAR(halfX[0], 0.655 * 255, 12);
  EXPECT_NEAR(halfY[0], 0.866 * 255, 12);
  ExpectProbes(image,
               {{"beside the narrow side", c[0] + rx + 4, c[1], 255, 255, 255},
                {"above the tall side", c[0], c[1] + ry + 4, 255, 255, 255}},
               3, "bubble_ellipsoid");
}

// Up to 100 000 points a bubble list; one more and the same setting draws round points in
// PointColor. Almost all points lie outside the X range so the bubbles stay cheap.
struct LimitCase {
  int32_t count;
  bool bubble;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.count << " points"; }

class GraphPointLimitTest : public GraphPointDrawTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GraphPointLimitTest, BubblesUpToTheLimitRoundPointsAbove) {
  const LimitCase& tc = GetParam();
  CGraphDraw g;
  const Xyz centre{5, 5, 5};
  std::vector<Xyz> points{{0, 0, 0}, centre, {10, 10, 10}};
  points.resize(static_cast<size_t>(tc.count), Xyz{20, 5, 5});
  SetSceneData(g, kStructureScatter, 3, points);
  FixRange(g.Scales[kAxisX], 0, 10);
  g.GraphPoint.PointType = kBubbleFixedColor;
  g.GraphPoint.BubbleColor = {1, 0, 0};
  g.GraphPoint.SetBubbleSizeMin(1000);
  g.GraphPoint.SetBubbleSizeMax(1000);
  g.GraphPoint.PointColor = {0, 0.5, 0};
  g.GraphPoint.PointSize = 7;
  const CPixelImage image = Render(g);

  EXPECT_EQ(g.GraphPoint.PointType, kBubbleFixedColor);  // the setting itself is unchanged
  const auto c = PixelOf(g, centre);
  const std::uint8_t* mid = image.At(c[0], c[1]);
  const std::uint8_t* off = image.At(c[0] + 25, c[1]);
  if (tc.bubble) {
    EXPECT_GT(mid[0], 200);
    EXPECT_GT(off[0], 150);
    EXPECT_LT(off[1], 60);
  } else {
    ExpectProbes(image, {{"round point", c[0], c[1], 0, 128, 0}, {"no bubble", c[0] + 25, c[1], 255, 255, 255}}, 3,
                 "bubble_limit");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, GraphPointLimitTest,
                         ::testing::Values(LimitCase{kBubblePointLimit, true}, LimitCase{kBubblePointLimit + 1, false}),
                         [](const auto& info) { return std::to_string(info.param.count); });

// Radius rules without drawing.
TEST(BubbleRadii, FollowTheValueRangeTheSizeSettingsOrTheAxisUnits) {
  struct Case {
    const char* name;
    int format;
    int radiusType;
    double sizeMin, sizeMax;
    std::vector<double> values;  // two per point: secondary, primary
    bool reverseX;
    Xyz expect;  // radii of point 1
  };
  const Case cases[] = {
      {"mapped between min and max", 23, 0, 100, 300, {0, 1, 5, 1, 10, 1}, false, {0.04, 0.04, 0.04}},
      {"equal sizes give that size", 23, 0, 200, 200, {0, 1, 5, 1, 10, 1}, false, {0.04, 0.04, 0.04}},
      {"crossed sizes give the smaller", 23, 0, 300, 100, {0, 1, 5, 1, 10, 1}, false, {0.02, 0.02, 0.02}},
      {"no value spread gives the largest", 23, 0, 100, 300, {5, 1, 5, 1, 5, 1}, false, {0.06, 0.06, 0.06}},
      // x spans 0..20 (factor 1/20), y and z 0..10 (factor 1/10): radius 5 in each axis's units.
      {"axis units", 23, 1, 100, 300, {0, 1, 5, 1, 10, 1}, false, {0.25, 0.5, 0.5}},
      {"axis units on a reversed axis", 23, 1, 100, 300, {0, 1, 5, 1, 10, 1}, true, {0.25, 0.5, 0.5}},
      // FormatType 3 has no secondary value: the mapped rule on an empty range, the largest.
      {"axis units only for bubble files", 3, 1, 100, 300, {0, 1, 5, 1, 10, 1}, false, {0.06, 0.06, 0.06}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CGraphDraw g;
    g.DataSet.FormatType = tc.format;
    g.DataSet.StructureType = kStructureScatter;
    g.DataSet.PointCount = 3;
    g.DataSet.Points.assign({0, 0, 0, 5, 5, 5, 20, 10, 10});
    g.DataSet.ValueWidth = 2;
    g.DataSet.ValueCount = 3;
    g.DataSet.Values.assign(tc.values.begin(), tc.values.end());
    g.DataSet.ComputeBounds();
    g.DataSet.ComputeValueRanges();
    ResetScalesFromData(g.Scales, g.DataSet);
    g.Scales[kAxisX].ReverseFlg = tc.reverseX;
    ComputeScales(g.Scales, false);
    g.GraphPoint.BubbleSizeMin = tc.sizeMin;
    g.GraphPoint.BubbleSizeMax = tc.sizeMax;
    g.GraphPoint.BubbleRadiusType = tc.radiusType;
    const BubbleRadii r = BubbleRadiiOf(g, 1);
    EXPECT_NEAR(r.x, tc.expect[0], 1e-12);
    EXPECT_NEAR(r.y, tc.expect[1], 1e-12);
    EXPECT_NEAR(r.z, tc.expect[2], 1e-12);
  }
}

TEST(BubbleRadii, ValueOutsideTheRangeIsClampedAndSingleValuesUseTheColourRange) {
  CGraphDraw g;
  g.DataSet.FormatType = 3;
  g.DataSet.StructureType = kStructureScatter;
  g.DataSet.PointCount = 3;
  g.DataSet.Points.assign({0, 0, 0, 5, 5, 5, 10, 10, 10});
  g.DataSet.ValueWidth = 1;
  g.DataSet.ValueCount = 3;
  g.DataSet.Values.assign({-50, 2, 50});
  g.DataSet.ComputeBounds();
  g.DataSet.ComputeValueRanges();
  g.ColorMap.ResetScaleToData(g.DataSet);
  // The colour range is narrower than the data: values beyond it get the end radii.
  g.ColorMap.ScaleMin = 0;
  g.ColorMap.ScaleMax = 4;
  EXPECT_NEAR(BubbleRadiiOf(g, 0).x, 0.02, 1e-12);
  EXPECT_NEAR(BubbleRadiiOf(g, 1).x, 0.04, 1e-12);
  EXPECT_NEAR(BubbleRadiiOf(g, 2).x, 0.06, 1e-12);
}

TEST(BubbleSubdiv, SettingIsUsedUpToTheCapAndTheQuadBudget) {
  struct Case {
    const char* what;
    int32_t setting, bubbles, expected;
  };
  const Case cases[] = {
      {"default", 12, 3, 12},
      {"default at the bubble limit", 12, kBubblePointLimit, 12},
      {"fine, few bubbles", 40, 100, 40},
      {"largest int, one bubble", INT32_MAX, 1, kBubbleSubdivMax},
      {"largest int, at the limit", INT32_MAX, kBubblePointLimit, 16},
      {"budget shrinks it, never below 8", 64, kBubblePointLimit, 16},
      {"below the setting's minimum is kept", 3, 10, 3},
      {"zero or negative draws the coarsest", -5, 10, 1},
      {"no points", INT32_MAX, 0, kBubbleSubdivMax},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    const int32_t n = BubbleSubdivFor(tc.setting, tc.bubbles);
    EXPECT_EQ(n, tc.expected);
    if (tc.bubbles > 0 && n > 8) {
      EXPECT_LE(int64_t{n} * n * tc.bubbles, kBubbleQuadBudget);
    }
  }
}

TEST(PointChunks, CoverEveryPointOnceInOrder) {
  struct Case {
    int32_t n;
    int64_t divisor;
    size_t chunks;
  };
  const Case cases[] = {{1, 1, 1},  {199999, 1, 1},   {200000, 1, 2}, {400000, 1, 3},
                        {3, 24, 3}, {100000, 24, 24}, {0, 1, 0}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(::testing::Message() << tc.n << " points, divisor " << tc.divisor);
    const std::vector<PointRange> chunks = PointChunks(tc.n, tc.divisor);
    EXPECT_EQ(chunks.size(), tc.chunks);
    int32_t next = 0;
    for (const PointRange& c : chunks) {
      EXPECT_EQ(c.first, next);
      EXPECT_LT(c.first, c.end);
      next = c.end;
    }
    EXPECT_EQ(next, tc.n);
  }
}

}  // namespace
}  // namespace tarvex
