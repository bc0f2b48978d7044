// Ear clipping in the plane the ring faces most (the largest component of Newell's normal),
// wound so the ring runs counter-clockwise there. An ear is a convex corner whose triangle holds
// no other corner of the remaining ring; only corners that are not convex need testing, since a
// simple ring with a corner inside an ear triangle also has a reflex one inside it. Corners on a
// line give triangles of no area, which cost nothing and keep the count at n − 2.
#include "data/PolygonFill.h"

#include <cmath>

namespace tarvex {
namespace {

// Work limit of one ring, in corner tests: far above any face of real data, low enough that a
// ring of millions of corners that crosses itself cannot hold the load for long.
constexpr size_t kMaxTests = 50'000'000;

struct P2 {
  double u, v;
};

// Twice the signed area of a, b, c: positive when they turn counter-clockwise.
inline double Orient(const P2& a, const P2& b, const P2& c) {
  return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

inline bool Same(const P2& a, const P2& b) { return a.u == b.u && a.v == b.v; }

}  // namespace

double TriangleArea(const double* a, const double* b, const double* c) {
  const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double f[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double x = e[1] * f[2] - e[2] * f[1], y = e[2] * f[0] - e[0] * f[2], z = e[0] * f[1] - e[1] * f[0];
  return 0.5 * std::sqrt(x * x + y * y + z * z);
}

void FillPolygon(const double* ring, size_t n, PolygonFillResult& out) {
  out.Triangles.clear();
  out.FanFallback = false;
  if (n < 3) return;
  out.Triangles.reserve(n - 2);
  if (n == 3) {
    out.Triangles.push_back({0, 1, 2});
    return;
  }
  std::vector<uint32_t> prev(n), next(n);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = static_cast<uint32_t>(i == 0 ? n - 1 : i - 1);
    next[i] = static_cast<uint32_t>(i + 1 == n ? 0 : i + 1);
  }
  auto fanFrom = [&](uint32_t i, size_t remaining) {
    out.FanFallback = true;
    uint32_t a = next[i];
    for (size_t k = 0; k + 2 < remaining; ++k, a = next[a]) out.Triangles.push_back({i, a, next[a]});
  };

  // Newell's normal: its largest component names the plane to project on.
  double normal[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    const double* a = ring + 3 * i;
    const double* b = ring + 3 * next[i];
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  int drop = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(normal[k]) > std::fabs(normal[drop])) drop = k;
  if (!(std::fabs(normal[drop]) > 0)) {  // no area at all (also a normal that is not a number)
    fanFrom(0, n);
    return;
  }
  // The two other axes in cyclic order see the ring counter-clockwise when that component is
  // positive; swapped otherwise.
  int u = (drop + 1) % 3, v = (drop + 2) % 3;
  if (normal[drop] < 0) std::swap(u, v);
  std::vector<P2> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = {ring[3 * i + u] - ring[u], ring[3 * i + v] - ring[v]};

  size_t tests = 0;
  auto isEar = [&](uint32_t a, uint32_t b, uint32_t c) {
    const double turn = Orient(p[a], p[b], p[c]);
    if (turn < 0) return false;
    if (turn == 0) return true;  // on a line: a triangle of no area
    for (uint32_t r = next[c]; r != a; r = next[r]) {
      ++tests;
      if (Orient(p[prev[r]], p[r], p[next[r]]) > 0) continue;  // convex corners cannot be inside
      if (Same(p[r], p[a]) || Same(p[r], p[b]) || Same(p[r], p[c])) continue;
      if (Orient(p[a], p[b], p[r]) >= 0 && Orient(p[b], p[c], p[r]) >= 0 && Orient(p[c], p[a], p[r]) >= 0) return false;
    }
    return true;
  };

  size_t remaining = n;
  uint32_t i = 0;
  size_t stall = 0;  // corners tried since the last ear
  while (remaining > 3) {
    if (tests > kMaxTests || stall >= remaining) {
      fanFrom(i, remaining);
      return;
    }
    const uint32_t a = prev[i], c = next[i];
    if (isEar(a, i, c)) {
      out.Triangles.push_back({a, i, c});
      next[a] = c;
      prev[c] = a;
      --remaining;
      i = c;
      stall = 0;
    } else {
      i = c;
      ++stall;
    }
  }
  out.Triangles.push_back({prev[i], i, next[i]});
}

}  // namespace tarvex
