// Shared pieces of the drawing benchmarks: one off-screen context per process (no display
// needed), made current on every call, and one frame drawn from compiled lists.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "graph/GraphDraw.h"
#include "view/OffscreenContext.h"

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

}  // namespace tarvex::bench
