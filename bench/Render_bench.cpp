// Display-list building and one frame of a contour-coloured grid surface on the off-screen
// context (llvmpipe): 1000 x 1000 and 250 x 250 points, the default 775 x 560 window.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchScene.h"
#include "cli/RenderJob.h"
#include "gl/GlViewState.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"

namespace tarvex {
namespace {

constexpr int kWidth = 775, kHeight = 560;

OffscreenContext& Context() {
  static OffscreenContext context(kWidth, kHeight);
  if (!context.Valid() || !context.MakeCurrent()) std::abort();
  return context;
}

// CreateGraph of the whole graph (frame elements and the surface lists).
void BM_BuildLists(benchmark::State& state) {
  Context();
  auto g = bench::MakeHillGrid(static_cast<int>(state.range(0)));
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
  auto g = bench::MakeHillGrid(static_cast<int>(state.range(0)));
  CPixelImage image;
  if (!RenderGraph(*g, context, image)) std::abort();
  for (auto _ : state) {
    if (!RenderToPixels(
            context, [&g] { g->DrawGraph(); }, image))
      std::abort();
  }
  g->ReleaseGraphics();
}
BENCHMARK(BM_DrawFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvex
