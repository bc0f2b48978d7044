// The setting file: writing and reading a whole settings block, and the cost of finding the
// settings block after the data of a large graph data file (a second pass over the file that
// every .csv open makes), next to the data read itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "io/CsvReader.h"
#include "model/GraphModel.h"
#include "schema/SettingFile.h"

namespace {

std::string SettingsBytes() { return tarvex::SettingFileBytes(tarvex::SettingLines(tarvex::CGraphModel())); }

// FormatType 3 point list written with %e, followed by the settings block.
std::string MakeCsv(size_t rows) {
  std::mt19937_64 rng(20261213);
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  std::string s = "FormatType,3\r\nbench\r\nx, y, z, v\r\n";
  s.reserve(rows * 56 + 8192);
  char buf[128];
  for (size_t i = 0; i < rows; ++i) {
    double x = u(rng), y = u(rng), z = u(rng);
    int n = std::snprintf(buf, sizeof buf, "%e,%e,%e,%e\r\n", x, y, z, x * y * 1e-3);
    s.append(buf, static_cast<size_t>(n));
  }
  s += "\r\n" + SettingsBytes();
  return s;
}

void BM_WriteSettings(benchmark::State& state) {
  auto g = std::make_unique<tarvex::CGraphModel>();
  for (auto _ : state) benchmark::DoNotOptimize(tarvex::SettingFileBytes(tarvex::SettingLines(*g)));
}
BENCHMARK(BM_WriteSettings)->Unit(benchmark::kMicrosecond);

void BM_ReadSettings(benchmark::State& state) {
  const std::string bytes = SettingsBytes();
  auto g = std::make_unique<tarvex::CGraphModel>();
  for (auto _ : state) tarvex::ReadSettingsFromBytes(bytes, *g);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

void BM_SettingsBlockOfLargeCsv(benchmark::State& state) {
  const std::string file = MakeCsv(static_cast<size_t>(state.range(0)));
  auto g = std::make_unique<tarvex::CGraphModel>();
  for (auto _ : state) tarvex::ReadSettingsFromBytes(file, *g);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_SettingsBlockOfLargeCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DataOfLargeCsv(benchmark::State& state) {
  const std::string file = MakeCsv(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    tarvex::CCSVReader reader;
    tarvex::Messages messages;
    benchmark::DoNotOptimize(reader.ReadBytes(file, messages));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DataOfLargeCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
