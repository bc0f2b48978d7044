// Finding the data point under a click: which drawings show points at all, the projected box of
// the data, and the scan for the point nearest to the viewer within the tolerance. Positions are
// view units (ScreenToView); the model matrix is the camera's S·R. No OpenGL here.
#pragma once

#include <cstdint>
#include <span>

#include "model/Matrix4.h"
#include "model/ViewTransform.h"

namespace tarvex {

class CAxisScale;
class CGraphDataSet;
class CGraphModel;

// Half width of the square around a click in which a point counts (5 pixels).
inline constexpr double kPickTolerance = 0.025;

struct PickResult {
  int32_t index = -1;  // 0-based into Points; -1 when nothing was found
  double depth = 0;    // the point's depth after the model matrix (larger is nearer)
  bool Found() const { return index >= 0; }
};

// Whether the current settings draw the data so that its points can be seen (surfaces,
// wireframes, vectors, points or lines; not a plain line-segment set without wireframe).
bool IsPickable(const CGraphModel& g);

// The part of the data's bounding box inside the scale box, mapped to world coordinates and by
// the model matrix: the extent of its corners. False when the two boxes do not meet.
bool ProjectedDataBox(const Mat4& model, std::span<const CAxisScale, 3> axes, const CGraphDataSet& data,
                      ViewBounds& box);

// The point under (cx, cy): every point inside the scale box whose projection lies within the
// tolerance in x and in y, the nearest to the viewer winning, the earlier one on equal depth.
// Clicks beyond the projected data box (widened by the tolerance) find nothing at once. With a
// section plane (a, b, c, d in world coordinates), points on the side it hides are skipped.
PickResult FindPoint(const Mat4& model, std::span<const CAxisScale, 3> axes, const CGraphDataSet& data, double cx,
                     double cy, double tolerance = kPickTolerance, const double* sectionPlane = nullptr);

// The points a pick can find in the graph's current state: the section's plane while it is
// shown, nothing else (null when no plane applies). plane receives the coefficients.
const double* ActiveSectionPlane(const CGraphModel& g, double plane[4]);

}  // namespace tarvex
