// Scale placement and drawing: which edges carry the scales for a view (plan views, end-on axes,
// collapsed axes), ticks that point outward, tick values beside the scale that keep their pixel
// size when zoomed, and no lists when scales are off.
#include "frame/ScaleDraw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FrameScene.h"

namespace tarvex {
namespace {

using testing::CountInk;
using testing::FrameScene;
using testing::SavePicture;
using testing::SetFrameData;

const double kBoxMin[3] = {-0.5, -0.5, -0.5}, kBoxMax[3] = {0.5, 0.5, 0.5};
const bool kNoneCollapsed[3] = {false, false, false};
const bool kFarGrid[3] = {false, false, false};
constexpr double kT = 0.05;

Mat4 Times(Mat4 a, const Mat4& b) {
  MatMultiply(a, b);
  return a;
}

TEST(ScalePlacement, LookingDownZ) {
  const auto pl = ComputeScalePlacement(MatIdentity(), kBoxMin, kBoxMax, kNoneCollapsed, kT, kFarGrid);
  EXPECT_FALSE(pl[kAxisZ].Built);  // end-on
  ASSERT_TRUE(pl[kAxisX].Built);
  // X runs across the middle of the Z range at the lower Y end, ticks pointing down.
  EXPECT_DOUBLE_EQ(pl[kAxisX].Edge[kAxisZ], 0.0);
  EXPECT_DOUBLE_EQ(pl[kAxisX].Edge[kAxisY], -0.5);
  EXPECT_DOUBLE_EQ(pl[kAxisX].Tick[kAxisY], -kT);
  // Y at the left end of X, ticks pointing left.
  ASSERT_TRUE(pl[kAxisY].Built);
  EXPECT_DOUBLE_EQ(pl[kAxisY].Edge[kAxisX], -0.5);
  EXPECT_DOUBLE_EQ(pl[kAxisY].Tick[kAxisX], -kT);
  // Grid lines on the far (-Z) wall unless the XY plane asks for the near side.
  EXPECT_DOUBLE_EQ(pl[kAxisX].GridFrom[kAxisZ], -0.5);
  const bool nearXY[3] = {true, false, false};
  const auto front = ComputeScalePlacement(MatIdentity(), kBoxMin, kBoxMax, kNoneCollapsed, kT, nearXY);
  EXPECT_DOUBLE_EQ(front[kAxisX].GridFrom[kAxisZ], 0.5);
}

// In every view each built scale's ticks point away from the box, the scales sit on box edges,
// and no two scales put their ticks the same way.
TEST(ScalePlacement, TicksPointOutwardAndApartInEveryView) {
  struct View {
    const char* name;
    Mat4 r;
  };
  const View views[] = {
      {"oblique", Times(MatRotateX(-60), MatRotateZ(-35))},     {"from below", Times(MatRotateX(120), MatRotateZ(20))},
      {"from behind", Times(MatRotateX(-70), MatRotateZ(160))}, {"side", MatRotateX(-90)},
      {"turned side", Times(MatRotateY(90), MatRotateX(-90))},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    const auto pl = ComputeScalePlacement(v.r, kBoxMin, kBoxMax, kNoneCollapsed, kT, kFarGrid);
    int built = 0;
    for (int a = 0; a < 3; ++a) {
      if (!pl[a].Built) continue;
      ++built;
      double length = 0;
      for (int c = 0; c < 3; ++c) {
        length += pl[a].Tick[c] * pl[a].Tick[c];
        if (c == a) continue;
        // The edge lies on the box; a tick along this axis points the way the edge is off centre.
        EXPECT_TRUE(std::fabs(std::fabs(pl[a].Edge[c]) - 0.5) < 1e-12 || std::fabs(pl[a].Edge[c]) < 1e-12);
        if (pl[a].Tick[c] != 0 && pl[a].Edge[c] != 0) {
          EXPECT_GT(pl[a].Tick[c] * pl[a].Edge[c], 0) << "axis " << a;
        }
      }
      EXPECT_NEAR(std::sqrt(length), kT, 1e-12);
      for (int b = 0; b < a; ++b) {
        if (!pl[b].Built) continue;
        EXPECT_FALSE(pl[a].Tick[0] == pl[b].Tick[0] && pl[a].Tick[1] == pl[b].Tick[1] && pl[a].Tick[2] == pl[b].Tick[2])
            << "axes " << b << " and " << a;
      }
    }
    EXPECT_GE(built, 2);
  }
}

TEST(ScalePlacement, CollapsedAxisLeavesTicksAlongTheVisibleDirection) {
  const bool yCollapsed[3] = {false, true, false};
  const double boxMin[3] = {-0.5, 0, -0.5}, boxMax[3] = {0.5, 0, 0.5};
  const Mat4 r = Times(MatRotateX(-60), MatRotateZ(-35));
  const auto pl = ComputeScalePlacement(r, boxMin, boxMax, yCollapsed, kT, kFarGrid);
  EXPECT_FALSE(pl[kAxisY].Built);
  ASSERT_TRUE(pl[kAxisX].Built);
  ASSERT_TRUE(pl[kAxisZ].Built);
  EXPECT_DOUBLE_EQ(std::fabs(pl[kAxisX].Tick[kAxisZ]), kT);  // X ticks along Z
  EXPECT_DOUBLE_EQ(std::fabs(pl[kAxisZ].Tick[kAxisX]), kT);  // Z ticks along X
}

// Points spread along X and Z, all at one Y: Y collapses, so only the X scale is drawn, through
// the middle of the window with its values below it.
void XScaleScene(CGraphDraw& g) {
  SetFrameData(g, {{0, 5, 0}, {10, 5, 1}});
  g.ScaleDraw.DrawFlg = true;
  g.Scales[kAxisX].Size = 80;
}

TEST_F(FrameScene, TickValuesStandBelowTheScaleAndKeepTheirSizeWhenZoomed) {
  CGraphDraw g;
  XScaleScene(g);
  const CPixelImage first = Render(g);
  const int below = CountInk(first, {0, 100, 399, 195}), above = CountInk(first, {0, 205, 399, 399});
  EXPECT_GT(below, 100);
  EXPECT_EQ(above, 0);

  g.View.SetDrawScale(200);
  g.View.ViewChanged = true;  // the labels are rebuilt for the new zoom, as after a wheel step
  const CPixelImage zoomed = Redraw(g);
  const int belowZoomed = CountInk(zoomed, {0, 100, 399, 195});
  // The same six values at the same pixel size (they may turn, which keeps their pixels).
  EXPECT_NEAR(belowZoomed, below, below * 0.15);
  if (below <= 100 || above != 0 || std::abs(belowZoomed - below) > below * 0.15) {
    SavePicture(first, "scale_values");
    SavePicture(zoomed, "scale_values_zoomed");
  }
}

// Tick values come out exactly as rasterised, whatever the window size, zoom and shift.
TEST_F(FrameScene, TickValuesLandOnWholePixels) {
  struct Case {
    int w, h;
    double scale, shiftX, shiftY;
  } cases[] = {
      {775, 560, 100, 0, 0}, {776, 561, 100, 0, 0}, {775, 561, 87, 0.0137, -0.0211}, {776, 560, 133, 0.3, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.scale));
    Open(c.w, c.h);
    CGraphDraw g;
    SetFrameData(g, {{10, 0.1, 1000}, {60, 0.6, 6000}});
    g.ScaleDraw.DrawFlg = true;
    g.View.SetViewPreset(0);
    g.View.SetDrawScale(c.scale);
    g.View.SetTranslation(c.shiftX, c.shiftY);
    const CPixelImage image = Render(g);
    const testing::Region all{0, 0, c.w - 1, c.h - 1};
    bool ok = true;
    const std::pair<const char*, const CTextureStringSettings*> texts[] = {{"20.00", &g.Scales[kAxisX].ValueFont},
                                                                           {"0.300", &g.Scales[kAxisY].ValueFont},
                                                                           {"4.000e+3", &g.Scales[kAxisZ].ValueFont}};
    for (const auto& [text, font] : texts) {
      const bool found = testing::ShowsTextOnWholePixels(image, testing::MaskOf(text, *font), all, font->Color);
      EXPECT_TRUE(found) << text;
      ok = ok && found;
    }
    if (!ok) SavePicture(image, "scale_grid_" + std::to_string(c.w) + "x" + std::to_string(c.h));
  }
}

// A mesh turns the same scale on for all axes, so a thin range (here z 5..6 beside x and y
// 0..100) gets a scale a few pixels long: its six values used to pile up into one smudge. The
// ticks stay; the first value shows whole and the ones that would overlap are left out.
TEST_F(FrameScene, ValuesOfAShortAxisDoNotPileUp) {
  Open(775, 560);
  CGraphDraw g;
  SetFrameData(g, {{0, 0, 5}, {100, 100, 6}});
  g.SameDataScaleFlg = true;
  g.ScaleDraw.DrawFlg = true;
  g.View.SetViewPreset(0);
  const CPixelImage image = Render(g);
  const testing::Region all{0, 0, 774, 559};
  const CTextureStringSettings& font = g.Scales[kAxisZ].ValueFont;
  const bool first = testing::ShowsTextOnWholePixels(image, testing::MaskOf("5.000", font), all, font.Color);
  const bool second = testing::ShowsTextOnWholePixels(image, testing::MaskOf("5.200", font), all, font.Color);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // The X values have room and all show.
  for (const char* text : {"0.000", "20.00", "40.00", "60.00", "80.00", "100.0"})
    EXPECT_TRUE(testing::ShowsTextOnWholePixels(image, testing::MaskOf(text, g.Scales[kAxisX].ValueFont), all)) << text;
  if (!first || second) SavePicture(image, "scale_pile");
}

TEST_F(FrameScene, ValuesTurnWhenTheyWouldOverlap) {
  CGraphDraw g;
  XScaleScene(g);
  g.Scales[kAxisX].Size = 40;  // 16 pixels between ticks: "2.000" is wider
  Render(g);
  EXPECT_TRUE(g.ScaleDrawer.TurnedLabels[kAxisX]);
  g.Scales[kAxisX].Size = 150;  // 60 pixels between ticks
  Render(g);
  EXPECT_FALSE(g.ScaleDrawer.TurnedLabels[kAxisX]);
}

TEST_F(FrameScene, NoScaleListsWhenOffAndNoneLeftAfterRelease) {
  struct Case {
    const char* name;
    bool drawFlg;
    std::vector<std::array<double, 3>> points;
    bool lists;
  } cases[] = {
      {"shown", true, {{0, 0, 0}, {1, 2, 3}}, true},
      {"scales off", false, {{0, 0, 0}, {1, 2, 3}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    SetFrameData(g, c.points);
    g.ScaleDraw.DrawFlg = c.drawFlg;
    Render(g);
    EXPECT_EQ(!g.ScaleDrawer.Lists.empty(), c.lists);
    g.ReleaseGraphics();
    EXPECT_TRUE(g.ScaleDrawer.Lists.empty());
    EXPECT_TRUE(g.ScaleDrawer.TickValues[kAxisX].children.empty());
  }
}

}  // namespace
}  // namespace tarvex
