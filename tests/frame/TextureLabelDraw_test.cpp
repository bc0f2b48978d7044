// Boxed multi-line labels: lines stacked top to bottom in one mask, and the label on screen with
// its text, frame and background, or the green highlight instead of the frame.
#include "frame/TextureLabelDraw.h"

#include <gtest/gtest.h>

#include "FrameScene.h"

namespace tarvex {
namespace {

using testing::CountColor;
using testing::CountInk;
using testing::FrameScene;
using testing::SavePicture;

TextMask Filled(int w, int h, std::uint8_t value) {
  return TextMask{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h, value)};
}

TEST(StackLineMasks, FirstLineOnTopLeftAligned) {
  const TextMask m = StackLineMasks({Filled(4, 2, 10), TextMask{}, Filled(6, 3, 30)});
  ASSERT_EQ(m.width, 6);
  ASSERT_EQ(m.height, 2 + 2 + 3);  // the empty line keeps the first line's height
  // Rows bottom-up: rows 0..2 the last line, 3..4 the empty one, 5..6 the first.
  EXPECT_EQ(m.coverage[0 * 6 + 5], 30);
  EXPECT_EQ(m.coverage[3 * 6 + 0], 0);
  EXPECT_EQ(m.coverage[6 * 6 + 3], 10);
  EXPECT_EQ(m.coverage[6 * 6 + 4], 0);  // first line is narrower, left-aligned
  EXPECT_EQ(StackLineMasks({TextMask{}, TextMask{}}).height, 0);
}

TEST_F(FrameScene, LabelDrawsTextInsideItsFrameOrHighlight) {
  for (bool highlighted : {false, true}) {
    SCOPED_TRACE(highlighted ? "highlighted" : "framed");
    CTextureLabelDraw label;
    label.Lines = {"x = 1.000", "値 = 2.000"};
    label.BackColor = {1, 1, 0};
    ASSERT_TRUE(label.Build());
    EXPECT_GT(label.Mask.height, 20);  // two lines
    ApplyInitialGlState({1, 1, 1});
    CGraphDraw g;  // only for the projection of a 400 × 400 window
    g.SetProjection(400, 400);
    CPixelImage image;
    ASSERT_TRUE(RenderToPixels(
        *context_, [&] { label.Draw(kViewUnitsPerPixel, highlighted); }, image));
    const int halfW = label.Mask.width / 2 + 5, halfH = label.Mask.height / 2 + 5;
    const testing::Region box{200 - halfW + 2, 200 - halfH + 2, 200 + halfW - 3, 200 + halfH - 3};
    const int ink = CountInk(image, box);
    const int yellow = CountColor(image, box, 255, 255, 0, 10);
    const int green = CountColor(image, {0, 0, 399, 399}, 0, 255, 0, 10);
    const int outside = CountColor(image, {0, 0, 399, 200 - halfH - 3}, 255, 255, 255, 0);
    EXPECT_GT(ink, 40);
    EXPECT_EQ(yellow > 100, !highlighted);
    EXPECT_EQ(green > 100, highlighted);
    EXPECT_EQ(outside, 400 * (200 - halfH - 2));
    if (ink <= 40 || (yellow > 100) == highlighted) SavePicture(image, highlighted ? "label_highlight" : "label");
    label.ReleaseText();
    EXPECT_EQ(label.TextureList, -1);
    EXPECT_EQ(label.Texture, 0u);
  }
}

}  // namespace
}  // namespace tarvex
