// Structured fuzz target of point preparation, triangulation and welding: the bytes become a
// point set (small integer coordinates, so duplicates, grids and collinear runs are common,
// times a power of two from tiny to huge), which goes through sort and strip, grid detection,
// triangulation in the x-y plane and in a given plane, and corner welding. Every result is held
// to what its consumers rely on: sorted without repeats, indices inside the point list, no
// clockwise triangle, welded corners that map onto distinct kept points.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/PointPrep.h"
#include "data/Triangulation.h"
#include "data/WeldCorners.h"

namespace {

using tarvex::PointList;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckElements(const PointList& list) {
  for (const tarvex::GraphElement& e : list.elements) {
    const int n = tarvex::ElementPointCount(e.Type);
    Check(n > 0);
    for (int k = 0; k < n; ++k) Check(e.Index[k] < list.Count());
  }
}

std::set<std::array<double, 3>> PointSet(const PointList& list) {
  std::set<std::array<double, 3>> set;
  for (size_t i = 0; i < list.Count(); ++i) set.insert({list.xyz[3 * i], list.xyz[3 * i + 1], list.xyz[3 * i + 2]});
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvex;
  if (size < 5) return 0;
  const bool thin = data[0] & 1;
  const double scale = std::ldexp(1.0, static_cast<int>(data[1]) - 128);
  const double direction[3] = {static_cast<int8_t>(data[2]) / 16.0, static_cast<int8_t>(data[3]) / 16.0,
                               static_cast<int8_t>(data[4]) / 16.0};
  PointList input;
  for (size_t i = 5; i + 3 <= size && input.Count() < 4096; i += 3)
    for (int a = 0; a < 3; ++a) input.xyz.push_back(static_cast<int8_t>(data[i + a]) / 4.0 * scale);
  const std::set<std::array<double, 3>> before = PointSet(input);

  // Sort and strip: ascending, no point twice, nothing invented.
  PointList sorted = input;
  SortAndStrip(sorted, 0, thin);
  Check(sorted.Count() <= input.Count());
  for (size_t i = 1; i < sorted.Count(); ++i) {
    const double* a = &sorted.xyz[3 * (i - 1)];
    const double* b = &sorted.xyz[3 * i];
    Check(!PointLess(b, a));
    Check(!(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]));
  }
  for (const auto& p : PointSet(sorted)) Check(before.count(p) == 1);

  // Grid detection: a grid covers every point with its quadrilaterals.
  PointList grid = sorted;
  int32_t columns = 0, rows = 0;
  if (WholeListGrid(grid, columns, rows)) {
    Check(columns >= 2 && rows >= 2);
    Check(static_cast<size_t>(columns) * static_cast<size_t>(rows) == grid.Count());
    Check(grid.elements.size() == static_cast<size_t>(columns - 1) * static_cast<size_t>(rows - 1));
  } else {
    Check(grid.elements.empty() && columns == 0 && rows == 0);
  }
  CheckElements(grid);

  // Triangulation in x-y: indices in range, three distinct corners, never clockwise.
  const std::vector<TriangleIndices> triangles = Triangulate(sorted.xyz.data(), sorted.Count(), 3);
  Check(triangles.size() <= 2 * sorted.Count() + 2);
  std::vector<double> corners;
  for (const TriangleIndices& t : triangles) {
    for (uint32_t i : t) Check(i < sorted.Count());
    Check(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
    const double* p = &sorted.xyz[3 * t[0]];
    const double* q = &sorted.xyz[3 * t[1]];
    const double* r = &sorted.xyz[3 * t[2]];
    Check((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]) >= 0);
    for (const double* c : {p, q, r}) corners.insert(corners.end(), c, c + 3);
  }

  // Triangulation in the given plane: the same points, indices in range.
  PointList plane = input;
  if (PlaneTriangulate(plane, direction)) {
    Check(!plane.elements.empty());
    for (const auto& p : PointSet(plane)) Check(before.count(p) == 1);
  }
  CheckElements(plane);

  // Welding the triangles' corners: every corner maps to a kept point, kept points are distinct.
  WeldedPoints welded;
  WeldCorners(corners.data(), corners.size() / 3, welded);
  Check(welded.CornerPoint.size() == corners.size() / 3);
  for (uint32_t k : welded.CornerPoint) Check(k < welded.PointCount());
  std::set<std::array<double, 3>> kept;
  for (size_t i = 0; i < welded.PointCount(); ++i)
    kept.insert({welded.Points[3 * i], welded.Points[3 * i + 1], welded.Points[3 * i + 2]});
  Check(kept.size() == welded.PointCount());
  return 0;
}
