// Grid sampling, vertex clustering and point striding for the moving-view stand-in.
#include "model/DataThinning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tarvex {

namespace {

// Everything but the arrays: types, ranges, bounds, texts and the grid shape.
void CopyShape(const CGraphDataSet& d, CGraphDataSet& out) {
  out.ValueWidth = d.ValueWidth;
  out.ValueMin = d.ValueMin;
  out.ValueMax = d.ValueMax;
  out.SubValueMin = d.SubValueMin;
  out.SubValueMax = d.SubValueMax;
  out.XMin = d.XMin;
  out.XMax = d.XMax;
  out.YMin = d.YMin;
  out.YMax = d.YMax;
  out.ZMin = d.ZMin;
  out.ZMax = d.ZMax;
  out.StructureType = d.StructureType;
  out.FormatType = d.FormatType;
  out.FilePath = d.FilePath;
  out.HeaderText1 = d.HeaderText1;
  out.HeaderText2 = d.HeaderText2;
  out.GridColumns = 0;
  out.GridRows = 0;
  out.ProjectionDirection = d.ProjectionDirection;
  out.TableColumns = d.TableColumns;
}

// Fills the point arrays of out from the source points picked (in increasing or any order).
// A value row or point number goes along when the source point has one.
void TakePoints(const CGraphDataSet& d, const std::vector<uint32_t>& picked, CGraphDataSet& out) {
  const size_t m = picked.size();
  out.PointCount = static_cast<int32_t>(m);
  out.Points.assign(m * 3, 0.0);
  for (size_t i = 0; i < m; ++i) {
    const double* p = d.Point(static_cast<int32_t>(picked[i]));
    std::copy(p, p + 3, &out.Points[i * 3]);
  }
  // Rows exist for a leading run of the source's points; the stand-in keeps them for the
  // leading run of its own points that map into it.
  const size_t width = d.ValueWidth > 0 ? static_cast<size_t>(d.ValueWidth) : 0;
  size_t rows = 0;
  while (width > 0 && rows < m && picked[rows] < static_cast<uint32_t>(std::max(d.ValueCount, 0))) ++rows;
  out.ValueCount = static_cast<int32_t>(rows);
  out.Values.assign(rows * width, 0.0);
  for (size_t i = 0; i < rows; ++i) {
    const double* v = &d.Values[static_cast<size_t>(picked[i]) * width];
    std::copy(v, v + width, &out.Values[i * width]);
  }
  size_t numbers = 0;
  while (numbers < m && picked[numbers] < static_cast<uint32_t>(std::max(d.PointNumberCount, 0)) &&
         picked[numbers] < d.PointNumbers.size())
    ++numbers;
  out.PointNumberCount = static_cast<int32_t>(numbers);
  out.PointNumbers.assign(numbers, 0);
  for (size_t i = 0; i < numbers; ++i) out.PointNumbers[i] = d.PointNumbers[picked[i]];
}

// The indices 0, s, 2s, ... of n, with n - 1 always last.
std::vector<uint32_t> StridedIndices(int64_t n, int64_t s) {
  std::vector<uint32_t> out;
  for (int64_t i = 0; i < n; i += s) out.push_back(static_cast<uint32_t>(i));
  if (n > 0 && out.back() != static_cast<uint32_t>(n - 1)) out.push_back(static_cast<uint32_t>(n - 1));
  return out;
}

// Whether the data set is one grid of GridColumns × GridRows points in rows with the
// readers' quadrilaterals (a, a + 1, a + columns, a + columns + 1), column by column.
bool IsWholeGrid(const CGraphDataSet& d) {
  const int64_t c = d.GridColumns, r = d.GridRows;
  if (d.StructureType != kStructureGrid || c < 2 || r < 2 || c * r != d.PointCount) return false;
  if (d.ElementCount != (c - 1) * (r - 1) || d.Elements.size() < static_cast<size_t>(d.ElementCount)) return false;
  const GraphElement& e = d.Elements[0];
  return e.Type == kElementQuad && e.Index[0] == 0 && e.Index[1] == 1 && e.Index[2] == static_cast<uint32_t>(c) &&
         e.Index[3] == static_cast<uint32_t>(c + 1);
}

void SampleGrid(const CGraphDataSet& d, const ThinningBudget& budget, CGraphDataSet& out) {
  const int64_t c = d.GridColumns, r = d.GridRows;
  const auto fits = [&](int64_t s) {
    const int64_t kc = (c - 2) / s + 2, kr = (r - 2) / s + 2;
    return 2 * (kc - 1) * (kr - 1) <= std::max<int64_t>(budget.Triangles, 2) &&
           kc * kr <= std::max<int64_t>(budget.Points, 4);
  };
  int64_t s = std::max<int64_t>(
      1, static_cast<int64_t>(std::sqrt(2.0 * (c - 1) * (r - 1) / std::max<int64_t>(budget.Triangles, 1))));
  while (s < std::max(c, r) && !fits(s)) ++s;
  const std::vector<uint32_t> cols = StridedIndices(c, s), rows = StridedIndices(r, s);
  std::vector<uint32_t> picked;
  picked.reserve(cols.size() * rows.size());
  for (uint32_t row : rows)
    for (uint32_t col : cols) picked.push_back(row * static_cast<uint32_t>(c) + col);
  TakePoints(d, picked, out);
  const uint32_t kc = static_cast<uint32_t>(cols.size()), kr = static_cast<uint32_t>(rows.size());
  out.GridColumns = static_cast<int32_t>(kc);
  out.GridRows = static_cast<int32_t>(kr);
  out.Elements.clear();
  out.Elements.reserve(static_cast<size_t>(kc - 1) * (kr - 1));
  // In the readers' order: column by column.
  for (uint32_t col = 0; col + 1 < kc; ++col)
    for (uint32_t row = 0; row + 1 < kr; ++row) {
      const uint32_t a = row * kc + col;
      out.Elements.push_back(GraphElement{kElementQuad, {a, a + 1, a + kc, a + kc + 1}});
    }
  out.ElementCount = static_cast<int32_t>(out.Elements.size());
}

// One clustering pass on cells×cells×cells cells over the bounds of the finite points.
// Returns false when the result is still over the budget.
bool ClusterOnce(const CGraphDataSet& d, int cells, const ThinningBudget& budget, CGraphDataSet& out) {
  const int32_t n = d.PointCount;
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (int32_t i = 0; i < n; ++i) {
    const double* p = d.Point(i);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  // The representative of each cell is the first point that falls into it; points that are
  // not finite map to none and their elements drop out (the full lists skip them too).
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  std::vector<uint32_t> mapTo(static_cast<size_t>(n), kNone);
  std::unordered_map<uint64_t, uint32_t> cellOf;
  cellOf.reserve(static_cast<size_t>(std::min<int64_t>(n, budget.Points * 2 + 16)));
  std::vector<uint32_t> picked;
  for (int32_t i = 0; i < n; ++i) {
    const double* p = d.Point(i);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    uint64_t key = 0;
    for (int k = 0; k < 3; ++k) {
      const double w = hi[k] - lo[k];
      int64_t c = w > 0 ? static_cast<int64_t>((p[k] - lo[k]) / w * cells) : 0;
      c = std::clamp<int64_t>(c, 0, cells - 1);
      key = key * static_cast<uint64_t>(cells) + static_cast<uint64_t>(c);
    }
    auto [it, added] = cellOf.try_emplace(key, static_cast<uint32_t>(picked.size()));
    if (added) {
      picked.push_back(static_cast<uint32_t>(i));
      if (static_cast<int64_t>(picked.size()) > budget.Points) return false;
    }
    mapTo[static_cast<size_t>(i)] = it->second;
  }

  std::vector<std::array<uint32_t, 3>> triangles;
  std::vector<std::array<uint32_t, 2>> lines;
  const auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    if (a == kNone || b == kNone || c == kNone || a == b || b == c || a == c) return;
    // The same turn starting at its smallest corner, so duplicates compare equal.
    if (b < a && b < c)
      triangles.push_back({b, c, a});
    else if (c < a && c < b)
      triangles.push_back({c, a, b});
    else
      triangles.push_back({a, b, c});
  };
  for (int32_t e = 0; e < d.ElementCount && static_cast<size_t>(e) < d.Elements.size(); ++e) {
    const GraphElement& el = d.Elements[static_cast<size_t>(e)];
    const int count = ElementPointCount(el.Type);
    if (count < 2) continue;
    uint32_t m[4];
    bool valid = true;
    for (int k = 0; k < count; ++k) {
      valid = valid && el.Index[k] < static_cast<uint32_t>(n);
      m[k] = valid ? mapTo[el.Index[k]] : kNone;
    }
    if (!valid) continue;
    if (el.Type == kElementLine) {
      if (m[0] != kNone && m[1] != kNone && m[0] != m[1]) lines.push_back({std::min(m[0], m[1]), std::max(m[0], m[1])});
    } else if (el.Type == kElementTriangle) {
      addTriangle(m[0], m[1], m[2]);
    } else {
      // Corners 0 1 3 2 run round the quadrilateral.
      addTriangle(m[0], m[1], m[3]);
      addTriangle(m[0], m[3], m[2]);
    }
  }
  std::sort(triangles.begin(), triangles.end());
  triangles.erase(std::unique(triangles.begin(), triangles.end()), triangles.end());
  if (static_cast<int64_t>(triangles.size()) > budget.Triangles) return false;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

  TakePoints(d, picked, out);
  out.Elements.clear();
  out.Elements.reserve(triangles.size() + lines.size());
  for (const auto& t : triangles) out.Elements.push_back(GraphElement{kElementTriangle, {t[0], t[1], t[2], 0}});
  for (const auto& l : lines) out.Elements.push_back(GraphElement{kElementLine, {l[0], l[1], 0, 0}});
  out.ElementCount = static_cast<int32_t>(out.Elements.size());
  return true;
}

// Clustering keeps one point per occupied cell: a cloud keeps an even cover whatever order its
// points come in (every k-th point of points in rows would leave stripes).
void ClusterMesh(const CGraphDataSet& d, const ThinningBudget& budget, CGraphDataSet& out) {
  // A surface through cells³ cells crosses about cells² of them and gives about two triangles
  // each; start there and coarsen until the result fits (a pass stops as soon as it is over).
  const double target = static_cast<double>(std::min(budget.Triangles / 2, budget.Points));
  int cells = std::clamp(static_cast<int>(std::sqrt(std::max(target, 1.0))), 2, 2048);
  while (!ClusterOnce(d, cells, budget, out) && cells > 2) cells = std::max(2, cells * 3 / 4);
}

}  // namespace

int64_t FaceTriangleCount(const CGraphDataSet& d) {
  int64_t t = 0;
  for (int32_t e = 0; e < d.ElementCount && static_cast<size_t>(e) < d.Elements.size(); ++e) {
    const uint32_t type = d.Elements[static_cast<size_t>(e)].Type;
    t += type == kElementTriangle ? 1 : type == kElementQuad ? 2 : 0;
  }
  return t;
}

bool OverBudget(const CGraphDataSet& d, const ThinningBudget& budget) {
  if (d.PointCount <= 0) return false;
  return d.PointCount > budget.Points || FaceTriangleCount(d) > budget.Triangles;
}

bool ThinDataSet(const CGraphDataSet& d, const ThinningBudget& budget, CGraphDataSet& out) {
  if (!OverBudget(d, budget) || d.Points.size() < static_cast<size_t>(d.PointCount) * 3) return false;
  out.FreeData();
  CopyShape(d, out);
  if (IsWholeGrid(d))
    SampleGrid(d, budget, out);
  else
    ClusterMesh(d, budget, out);
  return true;
}

}  // namespace tarvex
