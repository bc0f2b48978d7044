// Scale planes drawn off-screen: a wall in its fixed colour that stays behind the data from either
// side, and a picture wall stretched over the whole wall or placed at data coordinates, clipped to
// the scale range with matching texture coordinates.
#include "frame/ScalePlaneDraw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../graph/SceneFixture.h"
#include "../support/PixelProbe.h"
#include "../support/TestFolder.h"
#include "frame/BackImageDraw.h"

namespace tarvex {
namespace {

using testing::Byte;
using testing::ExpectProbes;
using testing::FixRange;
using testing::Probe;
using testing::SceneTest;
using testing::SetSceneData;

// Scales and planes on, but no grid lines across the walls.
void ShowPlanesOnly(CGraphDraw& g) {
  g.ScaleDraw.DrawFlg = true;
  for (auto& p : g.ScalePlanes) p.PlaneScaleDrawFlg = false;
}

TEST(NearEndFlags, FollowTheRotation) {
  CViewTransform view;  // identity: +Z points at the viewer
  EXPECT_EQ(NearEndFlags(view), (std::array<bool, 3>{false, false, true}));
  view.SetRotation(MatRotateX(150));  // from below, +Y turned toward the viewer
  EXPECT_EQ(NearEndFlags(view), (std::array<bool, 3>{false, true, false}));
}

TEST_F(SceneTest, FixedColourWallStaysBehindTheDataFromEitherSide) {
  CGraphDraw g;
  // An X bar through the middle of the box, clear of every wall.
  SetSceneData(g, kStructureScatter, 3, {{5, 5, 5}});
  for (auto& s : g.Scales) FixRange(s, 0, 10);
  ShowPlanesOnly(g);
  g.GraphLine.LineType = kLineBarFixedColor;
  g.GraphLine.BarDirectionType = kDirectionX;
  g.GraphLine.BarSize[1] = g.GraphLine.BarSize[2] = 2;
  g.GraphLine.BarFrameFlg = false;
  g.GraphLine.BarColor = {1, 0, 1};
  g.ScalePlanes[kPlaneXY].PlaneType = kPlaneFixedColor;
  g.ScalePlanes[kPlaneXY].PlaneColor = {0.2, 0.6, 1.0};
  const int pr = Byte(0.2), pg = Byte(0.6), pb = 255;

  auto check = [&](const CPixelImage& image, const std::string& name) {
    const auto bar = PixelOf(g, {2.5, 5, 5}), wall = PixelOf(g, {2, 8, 5}), out = PixelOf(g, {10.5, 5, 5});
    ExpectProbes(image,
                 {{"bar", bar[0], bar[1], 255, 0, 255},
                  {"wall", wall[0], wall[1], pr, pg, pb},
                  {"outside the box", out[0], out[1], 255, 255, 255}},
                 3, name);
  };
  check(Render(g), "plane_fixed_above");
  ASSERT_TRUE(g.ScaleDrawer.Planes[kPlaneXY].HasPlane());
  EXPECT_FALSE(g.ScaleDrawer.Planes[kPlaneXZ].HasPlane());

  // Turned to look from below: the next frame's view-dependent rebuild moves the wall to the
  // other end of Z.
  g.View.SetRotation(MatRotateX(180));
  g.View.ViewChanged = true;
  check(Redraw(g), "plane_fixed_below");
}

// A 64 × 64 picture in quadrants: bottom left red, bottom right green, top left blue, top right
// yellow, on an XY wall whose scales run 5 .. 20.
struct PictureCase {
  const char* name;
  bool specify;
  Pair2 p0, p1;
  bool drawn;
  std::vector<std::array<double, 2>> points;  // data X, Y of the probes
  std::vector<ColorRGB> colors;
};

class PictureWallTest : public SceneTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureWallTest, PictureCoversItsRectangle) {
  const PictureCase& tc = GetParam();
  const auto dir = testing::FreshTestFolder();  // its own: ctest runs the cases side by side
  CPixelImage picture;
  ASSERT_TRUE(picture.SetSize(64, 64));
  for (int row = 0; row < 64; ++row)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = picture.At(x, row);
      const bool right = x >= 32, top = row >= 32;
      p[0] = (!right && !top) || (right && top) ? 255 : 0;
      p[1] = right ? 255 : 0;
      p[2] = !right && top ? 255 : 0;
      p[3] = 255;
    }
  picture.SetPath((dir / "quadrants.png").string());
  ASSERT_TRUE(picture.Save());

  CGraphDraw g;
  SetSceneData(g, kStructureScatter, 3, {{10, 10, 5}});
  FixRange(g.Scales[kAxisX], 5, 20);
  FixRange(g.Scales[kAxisY], 5, 20);
  FixRange(g.Scales[kAxisZ], 0, 10);
  ShowPlanesOnly(g);
  CScalePlaneSettings& s = g.ScalePlanes[kPlaneXY];
  s.PlaneType = kPlaneImage;
  s.ImageFileName = picture.Path();  // loaded lazily by the build
  s.ImageSpecifyPositionFlg = tc.specify;
  s.ImagePosition0 = tc.p0;
  s.ImagePosition1 = tc.p1;
  const CPixelImage image = Render(g);
  EXPECT_EQ(g.ScaleDrawer.Planes[kPlaneXY].HasPlane(), tc.drawn);

  ASSERT_EQ(tc.points.size(), tc.colors.size());
  for (size_t i = 0; i < tc.points.size(); ++i) {
    const auto at = PixelOf(g, {tc.points[i][0], tc.points[i][1], 5});
    const ColorRGB& c = tc.colors[i];
    const std::string what = "data " + std::to_string(tc.points[i][0]) + ", " + std::to_string(tc.points[i][1]);
    ExpectProbes(image, {Probe{what.c_str(), at[0], at[1], Byte(c.r), Byte(c.g), Byte(c.b)}}, 3,
                 std::string("plane_picture_") + tc.name);
  }
}

constexpr ColorRGB kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0}, kWhite{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Placements, PictureWallTest,
    ::testing::Values(PictureCase{"whole_wall",
                                  false,
                                  {0, 0},
                                  {0, 0},
                                  true,
                                  {{6, 6}, {19, 6}, {6, 19}, {19, 19}},
                                  {kRed, kGreen, kBlue, kYellow}},
                      // Positions 0 .. 10 on scales 5 .. 20: the quad covers 5 .. 10 with the picture's upper
                      // right quarter (texture coordinates 0.5 .. 1).
                      PictureCase{"clipped",
                                  true,
                                  {0, 0},
                                  {10, 10},
                                  true,
                                  {{5.5, 5.5}, {9.5, 9.5}, {5.5, 9.5}, {11, 11}, {11, 6}},
                                  {kYellow, kYellow, kYellow, kWhite, kWhite}},
                      PictureCase{"placed_inside",
                                  true,
                                  {8, 8},
                                  {16, 16},
                                  true,
                                  {{9, 9}, {15, 9}, {9, 15}, {15, 15}, {7, 12}, {17, 12}},
                                  {kRed, kGreen, kBlue, kYellow, kWhite, kWhite}},
                      PictureCase{"outside_the_range", true, {30, 30}, {40, 40}, false, {{12, 12}}, {kWhite}},
                      PictureCase{"inverted", true, {10, 10}, {0, 0}, false, {{7, 7}}, {kWhite}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex
