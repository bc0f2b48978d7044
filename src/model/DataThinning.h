// The coarse stand-in of a big data set that the window draws while the view moves: a grid
// sampled down (every k-th row and column, the last ones always kept); a mesh or a cloud of
// points decimated by vertex clustering (one point per cell of a box grid, elements mapped to
// those points, the ones that collapse dropped). The stand-in keeps the
// source's ranges (bounds, value ranges), types and value rows, so the same drawers with the
// same colour scaling draw it; only the detail is coarser.
#pragma once

#include <cstdint>

#include "data/GraphDataSet.h"

namespace tarvex {

// How much the stand-in may hold: triangles of its faces (a quadrilateral counts two) and
// points.
struct ThinningBudget {
  int64_t Triangles = 60000;
  int64_t Points = 60000;
};

// Triangles the faces of the data set make (a quadrilateral counts two).
int64_t FaceTriangleCount(const CGraphDataSet& data);

// Whether the data set is over the budget, so a stand-in is worth drawing.
bool OverBudget(const CGraphDataSet& data, const ThinningBudget& budget);

// Builds the stand-in of data into out. Returns false, leaving out untouched, when data is
// within the budget (it is then drawn as it is) or has nothing to thin.
bool ThinDataSet(const CGraphDataSet& data, const ThinningBudget& budget, CGraphDataSet& out);

}  // namespace tarvex
