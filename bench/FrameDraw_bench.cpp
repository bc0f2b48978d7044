// Frame elements on the off-screen context (llvmpipe), 1000 x 1000 grid, 775 x 560 window: the
// view-dependent rebuild that every rotation or zoom step costs (scale ticks, tick values placed
// again, planes moved), and the full build of axes, legend, title and scales with every text
// rasterised.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchScene.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

constexpr int kWidth = 775, kHeight = 560;

// The picture benchmarks' grid with every frame element busy: sub-scales, labels and units,
// a Japanese title and legend label, the legend's frequency graph.
std::unique_ptr<CGraphDraw> MakeGrid(int n) {
  auto g = bench::MakeHillGrid(n);
  for (auto& s : g->Scales) {
    s.DrawSubScaleFlg = true;
    s.Label = "Label";
    s.Unit = "mm";
  }
  g->Title.Title = "温度分布 Temperature";
  g->ContourBar.FrequencyGraphFlg = true;
  g->ContourBar.Label = "温度 [K]";
  return g;
}

OffscreenContext& Context() {
  static OffscreenContext context(kWidth, kHeight);
  if (!context.Valid() || !context.MakeCurrent()) std::abort();
  return context;
}

std::unique_ptr<CGraphDraw>& Graph() {
  static std::unique_ptr<CGraphDraw> g;
  if (!g) {
    Context();
    g = MakeGrid(1000);
    ApplyInitialGlState(g->Window.BackColor);
    g->CreateGraph();
    g->SetProjection(kWidth, kHeight);
  }
  return g;
}

// One rotation step: the scale lists rebuilt for the new view (texts kept), planes moved.
void BM_ViewChangeRebuild(benchmark::State& state) {
  CGraphDraw& g = *Graph();
  double angle = 0;
  for (auto _ : state) {
    angle += 7;
    g.View.SetAxisRotate(-60, angle);
    g.ScaleDrawer.BuildViewDependent(g);
    glFinish();
  }
}
BENCHMARK(BM_ViewChangeRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame elements' full build (CreateGraph's steps for axes, legend with its frequency
// count over the million points, title and scales), every text rasterised again.
void BM_FrameFullBuild(benchmark::State& state) {
  CGraphDraw& g = *Graph();
  for (auto _ : state) {
    g.AxisDrawer.Build(g, g.Context());
    g.LegendDrawer.CountFrequency(g);
    g.LegendDrawer.Build(g, g.Context());
    g.TitleDrawer.Build(g, g.Context());
    g.ScaleDrawer.Build(g, g.Context());
    glFinish();
  }
}
BENCHMARK(BM_FrameFullBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawing the frame elements alone from their lists (no data): what they add to a frame.
void BM_FrameDrawOnly(benchmark::State& state) {
  CGraphDraw& g = *Graph();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glMultMatrixd(g.View.Placement().data());
    glMultMatrixd(g.View.Rotation().data());
    g.ScaleDrawer.DrawTicks();
    glPopMatrix();
    glPushMatrix();
    glMultMatrixd(g.View.Placement().data());
    g.ScaleDrawer.DrawLabels();
    glPopMatrix();
    g.TitleDrawer.Draw(g);
    g.LegendDrawer.Draw(g);
    g.AxisDrawer.Draw(g);
    glFinish();
  }
}
BENCHMARK(BM_FrameDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvex
