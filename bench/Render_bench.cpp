// Display-list building and one frame of a contour-coloured grid surface on the off-screen
// context (llvmpipe): 1000 x 1000 and 250 x 250 points, the default 775 x 560 window.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/RenderCommand.h"
#include "graph/GraphDraw.h"
#include "view/GlViewState.h"
#include "view/OffscreenContext.h"
#include "view/PixelImage.h"

namespace tarvex {
namespace {

constexpr int kWidth = 775, kHeight = 560;

// n x n grid over [-3, 3]², a hill with ripples, quadrilaterals in grid order; value = z.
std::unique_ptr<CGraphDraw> MakeGrid(int n) {
  auto g = std::make_unique<CGraphDraw>();
  CGraphDataSet& d = g->DataSet;
  d.StructureType = kStructureGrid;
  d.FormatType = 1;
  d.PointCount = n * n;
  d.Points.resize(size_t(d.PointCount) * 3);
  d.ValueCount = d.PointCount;
  d.ValueWidth = 1;
  d.Values.resize(size_t(d.PointCount));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double x = -3 + 6.0 * c / (n - 1), y = -3 + 6.0 * r / (n - 1);
      const double z = std::exp(-0.3 * (x * x + y * y)) + 0.15 * std::sin(3 * x) * std::cos(2 * y);
      const size_t i = size_t(r) * n + c;
      d.Points[i * 3] = x;
      d.Points[i * 3 + 1] = y;
      d.Points[i * 3 + 2] = z;
      d.Values[i] = z;
    }
  d.ElementCount = (n - 1) * (n - 1);
  d.Elements.resize(size_t(d.ElementCount));
  int e = 0;
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      const uint32_t i = uint32_t(r) * n + c;
      const uint32_t idx[4] = {i, i + 1, i + uint32_t(n), i + uint32_t(n) + 1};
      d.SetElement(e++, kElementQuad, idx);
    }
  d.ComputeBounds();
  d.ComputeValueRanges();
  g->ColorMap.ResetScaleToData(d);
  ResetScalesFromData(g->Scales, d);
  g->View.SetViewPreset(0);
  return g;
}

OffscreenContext& Context() {
  static OffscreenContext context(kWidth, kHeight);
  if (!context.Valid() || !context.MakeCurrent()) std::abort();
  return context;
}

// CreateGraph of the whole graph (frame elements and the surface lists).
void BM_BuildLists(benchmark::State& state) {
  Context();
  auto g = MakeGrid(static_cast<int>(state.range(0)));
  ApplyInitialGlState(g->Window.BackColor);
  g->ColorMap.TextureCapableFlg = QueryTextureCapable();
  for (auto _ : state) {
    g->CreateGraph();
    glFinish();
  }
  g->ReleaseGraphics();
  state.counters["triangles"] = 2.0 * (state.range(0) - 1) * (state.range(0) - 1);
}
BENCHMARK(BM_BuildLists)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame from the built lists: clear, DrawGraph, glFinish, read back.
void BM_DrawFrame(benchmark::State& state) {
  OffscreenContext& context = Context();
  auto g = MakeGrid(static_cast<int>(state.range(0)));
  CPixelImage image;
  if (!RenderGraph(*g, context, image)) std::abort();
  for (auto _ : state) {
    if (!RenderToPixels(context, [&g] { g->DrawGraph(); }, image)) std::abort();
  }
  g->ReleaseGraphics();
}
BENCHMARK(BM_DrawFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvex
