// Hot paths of the mesh readers on generated input: welding the corners of a subdivided
// sphere (float corners as from a binary STL, and doubles), and parsing a binary PLY torus.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "data/WeldCorners.h"
#include "io/PlyReader.h"

namespace {

// Latitude-longitude sphere with 2 * stacks * slices facets, corners in facet order.
std::vector<float> SphereCorners(int stacks, int slices) {
  // A fixed seed gives the same sphere on every run.
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> jitter(-1e-3, 1e-3);
  std::vector<float> ring(static_cast<size_t>(stacks + 1) * slices * 3);
  for (int i = 0; i <= stacks; ++i) {
    double theta = M_PI * i / stacks;
    for (int j = 0; j < slices; ++j) {
      double phi = 2 * M_PI * j / slices;
      // Pole rings keep radius exactly 1, so all slices copies of a pole are the same point; other
      // rings get up to ±1e-3 of jitter.
      double r = (i == 0 || i == stacks) ? 1.0 : 1.0 + jitter(rng);
      float* p = &ring[(static_cast<size_t>(i) * slices + j) * 3];
      p[0] = static_cast<float>(r * std::sin(theta) * std::cos(phi));
      p[1] = static_cast<float>(r * std::sin(theta) * std::sin(phi));
      p[2] = static_cast<float>(r * std::cos(theta));
    }
  }
  std::vector<float> corners;
  // 18 floats per quad: two triangles of three corners with three coordinates each.
  corners.reserve(static_cast<size_t>(stacks) * slices * 18);
  auto put = [&](int i, int j) {
    // j % slices wraps the seam, so column slices reuses column 0.
    const float* p = &ring[(static_cast<size_t>(i) * slices + j % slices) * 3];
    corners.insert(corners.end(), p, p + 3);
  };
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // Each ring vertex is repeated in several facets, which gives the weld duplicates to merge.
      put(i, j), put(i + 1, j), put(i, j + 1);
      put(i, j + 1), put(i + 1, j), put(i + 1, j + 1);
    }
  return corners;
}

// slices 200 gives 100 stacks, 40,000 facets and 120,000 corners; slices 1000 gives 1,000,000
// facets.
void BM_WeldSphereFloat(benchmark::State& state) {
  int slices = static_cast<int>(state.range(0));
  std::vector<float> corners = SphereCorners(slices / 2, slices);
  for (auto _ : state) {
    tarvex::WeldedPoints w;
    tarvex::WeldCorners(corners.data(), corners.size() / 3, w);
    benchmark::DoNotOptimize(w.Points.data());
  }
  // Nine floats per facet.
  state.counters["facets"] = static_cast<double>(corners.size() / 9);
}
BENCHMARK(BM_WeldSphereFloat)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WeldSphereDouble(benchmark::State& state) {
  int slices = static_cast<int>(state.range(0));
  std::vector<float> f = SphereCorners(slices / 2, slices);
  // Widened from the same floats, so both welds see identical coordinates.
  std::vector<double> corners(f.begin(), f.end());
  for (auto _ : state) {
    tarvex::WeldedPoints w;
    tarvex::WeldCorners(corners.data(), corners.size() / 3, w);
    benchmark::DoNotOptimize(w.Points.data());
  }
}
BENCHMARK(BM_WeldSphereDouble)->Arg(1000)->Unit(benchmark::kMillisecond);

// n x n torus grid: n*n float vertices, 2*n*n triangles (uchar count, int indices).
std::string TorusPly(int n) {
  // n = 200 gives 40,000 vertices of 12 bytes and 80,000 faces of 13 bytes (a count byte and three
  // ints) after the header.
  std::string s = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(n * n) +
                  "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(2 * n * n) +
                  "\nproperty list uchar int vertex_indices\nend_header\n";
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double u = 2 * M_PI * i / n, v = 2 * M_PI * j / n;
      float p[3] = {static_cast<float>((1 + 0.3 * std::cos(v)) * std::cos(u)),
                    static_cast<float>((1 + 0.3 * std::cos(v)) * std::sin(u)), static_cast<float>(0.3 * std::sin(v))};
      s.append(reinterpret_cast<const char*>(p), sizeof p);
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The % n wraps close the torus in both directions, so every vertex is used by six
      // triangles.
      int a = i * n + j, b = i * n + (j + 1) % n, c = ((i + 1) % n) * n + j, d = ((i + 1) % n) * n + (j + 1) % n;
      int32_t t[2][3] = {{a, c, b}, {b, c, d}};
      for (auto& tri : t) {
        // The uchar list length of each face, always 3.
        s.push_back(3);
        s.append(reinterpret_cast<const char*>(tri), sizeof tri);
      }
    }
  return s;
}

void BM_ReadPlyBinary(benchmark::State& state) {
  std::string bytes = TorusPly(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    tarvex::CGraphDataSet data;
    bool coloured;
    if (!tarvex::ReadPlyBytes(bytes, data, coloured)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(data.Elements.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadPlyBinary)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
