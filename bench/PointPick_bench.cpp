// Picking speed: one click (or one hover read-out) on a cloud of 1,000,000 random points seen
// from the oblique view, on linear axes and with a logarithmic X axis; the click lies in the
// middle of the cloud, so the projected-box test passes and every point is scanned.
#include <benchmark/benchmark.h>

#include <random>

#include "model/AxisScale.h"
#include "model/GraphModel.h"
#include "model/PointPick.h"

namespace {

using namespace tarvex;

void MakeCloud(CGraphModel& g, int n, bool logX) {
  CGraphDataSet& d = g.DataSet;
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(1.0, 100.0);
  d.StructureType = kStructureScatter;
  d.FormatType = 2;
  d.PointCount = n;
  d.Points.resize(static_cast<size_t>(n) * 3);
  for (auto& v : d.Points) v = u(rng);
  d.ComputeBounds();
  ResetScalesFromData(g.Scales, d);
  g.Scales[0].LogScaleFlg = logX;
  ComputeScales(g.Scales, false);
  g.GraphPoint.PointType = 1;
  g.View.SetWindowSize(800, 600);
  g.View.SetViewPreset(0);
}

void Pick(benchmark::State& state, bool logX) {
  CGraphModel g;
  MakeCloud(g, static_cast<int>(state.range(0)), logX);
  const Mat4 model = g.View.ModelMatrix();
  int32_t found = -1;
  for (auto _ : state) {
    const PickResult r = FindPoint(model, g.Scales, g.DataSet, 0.01, -0.02);
    found = r.index;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PickLinear(benchmark::State& state) { Pick(state, false); }
void BM_PickLogX(benchmark::State& state) { Pick(state, true); }

BENCHMARK(BM_PickLinear)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickLogX)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
