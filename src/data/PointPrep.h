// Point-list preparation for the readers: sort and strip, thinning for triangulation, grid
// detection and grid quadrilaterals, element groups, endpoint merging of line segments and
// triangulation in a plane. Value rows travel with their points whenever there is exactly one
// row per point; a reordering of a list whose rows do not match its points empties the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/GraphDataSet.h"
#include "platform/BigBuffer.h"

namespace tarvex {

// Working elements use the data set's record (type = index count - 1), so a reader can hand its
// list over without a copy. While a sectioned file with numbered points is read, the index
// slots hold point numbers (as int32 bit patterns).
using ElementList = BigVector<GraphElement>;

// Appends an element of count (1..4) indices.
void AppendElement(ElementList& elements, int count, const uint32_t* indices);

// A reader's working lists.
struct PointList {
  BigVector<double> xyz;     // 3 doubles per point
  BigVector<double> values;  // valueWidth doubles per row
  int valueWidth = 0;
  ElementList elements;

  size_t Count() const { return xyz.size() / 3; }
  size_t ValueRows() const { return valueWidth > 0 ? values.size() / static_cast<size_t>(valueWidth) : 0; }
  // True when every point has its value row, so rows move with their points.
  bool ValuesTravel() const { return valueWidth > 0 && ValueRows() == Count(); }
};

struct PointBounds {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
};

// Per axis, the smallest and largest finite coordinate; non-finite coordinates are left out,
// and an axis with no finite coordinate (or no points) gives zeros.
PointBounds ComputePointBounds(const double* xyz, size_t count);

// Point order: ascending y, then x, then z; coordinates closer than the equality threshold tie,
// and NaN sorts after every number.
bool PointLess(const double* a, const double* b);

// Sorts the points from index `from` on and drops repeated points (equal in x, y and z).
// With thin, it also drops every point at the x and y of the point kept before it, so the
// smallest z of each plane position stays. scratch, when given, is memory the caller no
// longer needs (a file's bytes, already paged in) that the sort may overwrite instead of
// taking fresh memory.
void SortAndStrip(PointList& list, size_t from = 0, bool thin = false, std::span<char> scratch = {});

// Rows of points with one y each (a new row starts where y changes), at least 2 rows of the
// first row's length, which must be at least 2; fewer than 4 points are no grid.
bool DetectGrid(const double* xyz, size_t count, int32_t& columns, int32_t& rows);

// One quadrilateral per cell of a columns × rows grid starting at point `first`, column by
// column; corners (r,c), (r,c+1), (r+1,c), (r+1,c+1).
void AppendGridQuads(ElementList& elements, size_t first, int32_t columns, int32_t rows);

// Grid detection over the whole list: a grid gets its quadrilaterals appended and the size
// stored (true); no grid empties the element list and zeroes the size (false).
bool WholeListGrid(PointList& list, int32_t& columns, int32_t& rows);

// The points from `first` to the end as a grid of their own: sorted and stripped, replaced and
// given quadrilaterals when they form a grid. False leaves the lists unchanged.
bool GroupGrid(PointList& list, size_t first);

// The points from `first` to the end triangulated in the x-y plane after sort, strip and thin;
// replaced and given triangles when any triangle results. Points whose x or y is not finite
// are kept, after the others, but no triangle uses them. False leaves the lists unchanged.
bool GroupTriangulate(PointList& list, size_t first);

// Line segments: merges coincident endpoints into one point (points end up ascending by x, y,
// z), renumbers the elements, and gives each merged point the value row of the last point,
// in original order, that merged into it.
void MergeEndpoints(PointList& list);

// Rotation taking the unit vector d to +z (none when d is nearly +z, a half turn when nearly
// -z). Applied to p as out = R p.
struct PlaneRotation {
  double m[3][3];
  void Apply(const double p[3], double out[3]) const;
};
PlaneRotation RotationToZ(const double d[3]);

// Points moved to their centre and rotated so d points along +z, sorted, stripped and thinned
// there, and triangulated; the original points (in the new order) and the triangles replace
// the lists. Points whose plane position is not finite are kept last, outside every triangle.
// False (lists unchanged) for fewer than 2 points or no triangle.
bool PlaneTriangulate(PointList& list, const double d[3]);

}  // namespace tarvex
