// The legend: frequency counting, the values its labels show, and the bar on screen at its
// default place with the first colour at the bottom, the last at the top, values beside it and
// the frequency graph only when asked for.
#include "frame/ContourBarDraw.h"

#include <gtest/gtest.h>

#include "FrameScene.h"

namespace tarvex {
namespace {

using testing::CountColor;
using testing::CountInk;
using testing::FrameScene;
using testing::Region;
using testing::SavePicture;
using testing::SetFrameData;

// Ten points with values 1..10 at the centre of the graph, drawn in contour colours.
void LegendScene(CGraphDraw& g) {
  std::vector<std::array<double, 3>> points;
  std::vector<double> values;
  for (int i = 0; i < 10; ++i) {
    points.push_back({double(i), double(i % 3), double(i % 2)});
    values.push_back(i + 1);
  }
  SetFrameData(g, points, values);
  g.GraphPoint.PointType = 2;  // contour colours: the legend is built
  g.ContourBar.DrawFlg = true;
  g.View.SetDrawScale(30);  // keep the points clear of the legend
}

// Values and label of the legend come out exactly as rasterised at any window size and legend
// place.
TEST_F(FrameScene, LegendTextsLandOnWholePixels) {
  for (int w : {775, 776})
    for (int h : {560, 561})
      for (double y : {0.0, 3.0}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(y));
        Open(w, h);
        CGraphDraw g;
        LegendScene(g);
        g.ContourBar.Label = "mm/h";
        g.ContourBar.DrawPosition.x = 201;
        g.ContourBar.DrawPosition.y = y;
        g.ContourBar.Size = 97;
        const CPixelImage image = Render(g);
        const testing::Region right{w - 130, 0, w - 1, h - 1};
        bool ok = true;
        for (const char* text : {"1.000", "10.00", "mm/h"}) {
          const CTextureStringSettings& font =
              std::string(text) == "mm/h" ? g.ContourBar.LabelFont : g.ContourBar.ValueFont;
          const bool found = testing::ShowsTextOnWholePixels(image, testing::MaskOf(text, font), right, font.Color);
          EXPECT_TRUE(found) << text;
          ok = ok && found;
        }
        if (!ok) SavePicture(image, "legend_grid_" + std::to_string(w) + "x" + std::to_string(h));
      }
}

// Legend texts that used to run into each other: a long label over the top value, and a short
// bar whose 21 values piled up. Each shown text must come out whole (exactly its mask), the
// bar's ends keep their values, and the values between leave room.
TEST_F(FrameScene, LegendTextsNeverOverlap) {
  Open(775, 560);
  struct Case {
    const char* name;
    const char* label;
    double height;
    std::vector<const char*> whole;  // texts that must show unobstructed
    const char* absent;              // a value that must be left out (nullptr: none)
  } cases[] = {
      {"long label over the top value", "Temperature (deg C)", 350, {"Temperature (deg C)", "10.00", "1.000"}, nullptr},
      {"short bar", "", 60, {"1.000", "10.00"}, "1.450"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    LegendScene(g);
    g.ContourBar.Label = c.label;
    g.ContourBar.Height = c.height;
    const CPixelImage image = Render(g);
    const testing::Region right{775 - 220, 0, 774, 559};
    bool ok = true;
    for (const char* text : c.whole) {
      const CTextureStringSettings& font =
          std::string(text) == c.label ? g.ContourBar.LabelFont : g.ContourBar.ValueFont;
      const bool found = testing::ShowsTextOnWholePixels(image, testing::MaskOf(text, font), right, font.Color);
      EXPECT_TRUE(found) << text;
      ok = ok && found;
    }
    if (c.absent != nullptr) {
      const bool found =
          testing::ShowsTextOnWholePixels(image, testing::MaskOf(c.absent, g.ContourBar.ValueFont), right);
      EXPECT_FALSE(found) << c.absent;
      ok = ok && !found;
    }
    if (!ok) SavePicture(image, std::string("legend_apart_") + (c.height < 100 ? "short" : "label"));
  }
}

TEST(ContourBarFrequency, CountsValuesPerBandAndLeavesTheMaximumOut) {
  CGraphDraw g;
  LegendScene(g);
  g.ColorMap.SetColorCount(3);
  g.ColorMap.PrepareColors();  // range 1..10, bands of 3
  g.LegendDrawer.CountFrequency(g);
  EXPECT_EQ(g.ColorMap.Histogram[0], 3);  // 1, 2, 3
  EXPECT_EQ(g.ColorMap.Histogram[1], 3);  // 4, 5, 6
  EXPECT_EQ(g.ColorMap.Histogram[2], 3);  // 7, 8, 9; 10 is the maximum and not counted
  EXPECT_EQ(g.ColorMap.Histogram[3], 0);
}

TEST(ContourBarLabels, ValuesRunOverTheRangeInLinearLogAndAbsoluteColouring) {
  struct Case {
    const char* name;
    double lo, hi;
    bool log, absolute;
    int k;
    std::vector<double> expected;
  } cases[] = {
      {"linear", 2, 12, false, false, 5, {2, 4, 6, 8, 10, 12}},
      {"logarithmic", 1, 1000, true, false, 3, {1, 10, 100, 1000}},
      {"absolute", 0, 3, false, true, 2, {-3, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    LegendScene(g);
    g.ColorMap.ScaleMin = c.lo;
    g.ColorMap.ScaleMax = c.hi;
    g.ColorMap.LogScaleFlg = c.log;
    g.ColorMap.AbsoluteFlg = c.absolute;
    g.ColorMap.AutoScaleFlg = false;
    g.ColorMap.PrepareColors();
    for (int i = 0; i <= c.k; ++i) EXPECT_NEAR(LegendLabelValue(g.ColorMap, i, c.k), c.expected[i], 1e-9) << i;
  }
}

// Window 400 × 400: with DrawPosition (200, 0) the bar's left edge is 100 pixels from the right
// edge (x 300..320) and its 350 pixels are centred (rows 25..375).
TEST_F(FrameScene, BarShowsFirstColourAtTheBottomAndLastAtTheTop) {
  for (bool frequency : {false, true}) {
    SCOPED_TRACE(frequency ? "with frequency graph" : "without");
    CGraphDraw g;
    LegendScene(g);
    g.ContourBar.FrequencyGraphFlg = frequency;
    const CPixelImage image = Render(g);
    const ColorRGB first = g.ColorMap.ColorTable[0], last = g.ColorMap.ColorTable[g.ColorMap.ColorCount - 1];
    auto px = [](double f) { return static_cast<int>(std::lround(f * 255)); };
    const int bottom = CountColor(image, {305, 28, 315, 36}, px(first.r), px(first.g), px(first.b), 8);
    const int top = CountColor(image, {305, 364, 315, 372}, px(last.r), px(last.g), px(last.b), 8);
    const int values = CountInk(image, {322, 20, 399, 380});
    const int outsideBar = CountColor(image, {325, 0, 399, 399}, px(first.r), px(first.g), px(first.b), 8);
    // The frequency graph: grey, left of the bar, at most 30 pixels long.
    const int graph = CountColor(image, {265, 25, 299, 375}, 128, 128, 128, 12);
    EXPECT_GE(bottom, 60);
    EXPECT_GE(top, 60);
    EXPECT_GT(values, 200);  // 21 numbers
    EXPECT_EQ(outsideBar, 0);
    if (frequency)
      EXPECT_GT(graph, 20);
    else
      EXPECT_EQ(graph, 0);
    if (bottom < 60 || top < 60 || values <= 200 || (graph > 0) != frequency)
      SavePicture(image, frequency ? "legend_frequency" : "legend");
  }
}

// A size change by the mouse rebuilds the list only: the value textures stay and move with the bar.
TEST_F(FrameScene, SizeRebuildKeepsTheTexturesAndMovesTheValues) {
  CGraphDraw g;
  LegendScene(g);
  Render(g);
  ASSERT_EQ(g.LegendDrawer.ValueLabels.size(), 21u);
  const unsigned texture = g.LegendDrawer.ValueLabels[20].texture;
  const double top = g.LegendDrawer.ValueLabels[20].position[1];
  ASSERT_NE(texture, 0u);
  g.ContourBar.SetSize(50);
  g.LegendDrawer.Build(g, g.Context(), false);
  EXPECT_EQ(g.LegendDrawer.ValueLabels[20].texture, texture);
  EXPECT_NEAR(g.LegendDrawer.ValueLabels[20].position[1], (top - 0.0005) / 2 + 0.0005, 1e-12);
  EXPECT_EQ(g.LegendDrawer.Lists.size(), 1u);
}

TEST_F(FrameScene, NoLegendWithoutContourColours) {
  CGraphDraw g;
  LegendScene(g);
  g.GraphPoint.PointType = 1;
  Render(g);
  EXPECT_TRUE(g.LegendDrawer.Lists.empty());
  EXPECT_TRUE(g.LegendDrawer.ValueLabels.empty());
}

}  // namespace
}  // namespace tarvex
