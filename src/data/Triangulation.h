// Planar Delaunay triangulation of scattered points (x, y only; z is not used).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex {

using TriangleIndices = std::array<uint32_t, 3>;

// Triangulates count points whose x and y are coords[i * stride] and coords[i * stride + 1].
// The input must hold no two points at the same x and y. Returns index triples into the input,
// counter-clockwise seen from +z; empty when no triangle results.
std::vector<TriangleIndices> Triangulate(const double* coords, size_t count, size_t stride);

}  // namespace tarvex
