// Bench driver: our triangulation on a point file of little-endian doubles x0 y0 x1 y1 ...,
// the same input the peers get; prints the median wall and CPU time of the triangulation alone and the
// process's peak resident memory. Built by bench/triangulation_peers.sh against the data and platform libraries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "data/Triangulation.h"

static double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

static long PeakKiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s POINTS.bin REPEATS\n", argv[0]);
    return 2;
  }
  std::vector<double> xy;
  {
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    const std::streamsize bytes = in.tellg();
    if (bytes <= 0) return 1;
    xy.resize(static_cast<size_t>(bytes) / sizeof(double));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(xy.data()), static_cast<std::streamsize>(xy.size() * sizeof(double)));
  }
  const size_t n = xy.size() / 2;
  const int repeats = std::max(1, std::atoi(argv[2]));
  std::vector<double> times, cpu;
  size_t triangles = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    const auto tris = tarvex::Triangulate(xy.data(), n, 2);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(CpuSeconds() - c0);
    triangles = tris.size();
    times.push_back(std::chrono::duration<double>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("tarvex points=%zu triangles=%zu median_s=%.4f cpu_s=%.4f peak_mib=%.1f\n", n, triangles,
              times[times.size() / 2], cpu[cpu.size() / 2], PeakKiB() / 1024.0);
  return 0;
}
