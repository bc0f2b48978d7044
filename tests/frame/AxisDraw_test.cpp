// Axis arrows drawn off-screen: each arrow in its colour where the view turns it, in the
// lower-left corner by default; reversed axes point the other way; origin placement hides the
// cross when the origin lies outside the scale ranges.
#include "frame/AxisDraw.h"

#include <gtest/gtest.h>

#include "FrameScene.h"

namespace tarvex {
namespace {

using testing::CountColor;
using testing::FrameScene;
using testing::Region;
using testing::SavePicture;
using testing::SetFrameData;

// The default cross stands 75 pixels from the left and bottom edges; arrows are 40 pixels long.
constexpr int kCx = 75, kCy = 75;

struct ArrowCase {
  const char* name;
  Mat4 rotation;
  bool reverseX;
  Region red, green, blue;  // where each arrow's shaft must show (an empty region: nowhere)
};

TEST_F(FrameScene, ArrowsShowInTheirColoursWhereTheViewTurnsThem) {
  const Region none{-1, -1, -2, -2};
  const Region right{kCx + 8, kCy - 3, kCx + 30, kCy + 3}, left{kCx - 30, kCy - 3, kCx - 8, kCy + 3};
  const Region up{kCx - 3, kCy + 8, kCx + 3, kCy + 30};
  const ArrowCase cases[] = {
      {"front view", MatIdentity(), false, right, up, none},
      {"from below: Z up", MatRotateX(-90), false, right, none, up},
      {"reversed X", MatIdentity(), true, left, up, none},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    SetFrameData(g, {{1, 1, 1}, {2, 3, 4}});
    g.AxisDraw.DrawFlg = true;
    g.Scales[kAxisX].ReverseFlg = c.reverseX;
    g.View.SetRotation(c.rotation);
    const CPixelImage image = Render(g);
    const int red = CountColor(image, c.red, 255, 0, 0, 60), green = CountColor(image, c.green, 0, 255, 0, 60),
              blue = CountColor(image, c.blue, 0, 0, 255, 60);
    const bool ok = (c.red.x0 < 0 || red >= 10) && (c.green.x0 < 0 || green >= 10) && (c.blue.x0 < 0 || blue >= 10);
    EXPECT_TRUE(ok) << "red " << red << " green " << green << " blue " << blue;
    // Nothing of the cross outside the lower-left quarter.
    const int elsewhere = CountColor(image, {200, 0, 399, 399}, 255, 255, 255, 10);
    EXPECT_EQ(elsewhere, 200 * 400);
    if (!ok || elsewhere != 200 * 400) SavePicture(image, std::string("axis_") + c.name);
  }
}

TEST_F(FrameScene, LabelsStandBeyondTheArrowHeads) {
  CGraphDraw g;
  SetFrameData(g, {{1, 1, 1}, {2, 3, 4}});
  g.AxisDraw.DrawFlg = true;
  g.AxisDraw.SetLabelColor({0, 0, 0});
  const CPixelImage image = Render(g);
  // Label distance 0.2455 view units: X's label centred about 49 pixels right of the origin.
  const int xLabel = testing::CountInk(image, {kCx + 43, kCy - 8, kCx + 56, kCy + 8});
  const int yLabel = testing::CountInk(image, {kCx - 7, kCy + 42, kCx + 7, kCy + 57});
  EXPECT_GT(xLabel, 5);
  EXPECT_GT(yLabel, 5);
  if (xLabel <= 5 || yLabel <= 5) SavePicture(image, "axis_labels");
}

TEST_F(FrameScene, OriginPlacementFollowsTheOriginOrHidesTheCross) {
  struct Case {
    const char* name;
    double lo;  // the data run from lo to lo + 10 on every axis
    bool shown;
  } cases[] = {{"origin inside", -5, true}, {"origin outside", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGraphDraw g;
    SetFrameData(g, {{c.lo, c.lo, c.lo}, {c.lo + 10, c.lo + 10, c.lo + 10}});
    g.AxisDraw.DrawFlg = true;
    g.AxisDraw.PositionType = kAxisAtOrigin;
    g.View.SetTranslation(0.25, 0);  // moved 50 pixels right: the cross goes with the origin
    const CPixelImage image = Render(g);
    const int red = CountColor(image, {258, 197, 280, 203}, 255, 0, 0, 60);
    const int anyRed = CountColor(image, {0, 0, 399, 399}, 255, 0, 0, 60);
    if (c.shown) {
      EXPECT_GE(red, 10);
    } else {
      EXPECT_EQ(anyRed, 0);
    }
    if (c.shown != (red >= 10)) SavePicture(image, std::string("axis_origin_") + c.name);
  }
}

}  // namespace
}  // namespace tarvex
