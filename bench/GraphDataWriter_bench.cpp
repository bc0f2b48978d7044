// Saving graph data files: text generation alone and the whole atomic save, for a point list
// with one value per point (the common large case) and for a sectioned mesh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/GraphDataSet.h"
#include "io/GraphDataWriter.h"

namespace tarvex {
namespace {

// Builds n points on a 1000-column lattice: x steps by 0.137 across a row, y by -2.5e-3 per row,
// and z starts at 12345.678, so every number carries many significant digits into the text. Each
// point has one value, i * 0.001. For FormatType 200 the points are also grouped into triangles.
CGraphDataSet MakePoints(int n, int formatType) {
  CGraphDataSet d;
  d.FormatType = formatType;
  d.PointCount = n;
  d.Points.resize(static_cast<size_t>(n) * 3);
  d.Values.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    d.Points[3 * i] = (i % 1000) * 0.137;
    d.Points[3 * i + 1] = (i / 1000) * -2.5e-3;
    d.Points[3 * i + 2] = i * 1.0e-4 + 12345.678;
    d.Values[i] = i * 0.001;
  }
  d.ValueCount = n;
  d.ValueWidth = 1;
  if (formatType == 200) {
    // Consecutive triples become triangles, and i + 2 < n keeps all three indices inside the list;
    // n = 1,000,000 gives 333,333 triangles and leaves the last point unused.
    for (int i = 0; i + 2 < n; i += 3) {
      GraphElement e;
      e.Type = kElementTriangle;
      e.Index[0] = i;
      e.Index[1] = i + 1;
      e.Index[2] = i + 2;
      d.Elements.push_back(e);
    }
    d.ElementCount = static_cast<int32_t>(d.Elements.size());
  }
  return d;
}

// Times text generation alone: each piece goes to the callback, which only adds up its size, so no
// file is touched.
void BM_FormatText(benchmark::State& state) {
  CGraphDataSet d = MakePoints(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass so that bytes holds the size of one pass when it is multiplied by the
    // iteration count below.
    bytes = 0;
    WriteGraphData(d, {"[GraphData]"}, [&bytes](std::string_view piece) {
      bytes += piece.size();
      benchmark::DoNotOptimize(piece.data());
      return true;
    });
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_FormatText)->Args({1000000, 3})->Args({1000000, 200})->Unit(benchmark::kMillisecond);

// The C library's printf for the same point lines, as a yardstick for the formatter.
void BM_SnprintfBaseline(benchmark::State& state) {
  CGraphDataSet d = MakePoints(static_cast<int>(state.range(0)), 3);
  size_t bytes = 0;
  char line[160];
  for (auto _ : state) {
    bytes = 0;
    for (int i = 0; i < d.PointCount; ++i) {
      const double* p = d.Point(i);
      // Same line shape as the formatter's point lines; n is the length written, without the
      // terminating null.
      int n = std::snprintf(line, sizeof line, "%e,%e,%e,%e\r\n", p[0], p[1], p[2], d.Values[i]);
      benchmark::DoNotOptimize(line);
      bytes += static_cast<size_t>(n);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_SnprintfBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveFile(benchmark::State& state) {
  CGraphDataSet d = MakePoints(static_cast<int>(state.range(0)), 3);
  // The process id in the name keeps runs that overlap from writing the same file; every iteration
  // overwrites this one path.
  std::string path = "/tmp/tarvex_bench_save_" + std::to_string(::getpid()) + ".csv";
  for (auto _ : state) {
    if (!WriteGraphDataFile(path, d, {"[GraphData]"})) state.SkipWithError("save failed");
  }
  // Removed once, after all iterations.
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveFile)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvex
