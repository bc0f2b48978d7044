// Planar Delaunay triangulation. Placeholder until the incremental triangulator lands.
#include "data/Triangulation.h"

namespace tarvex {

std::vector<TriangleIndices> Triangulate(const double*, size_t, size_t) { return {}; }

}  // namespace tarvex
