// Planar Delaunay triangulation of scattered points (x, y only; z is not used). Incremental
// insertion inside a frame square, in coordinates normalised to the data's bounding rectangle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex {

using TriangleIndices = std::array<uint32_t, 3>;

// The run's parameters: the circumcircle tolerance and the normalisation
// u = ((x - xMin) * xScale, (y - yMin) * yScale). A run overwrites all but the tolerance
// (only when it gets as far as measuring the data: more than two usable points).
struct TriangulationParameters {
  double tolerance = 1e-5;
  double xMin = 0.0;
  double yMin = 0.0;
  double xScale = 1.0;
  double yScale = 1.0;
};

// Circumcircle in normalised positions, found from the perpendicular bisectors of P0P1 and P1P2
// (an edge whose |dy| is below the tolerance counts as horizontal); radius measured to P1.
struct Circumcircle {
  double cx = 0.0;
  double cy = 0.0;
  double radius = 0.0;
};
// False for a degenerate triangle: an edge of zero length, (nearly) collinear corners or a
// radius that is not finite. The result is not symmetric in the corners' order.
bool ComputeCircumcircle(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         Circumcircle& out);
// Inclusive test: u within the circle's bounding square and not farther from the centre than
// the radius.
bool CircumcircleContains(const Circumcircle& c, double ux, double uy);

// Triangulates count points whose x and y are coords[i * stride] and coords[i * stride + 1]
// (stride >= 2). Returns index triples into the input, counter-clockwise seen from +z; empty when
// no triangle results (fewer than three points, all on one vertical or horizontal line, all on
// any line, or a range too large or too small for doubles). Points with a NaN or infinite
// coordinate are left out (no triangle uses them). The input should hold no two points at the
// same x and y; of such a pair only the first inserted one is used.
std::vector<TriangleIndices> Triangulate(const double* coords, size_t count, size_t stride);
std::vector<TriangleIndices> Triangulate(const double* coords, size_t count, size_t stride,
                                         TriangulationParameters& params);

// The order in which points are inserted (indices into the input): points dealt into a square
// bucket grid by their stored x and y, then one point of every non-empty bucket per pass.
// Exposed for the tests and benchmarks.
std::vector<uint32_t> TriangulationInsertionOrder(const double* coords, size_t count, size_t stride);

}  // namespace tarvex
