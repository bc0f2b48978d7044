// CGraphDataSet: value rows, primary/secondary values, ranges and bounds.
#include "data/GraphDataSet.h"

#include <cmath>

#include "data/GraphLayout.h"
#include "data/PointPrep.h"

namespace tarvex {

// Clears every array and every count together, so no loop over PointCount, ElementCount or
// ValueCount reaches a released array.
void CGraphDataSet::FreeData() {
  // Fresh vectors, not "= {}": that would assign an empty list and keep the memory.
  Points = BigVector<double>();
  PointNumbers = BigVector<int32_t>();
  Elements = BigVector<GraphElement>();
  Values = BigVector<double>();
  PointCount = PointNumberCount = ElementCount = ValueCount = ValueWidth = 0;
}

// Only as many indices as ElementPointCount(type) gives are copied; the rest of Index keeps its
// old contents, and i must already lie inside Elements.
void CGraphDataSet::SetElement(int32_t i, uint32_t type, const uint32_t* indices) {
  GraphElement& e = Elements[static_cast<size_t>(i)];
  e.Type = type;
  int n = ElementPointCount(type);
  for (int k = 0; k < n; ++k) e.Index[k] = indices[k];
}

// Returns how many indices were written, and callers read only that many, as InfoJson does.
int CGraphDataSet::GetElement(int32_t i, uint32_t& type, uint32_t indices[4]) const {
  const GraphElement& e = Elements[static_cast<size_t>(i)];
  type = e.Type;
  int n = ElementPointCount(type);
  for (int k = 0; k < n; ++k) indices[k] = e.Index[k];
  return n;
}

// Row i starts at i * ValueWidth, so out must hold ValueWidth doubles.
void CGraphDataSet::GetValues(int32_t i, double* out) const {
  const double* row = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  for (int k = 0; k < ValueWidth; ++k) out[k] = row[k];
}

// Primary value by format: a lone value as it is; a vector's length, so (3, 4, 0) gives 5; the
// fourth column of vectors with a value; the second of two values; otherwise 0.
double CGraphDataSet::GetPrimaryValue(int32_t i) const {
  if (ValueCount <= 0 || ValueWidth <= 0) return 0.0;
  const double* v = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  if (ValueWidth == 1) return v[0];
  if (FormatType == kFormatVectors && ValueWidth >= 3) return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (FormatType == kFormatVectorsValue && ValueWidth >= 4) return v[3];
  if (FormatType == kFormatPointsTwoValues) return v[1];
  return 0.0;
}

// Vectors give their length here; two-value points give their first value.
double CGraphDataSet::GetSecondaryValue(int32_t i) const {
  if (ValueCount <= 0 || ValueWidth <= 1) return 0.0;
  const double* v = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  if ((FormatType == kFormatVectors || FormatType == kFormatVectorsValue) && ValueWidth >= 3)
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (FormatType == kFormatPointsTwoValues) return v[0];
  return 0.0;
}

namespace {

// Widens [lo, hi] by v; `seen` tells whether anything set them yet. Non-finite values are
// missing data and never enter a range.
void Fold(double v, bool& seen, double& lo, double& hi) {
  if (!std::isfinite(v)) return;
  // The first finite value sets both ends, so the else branches only widen.
  if (!seen) {
    lo = hi = v;
    seen = true;
  } else if (v < lo) {
    lo = v;
  } else if (v > hi) {
    hi = v;
  }
}

}  // namespace

void CGraphDataSet::ComputeValueRanges() {
  // The ranges stay 0 when no row has a finite value.
  ValueMin = ValueMax = SubValueMin = SubValueMax = 0;
  bool seen = false, subSeen = false;
  for (int32_t i = 0; i < ValueCount; ++i) {
    double p = GetPrimaryValue(i);
    Fold(p, seen, ValueMin, ValueMax);
    if (ValueWidth == 1) continue;
    // For vectors the secondary value equals the primary length, so it is reused instead of
    // computed again.
    double s = FormatType == kFormatVectors ? p : GetSecondaryValue(i);
    Fold(s, subSeen, SubValueMin, SubValueMax);
  }
}

void CGraphDataSet::ComputeBounds() {
  // A negative PointCount is read as no points.
  const PointBounds b = ComputePointBounds(Points.data(), PointCount > 0 ? static_cast<size_t>(PointCount) : 0);
  XMin = b.xMin, XMax = b.xMax;
  YMin = b.yMin, YMax = b.yMax;
  ZMin = b.zMin, ZMax = b.zMax;
}

}  // namespace tarvex
