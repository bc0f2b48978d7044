// Parse of an in-memory graph data file (no disk, no process start): point lists of
// FormatType 3 written with %e, in row order (already sorted) and scattered (sorted on reading).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "io/CsvReader.h"

namespace {

std::string MakeFile(size_t rows, bool scattered) {
  std::mt19937_64 rng(20261213);
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  std::string s = "FormatType,3\r\nbench\r\nx, y, z, v\r\n";
  s.reserve(rows * 56 + 64);
  const size_t side = static_cast<size_t>(std::sqrt(double(rows))) + 1;
  char buf[128];
  for (size_t i = 0; i < rows; ++i) {
    double x = scattered ? u(rng) : double(i % side), y = scattered ? u(rng) : double(i / side), z = u(rng);
    int n = std::snprintf(buf, sizeof buf, "%e,%e,%e,%e\r\n", x, y, z, x * y * 1e-3);
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}

void BM_ReadPointList(benchmark::State& state) {
  const std::string file = MakeFile(static_cast<size_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    tarvex::CCSVReader reader;
    tarvex::Messages messages;
    benchmark::DoNotOptimize(reader.ReadBytes(file, messages));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ReadPointList)
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Args({2000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
