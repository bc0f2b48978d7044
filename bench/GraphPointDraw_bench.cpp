// Point and bubble display lists on llvmpipe: compiling contour-coloured points, coloured points
// with translucent ones, and bubbles, and drawing one frame of them from the lists.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchScene.h"
#include "gl/GlViewState.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// n points spread through a cube with one value each (scatter), or red, green, blue, alpha
// with every other point half transparent (coloured points).
std::unique_ptr<CGraphDraw> MakeGraph(int32_t n, bool colored, int32_t pointType) {
  auto g = std::make_unique<CGraphDraw>();
  CGraphDataSet& d = g->DataSet;
  d.StructureType = colored ? kStructureColorPoints : kStructureScatter;
  d.FormatType = colored ? 52 : 3;
  d.PointCount = n;
  d.Points.resize(static_cast<size_t>(n) * 3);
  const int width = colored ? 4 : 1;
  d.ValueWidth = width;
  d.ValueCount = n;
  d.Values.resize(static_cast<size_t>(n) * width);
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) * (1.0 / 16777216.0);
  };
  for (int32_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) d.Points[static_cast<size_t>(i) * 3 + c] = next() * 10;
    double* v = &d.Values[static_cast<size_t>(i) * width];
    if (colored) {
      v[0] = next();
      v[1] = next();
      v[2] = next();
      v[3] = i % 2 ? 0.5 : 1.0;
    } else {
      v[0] = next();
    }
  }
  d.ComputeBounds();
  d.ComputeValueRanges();
  ResetScalesFromData(g->Scales, d);
  g->ColorMap.ResetScaleToData(d);
  g->GraphPoint.PointType = pointType;
  g->AxisDraw.DrawFlg = false;
  g->ScaleDraw.DrawFlg = false;
  g->ContourBar.DrawFlg = false;
  return g;
}

void BuildLoop(benchmark::State& state, bool colored, int32_t pointType) {
  if (!bench::SceneContext(state, kWidth, kHeight)) return;
  auto g = MakeGraph(static_cast<int32_t>(state.range(0)), colored, pointType);
  g->ColorMap.PrepareColors();
  ComputeScales(g->Scales, false);
  for (auto _ : state) {
    g->PointDrawer.Build(*g, g->Context());
    glFinish();
  }
  g->PointDrawer.Release();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BuildContourPoints(benchmark::State& state) { BuildLoop(state, false, kPointPixelContourColor); }
BENCHMARK(BM_BuildContourPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BuildColoredPoints(benchmark::State& state) { BuildLoop(state, true, kPointPixelContourColor); }
BENCHMARK(BM_BuildColoredPoints)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BuildBubbles(benchmark::State& state) { BuildLoop(state, false, kBubbleContourColor); }
BENCHMARK(BM_BuildBubbles)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One frame from the compiled lists: clear, draw, finish. Second argument: 0 contour-coloured
// points, 1 coloured points (half translucent), 2 bubbles.
void BM_DrawPointsFrame(benchmark::State& state) {
  if (!bench::SceneContext(state, kWidth, kHeight)) return;
  const int kind = static_cast<int>(state.range(1));
  auto g = MakeGraph(static_cast<int32_t>(state.range(0)), kind == 1,
                     kind == 2 ? kBubbleContourColor : kPointPixelContourColor);
  ApplyInitialGlState(g->Window.BackColor);
  g->CreateGraph();
  g->SetProjection(kWidth, kHeight);
  for (auto _ : state) bench::DrawFrame(*g);
  g->ReleaseGraphics();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawPointsFrame)->Args({1000000, 0})->Args({1000000, 1})->Args({20000, 2})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvex
