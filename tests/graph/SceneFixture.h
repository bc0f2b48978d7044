// Off-screen scenes for the drawer tests: a data set filled in place (scales and colour range reset
// as a first load does), a small EGL surface at 200 pixels per world unit, one frame rendered the
// way the view draws it, and the window pixel of a data point under the current camera.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../support/DataSetBuilder.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "model/Matrix4.h"

namespace tarvex::testing {

inline constexpr int kSceneSize = 240;  // the ortho box is ±0.6 world units

// Only the data on a white background: no axes, scales or legend over it.
inline void SetSceneData(CGraphDraw& g, int structure, int format, const std::vector<Xyz>& points, int valueWidth = 0,
                         const std::vector<double>& values = {}) {
  CGraphDataSet& d = g.DataSet;
  FillDataSet(d, structure, format, points, valueWidth, values);
  d.ComputeValueRanges();
  ResetScalesFromData(g.Scales, d);
  g.ColorMap.ResetScaleToData(d);
  g.AxisDraw.DrawFlg = false;
  g.ScaleDraw.DrawFlg = false;
  g.ContourBar.DrawFlg = false;
  g.Window.BackColor = {1, 1, 1};
}

// Fixes an axis's range so that points beyond it are outside the scale.
inline void FixRange(CAxisScale& s, double lo, double hi) {
  s.AutoScaleFlg = false;
  s.ScaleMin = lo;
  s.ScaleMax = hi;
}

inline int Byte(double fraction) { return static_cast<int>(std::lround(fraction * 255)); }

class SceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  void SetUp() override {
    context_ = std::make_unique<OffscreenContext>(kSceneSize, kSceneSize);
    ASSERT_TRUE(context_->Valid()) << context_->Error();
    ASSERT_TRUE(context_->MakeCurrent());
  }

  // Builds the graph and draws one frame.
  CPixelImage Render(CGraphDraw& g) {
    ApplyInitialGlState(g.Window.BackColor);
    g.CreateGraph();
    return Redraw(g);
  }
  // Draws one more frame without rebuilding.
  CPixelImage Redraw(CGraphDraw& g) {
    g.SetProjection(kSceneSize, kSceneSize);
    CPixelImage image;
    EXPECT_TRUE(RenderToPixels(
        *context_, [&] { g.DrawGraph(); }, image));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return image;
  }

  // Window pixel (column, row from the bottom) of a data point under the camera.
  static std::array<int, 2> PixelOf(const CGraphDraw& g, const Xyz& p) {
    const WorldPoint w = MapToWorld(g.Scales, p[0], p[1], p[2]);
    const auto v = MatTransformPoint(g.View.ModelMatrix(), w.x, w.y, w.z);
    return {static_cast<int>(std::floor(v[0] * 200 + kSceneSize / 2.0)),
            static_cast<int>(std::floor(v[1] * 200 + kSceneSize / 2.0))};
  }

  std::unique_ptr<OffscreenContext> context_;
};

}  // namespace tarvex::testing
