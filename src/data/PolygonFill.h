// FillPolygon: triangles that cover a polygon face (a ring of corners in space) in its own plane,
// by ear clipping, so non-convex faces are covered exactly and nothing outside them is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex {

struct PolygonFillResult {
  // Ring positions (0-based), three per triangle, wound as the ring: n − 2 triangles for a ring
  // of n ≥ 3 corners, whatever the ring looks like.
  std::vector<std::array<uint32_t, 3>> Triangles;
  // True when the ring was not cut into ears (no area, a ring that crosses itself, or the work
  // limit reached): the rest was cut as a fan from the corner where clipping stopped.
  bool FanFallback = false;
};

// ring holds n × (x, y, z), finite. The plane is the ring's own (Newell's normal); corners that
// repeat or lie on a line are allowed.
void FillPolygon(const double* ring, size_t n, PolygonFillResult& out);

// The area of a triangle in space (half the length of the edges' cross product).
double TriangleArea(const double* a, const double* b, const double* c);

}  // namespace tarvex
