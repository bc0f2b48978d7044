// Off-screen scenes for the frame drawers (axes, scales, legend, title, labels): a square EGL
// surface of a chosen size at 200 pixels per view unit, one frame drawn the way the view draws
// it, and counts of pixels of a colour inside a window region (the picture is written to the
// build folder when a check on it fails).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frame/TextureString.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"

namespace tarvex::testing {

// Window region in pixels: columns x0..x1 and rows y0..y1 (row 0 at the bottom), inclusive.
struct Region {
  int x0, y0, x1, y1;
};

// Pixels in the region whose channels all lie within tol of (r, g, b).
inline int CountColor(const CPixelImage& image, Region reg, int r, int g, int b, int tol = 40) {
  int count = 0;
  for (int y = std::max(0, reg.y0); y <= std::min(image.Height() - 1, reg.y1); ++y)
    for (int x = std::max(0, reg.x0); x <= std::min(image.Width() - 1, reg.x1); ++x) {
      const std::uint8_t* p = image.At(x, y);
      if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++count;
    }
  return count;
}

// Dark pixels (text ink in black) in the region.
inline int CountInk(const CPixelImage& image, Region reg) { return CountColor(image, reg, 0, 0, 0, 90); }

inline void SavePicture(const CPixelImage& image, const std::string& name) {
  CPixelImage copy;
  if (!copy.SetSize(image.Width(), image.Height())) return;
  std::copy(image.Pixels(), image.Pixels() + std::size_t(image.Width()) * image.Height() * 4, copy.Pixels());
  copy.SetPath(std::string(TARVEX_BINARY_DIR) + "/" + name + ".png");
  if (copy.Save()) ADD_FAILURE() << "picture written to " << copy.Path();
}

// Whether the text's mask shows somewhere in the region exactly as a quad on whole pixels draws
// it: every inked pixel the background blended with the text colour by the mask's coverage,
// within tol levels (the empty margins may touch scale lines). A quad off the pixel grid doubles
// some texel columns or rows and drops others, so no place matches.
inline bool ShowsTextOnWholePixels(const CPixelImage& image, const TextMask& mask, Region reg,
                                   ColorRGB text = {0, 0, 0}, ColorRGB back = {1, 1, 1}, int tol = 3) {
  if (mask.width <= 0 || mask.height <= 0) return false;
  const double t[3] = {text.r, text.g, text.b}, b[3] = {back.r, back.g, back.b};
  auto expected = [&](std::uint8_t c, int k) {
    const double a = c / 255.0;
    const double src = static_cast<std::uint8_t>(c * t[k]) / 255.0;
    return (src * a + b[k] * (1 - a)) * 255.0;
  };
  for (int oy = std::max(0, reg.y0); oy + mask.height - 1 <= std::min(image.Height() - 1, reg.y1); ++oy)
    for (int ox = std::max(0, reg.x0); ox + mask.width - 1 <= std::min(image.Width() - 1, reg.x1); ++ox) {
      bool match = true;
      for (int i = 0; i < mask.height && match; ++i)
        for (int j = 0; j < mask.width && match; ++j) {
          const std::uint8_t c = mask.coverage[std::size_t(i) * mask.width + j];
          if (c == 0) continue;
          const std::uint8_t* p = image.At(ox + j, oy + i);
          for (int k = 0; k < 3 && match; ++k) match = std::abs(p[k] - expected(c, k)) <= tol;
        }
      if (match) return true;
    }
  return false;
}

inline TextMask MaskOf(const std::string& text, const CTextureStringSettings& font) {
  TextMask mask;
  EXPECT_TRUE(RasterizeText(text, font.FontNameOrEmpty(), font.FontSize, mask)) << text;
  return mask;
}

// A scatter data set with no element drawn and nothing of the frame on, on a white background.
inline void SetFrameData(CGraphDraw& g, const std::vector<std::array<double, 3>>& points,
                         const std::vector<double>& values = {}) {
  CGraphDataSet& d = g.DataSet;
  d.StructureType = kStructureScatter;
  d.FormatType = 3;
  d.PointCount = static_cast<int32_t>(points.size());
  d.Points.resize(points.size() * 3);
  for (size_t i = 0; i < points.size(); ++i)
    for (int c = 0; c < 3; ++c) d.Points[i * 3 + c] = points[i][c];
  d.ValueWidth = values.empty() ? 0 : 1;
  d.ValueCount = static_cast<int32_t>(values.size());
  d.Values.assign(values.begin(), values.end());
  d.ComputeBounds();
  d.ComputeValueRanges();
  ResetScalesFromData(g.Scales, d);
  g.ColorMap.ResetScaleToData(d);
  g.GraphPoint.PointType = 0;
  g.GraphLine.LineType = 0;
  g.AxisDraw.DrawFlg = false;
  g.ScaleDraw.DrawFlg = false;
  g.ContourBar.DrawFlg = false;
  g.Title.DrawFlg = false;
  g.Window.BackColor = {1, 1, 1};
}

class FrameScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  void Open(int size) { Open(size, size); }
  void SetUp() override { Open(400); }

  void Open(int width, int height) {
    size_ = width;
    height_ = height;
    context_ = std::make_unique<OffscreenContext>(width, height);
    ASSERT_TRUE(context_->Valid()) << context_->Error();
    ASSERT_TRUE(context_->MakeCurrent());
  }
  CPixelImage Render(CGraphDraw& g) {
    ApplyInitialGlState(g.Window.BackColor);
    g.View.SetWindowSize(size_, Height());
    g.CreateGraph();
    return Redraw(g);
  }
  int Height() const { return height_ > 0 ? height_ : size_; }
  CPixelImage Redraw(CGraphDraw& g) {
    g.SetProjection(size_, Height());
    CPixelImage image;
    EXPECT_TRUE(RenderToPixels(
        *context_, [&] { g.DrawGraph(); }, image));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return image;
  }

  int size_ = 400;
  int height_ = 0;  // 0: square
  std::unique_ptr<OffscreenContext> context_;
};

}  // namespace tarvex::testing
