// CGraphDataSet: value rows, primary/secondary values, ranges and bounds.
#include "data/GraphDataSet.h"

#include <cmath>


namespace tarvex {

void CGraphDataSet::FreeData() {
  // Fresh vectors, not "= {}": that would assign an empty list and keep the memory.
  Points = BigVector<double>();
  PointNumbers = BigVector<int32_t>();
  Elements = BigVector<GraphElement>();
  Values = BigVector<double>();
  PointCount = PointNumberCount = ElementCount = ValueCount = ValueWidth = 0;
}

void CGraphDataSet::SetElement(int32_t i, uint32_t type, const uint32_t* indices) {
  GraphElement& e = Elements[static_cast<size_t>(i)];
  e.Type = type;
  int n = ElementPointCount(type);
  for (int k = 0; k < n; ++k) e.Index[k] = indices[k];
}

int CGraphDataSet::GetElement(int32_t i, uint32_t& type, uint32_t indices[4]) const {
  const GraphElement& e = Elements[static_cast<size_t>(i)];
  type = e.Type;
  int n = ElementPointCount(type);
  for (int k = 0; k < n; ++k) indices[k] = e.Index[k];
  return n;
}

void CGraphDataSet::GetValues(int32_t i, double* out) const {
  const double* row = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  for (int k = 0; k < ValueWidth; ++k) out[k] = row[k];
}

double CGraphDataSet::GetPrimaryValue(int32_t i) const {
  if (ValueCount <= 0 || ValueWidth <= 0) return 0.0;
  const double* v = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  if (ValueWidth == 1) return v[0];
  if (FormatType == 5 && ValueWidth >= 3) return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (FormatType == 6 && ValueWidth >= 4) return v[3];
  if (FormatType == 23) return v[1];
  return 0.0;
}

double CGraphDataSet::GetSecondaryValue(int32_t i) const {
  if (ValueCount <= 0 || ValueWidth <= 1) return 0.0;
  const double* v = &Values[static_cast<size_t>(i) * static_cast<size_t>(ValueWidth)];
  if ((FormatType == 5 || FormatType == 6) && ValueWidth >= 3)
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (FormatType == 23) return v[0];
  return 0.0;
}

void CGraphDataSet::ComputeValueRanges() {
  ValueMin = ValueMax = SubValueMin = SubValueMax = 0;
  for (int32_t i = 0; i < ValueCount; ++i) {
    double p = GetPrimaryValue(i);
    if (i == 0 || p < ValueMin) ValueMin = p;
    if (i == 0 || p > ValueMax) ValueMax = p;
    if (ValueWidth == 1) continue;
    double s = FormatType == 5 ? p : GetSecondaryValue(i);
    if (i == 0 || s < SubValueMin) SubValueMin = s;
    if (i == 0 || s > SubValueMax) SubValueMax = s;
  }
}

void CGraphDataSet::ComputeBounds() {
  XMin = XMax = YMin = YMax = ZMin = ZMax = 0;
  for (int32_t i = 0; i < PointCount; ++i) {
    const double* p = Point(i);
    if (i == 0) {
      XMin = XMax = p[0];
      YMin = YMax = p[1];
      ZMin = ZMax = p[2];
      continue;
    }
    if (p[0] < XMin) XMin = p[0];
    if (p[0] > XMax) XMax = p[0];
    if (p[1] < YMin) YMin = p[1];
    if (p[1] > YMax) YMax = p[1];
    if (p[2] < ZMin) ZMin = p[2];
    if (p[2] > ZMax) ZMax = p[2];
  }
}

}  // namespace tarvex
