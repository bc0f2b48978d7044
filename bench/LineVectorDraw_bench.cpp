// Bar, perpendicular and vector-arrow display lists on llvmpipe: compiling one full chunk
// (200,000 points for bars and perpendiculars, 250,000 for arrows) and drawing one frame of it.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "BenchScene.h"
#include "gl/GlViewState.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

constexpr int kWidth = 775, kHeight = 560;

// n points on a square grid (bars, perpendiculars) or n vectors of a swirl, with one value each.
std::unique_ptr<CGraphDraw> MakeGraph(int32_t n, bool vectors) {
  auto g = std::make_unique<CGraphDraw>();
  CGraphDataSet& d = g->DataSet;
  d.StructureType = vectors ? kStructureVectorPoints : kStructureScatter;
  d.FormatType = vectors ? 5 : 3;
  d.PointCount = n;
  d.Points.resize(static_cast<size_t>(n) * 3);
  const int width = vectors ? 3 : 1;
  d.ValueWidth = width;
  d.ValueCount = n;
  d.Values.resize(static_cast<size_t>(n) * width);
  // side is the smallest integer with side * side >= n: 200,000 points give 448 (447² = 199,809)
  // and 250,000 give 500. Points are 1 apart.
  int32_t side = 1;
  while (side * side < n) ++side;
  for (int32_t i = 0; i < n; ++i) {
    const double x = i % side, y = i / side;
    double* p = &d.Points[static_cast<size_t>(i) * 3];
    double* v = &d.Values[static_cast<size_t>(i) * width];
    p[0] = x;
    p[1] = y;
    // Bar heights are spread by i * 7919 % 1000 over [1, 10.99]; arrows lie in the z = 0 plane.
    p[2] = vectors ? 0 : 1 + (i * 7919 % 1000) / 100.0;
    if (vectors) {
      // (-(y - c), x - c) is the radius from the grid centre turned a quarter turn, so the arrows
      // swirl round the centre and grow longer with distance, each with a constant z part of 0.2.
      v[0] = -(y - side / 2.0) * 0.05;
      v[1] = (x - side / 2.0) * 0.05;
      v[2] = 0.2;
    } else {
      v[0] = p[2];
    }
  }
  d.ComputeBounds();
  d.ComputeValueRanges();
  ResetScalesFromData(g->Scales, d);
  g->ColorMap.ResetScaleToData(d);
  g->GraphLine.BarSize[0] = g->GraphLine.BarSize[1] = 0.8;
  g->AxisDraw.DrawFlg = false;
  g->ScaleDraw.DrawFlg = false;
  g->ContourBar.DrawFlg = false;
  g->View.SetViewPreset(0);
  // Colours and scales are prepared here, once, so the build benchmark times only the list
  // compilation.
  g->ColorMap.PrepareColors();
  ComputeScales(g->Scales, false);
  return g;
}

enum Kind { kBars = 0, kPerpendiculars = 1, kArrows = 2 };

// The old lists are deleted first, so repeated iterations replace the chunk rather than add to it;
// the range 0..n covers every point as a single chunk.
void Compile(CGraphDraw& g, Kind kind, int32_t n) {
  switch (kind) {
    case kBars:
      g.LineDrawer.DeleteLists();
      g.LineDrawer.BuildBars(0, n, g, g.Context());
      break;
    case kPerpendiculars:
      g.LineDrawer.DeleteLists();
      g.LineDrawer.BuildPerpendiculars(0, n, g, g.Context());
      break;
    case kArrows:
      g.VectorDrawer.DeleteLists();
      g.VectorDrawer.BuildScaled(0, n, g, g.Context());
      break;
  }
}

// The graph of a benchmark's arguments (kind, points).
std::unique_ptr<CGraphDraw> GraphFor(const benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  auto g = MakeGraph(static_cast<int32_t>(state.range(1)), kind == kArrows);
  // Arrows also get the perpendicular line type, but Compile builds them through the vector drawer
  // alone.
  g->GraphLine.LineType = kind == kBars ? kLineBarContourColor : kLinePerpendicularContourColor;
  return g;
}

// A fixed three iterations per case, each case's arguments named kind and points.
void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "points"})
      ->Args({kBars, 200000})
      ->Args({kPerpendiculars, 200000})
      ->Args({kArrows, 250000})
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
}

void BM_Build(benchmark::State& state) {
  if (!bench::SceneContext(state, kWidth, kHeight)) return;
  auto g = GraphFor(state);
  const auto kind = static_cast<Kind>(state.range(0));
  const auto n = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    Compile(*g, kind, n);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Build)->Apply(Cases);

void BM_DrawFrame(benchmark::State& state) {
  if (!bench::SceneContext(state, kWidth, kHeight)) return;
  auto g = GraphFor(state);
  // White background.
  ApplyInitialGlState({1, 1, 1});
  // All lists are built before the timed loop, which then only draws and finishes frames.
  g->CreateGraph();
  g->SetProjection(kWidth, kHeight);
  for (auto _ : state) bench::DrawFrame(*g);
}
BENCHMARK(BM_DrawFrame)->Apply(Cases);

}  // namespace
}  // namespace tarvex
