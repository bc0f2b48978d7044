// Triangulation speed: uniformly random points with a fixed seed, handed over as point
// preparation does (sorted by y, then x), in the unit square (bucketed insertion order) and far
// from it (every point in one corner bucket: the insertion order is the sorted input order).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "data/Triangulation.h"

namespace {

std::vector<double> UniformSorted(size_t n, double offset, double width) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  std::vector<std::array<double, 2>> p(n);
  for (auto& q : p) q = {offset + width * d(rng), offset + width * d(rng)};
  std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0]; });
  std::vector<double> xy;
  xy.reserve(2 * n);
  for (const auto& q : p) xy.insert(xy.end(), {q[0], q[1]});
  return xy;
}

void Run(benchmark::State& state, const std::vector<double>& xy) {
  const size_t n = xy.size() / 2;
  size_t triangles = 0;
  for (auto _ : state) {
    auto t = tarvex::Triangulate(xy.data(), n, 2);
    triangles = t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TriangulateUniform(benchmark::State& state) {
  Run(state, UniformSorted(static_cast<size_t>(state.range(0)), 0.0, 1.0));
}
BENCHMARK(BM_TriangulateUniform)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TriangulateUniformOffset(benchmark::State& state) {
  Run(state, UniformSorted(static_cast<size_t>(state.range(0)), 1000.0, 500.0));
}
BENCHMARK(BM_TriangulateUniformOffset)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A regular grid: cocircular everywhere, every cell's diagonal decided by the insertion order.
void BM_TriangulateGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<double> xy;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) xy.insert(xy.end(), {c / (side - 1.0), r / (side - 1.0)});
  Run(state, xy);
}
BENCHMARK(BM_TriangulateGrid)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
