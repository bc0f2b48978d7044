// The main of the drawing benchmarks: like a headless job, the program starts its QGuiApplication
// (Qt rasterises the texts) before it measures anything.
#include <benchmark/benchmark.h>

#include "frame/TextureString.h"

int main(int argc, char** argv) {
  tarvex::StartHeadlessGuiApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
