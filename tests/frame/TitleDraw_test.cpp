// The title on screen: centred at its place below the top edge in Latin and Japanese text and
// with a font family that is not installed; an empty title builds nothing; DrawFlg hides it.
#include "frame/TitleDraw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FrameScene.h"

namespace tarvex {
namespace {

using testing::CountInk;
using testing::FrameScene;
using testing::MaskOf;
using testing::SavePicture;
using testing::SetFrameData;
using testing::ShowsTextOnWholePixels;

// The title's glyphs come out exactly as rasterised whatever the parity of the window's sides
// and of its place (at an odd width the quad used to fall half a pixel off the grid, giving the
// stems a one-pixel step).
TEST_F(FrameScene, TitleLandsOnWholePixelsAtAnyWindowSize) {
  for (int w : {775, 776})
    for (int h : {560, 561})
      for (double x : {-50.0, -51.0, -47.3}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x));
        Open(w, h);
        CGraphDraw g;
        SetFrameData(g, {{0, 0, 0}, {1, 1, 1}});
        g.Title.DrawFlg = true;
        g.Title.Title = "Rainfall 2024 mm";
        g.Title.DrawPosition.x = x;
        g.Title.DrawPosition.y = -101 - std::fabs(x);
        const CPixelImage image = Render(g);
        const bool ok = ShowsTextOnWholePixels(image, MaskOf(g.Title.Title, g.Title.Text), {0, h - 90, w - 1, h - 1},
                                               g.Title.Text.Color);
        EXPECT_TRUE(ok);
        if (!ok) SavePicture(image, "title_grid_" + std::to_string(w) + "x" + std::to_string(h));
      }
}

TEST_F(FrameScene, TitleStandsAtItsPlaceInAnyFont) {
  struct Case {
    const char* name;
    const char* text;
    const char* font;
  } cases[] = {
      {"latin", "Title", nullptr},
      {"japanese", "温度分布", nullptr},
      {"missing family", "Title", "No Such Family 12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    SetFrameData(g, {{0, 0, 0}, {1, 1, 1}});
    g.Title.DrawFlg = true;
    g.Title.Title = c.text;
    if (c.font != nullptr) g.Title.Text.SetFontName(c.font);
    const CPixelImage image = Render(g);
    // Default (-50, -100): centre 25 pixels left of the middle and 50 below the top: (175, 350).
    const int atPlace = CountInk(image, {145, 340, 205, 360});
    const int elsewhere = CountInk(image, {0, 0, 399, 330}) + CountInk(image, {0, 370, 399, 399}) +
                          CountInk(image, {0, 331, 120, 369}) + CountInk(image, {230, 331, 399, 369});
    EXPECT_GT(atPlace, 30);
    EXPECT_EQ(elsewhere, 0);
    if (atPlace <= 30 || elsewhere != 0) SavePicture(image, std::string("title_") + c.name);
  }
}

TEST_F(FrameScene, EmptyOrHiddenTitleDrawsNothing) {
  struct Case {
    const char* name;
    const char* text;
    bool drawFlg;
    bool list;
  } cases[] = {{"empty", "", true, false}, {"hidden", "Title", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    SetFrameData(g, {{0, 0, 0}, {1, 1, 1}});
    g.Title.DrawFlg = c.drawFlg;
    g.Title.Title = c.text;
    const CPixelImage image = Render(g);
    EXPECT_EQ(g.TitleDrawer.HasList(), c.list);
    EXPECT_EQ(CountInk(image, {0, 0, 399, 399}), 0);
  }
}

}  // namespace
}  // namespace tarvex
