// Shared pieces of the drawing benchmarks: one off-screen context per process (no display
// needed), made current on every call, one frame drawn from compiled lists, and the grid
// surface that the picture benchmarks draw.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gl/OffscreenContext.h"
#include "graph/GraphDraw.h"

namespace tarvex::bench {

// The process's context of the given size (the size of the first call wins), current on
// return; nullptr, with the benchmark marked as skipped, when none can be had.
inline OffscreenContext* SceneContext(benchmark::State& state, int width, int height) {
  static OffscreenContext* context = [&] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return new OffscreenContext(width, height);
  }();
  if (!context->Valid() || !context->MakeCurrent()) {
    state.SkipWithError("no off-screen context");
    return nullptr;
  }
  return context;
}

// One frame from the graph's lists: clear, draw, finish.
inline void DrawFrame(CGraphDraw& g) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  g.DrawGraph();
  glFinish();
}

// n x n grid over [-3, 3]², a hill with ripples, quadrilaterals in grid order, value = z; scales
// and colour range reset as a first load does, the default view.
inline std::unique_ptr<CGraphDraw> MakeHillGrid(int n) {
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

}  // namespace tarvex::bench
