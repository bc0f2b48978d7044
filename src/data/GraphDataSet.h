// CGraphDataSet: the loaded graph data (points, elements, value rows) and how it was laid out
// in its source. Readers build their results in working lists and copy them in one step;
// drawers and writers only read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ColumnMapping.h"
#include "platform/BigBuffer.h"

namespace tarvex {

// Element types of an element record.
enum ElementType : uint32_t { kElementPoint = 0, kElementLine = 1, kElementTriangle = 2, kElementQuad = 3 };

// StructureType values.
enum StructureKind : int32_t {
  kStructureGrid = 1,
  kStructureScatter = 2,
  kStructureVectorPoints = 3,
  kStructureColorPoints = 4,
  kStructureMesh = 5,
};

// Coordinates and ranges closer than this count as equal (the smallest normal double).
inline constexpr double kEqualityThreshold = 2.2250738585072014e-308;

// Type word followed by four point indices; slots beyond the type's point count are unused.
struct GraphElement {
  uint32_t Type = 0;
  uint32_t Index[4] = {0, 0, 0, 0};
};

// Number of point indices an element type uses (0 for an unknown type).
inline int ElementPointCount(uint32_t type) { return type <= kElementQuad ? static_cast<int>(type) + 1 : 0; }

class CGraphDataSet {
 public:
  int32_t PointCount = 0;
  BigVector<double> Points;  // PointCount × 3
  BigVector<int32_t> PointNumbers;
  int32_t PointNumberCount = 0;
  int32_t ElementCount = 0;
  BigVector<GraphElement> Elements;
  int32_t ValueCount = 0;
  int32_t ValueWidth = 0;
  BigVector<double> Values;  // ValueCount × ValueWidth
  double ValueMin = 0, ValueMax = 0;
  double SubValueMin = 0, SubValueMax = 0;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
  int32_t StructureType = kStructureGrid;
  int32_t FormatType = 1;
  std::string FilePath;     // UTF-8
  std::string HeaderText1;  // UTF-8
  std::string HeaderText2;  // UTF-8
  int32_t GridColumns = 0;
  int32_t GridRows = 0;
  std::array<double, 3> ProjectionDirection = {0, 0, 1};
  // How an ordinary table (.csv, .tsv, .txt that is no graph data file) maps to points; empty:
  // such files are read as graph data files. Set by the command line's --columns.
  ColumnMapping TableColumns;
  // What the last load read but could not show as it is, one line each (points left out, rows
  // merged, faces dropped); the load itself worked. Emptied by every load.
  std::vector<std::string> LoadNotes;

  // Releases points, elements, values and point numbers; texts, path, types, ranges and bounds
  // stay as they are.
  void FreeData();
  void SetFilePath(const std::string& path) { FilePath = path; }

  void SetElement(int32_t i, uint32_t type, const uint32_t* indices);
  // Returns the point count of the type (0 for an unknown type, indices untouched).
  int GetElement(int32_t i, uint32_t& type, uint32_t indices[4]) const;
  // Copies value row i (ValueWidth doubles) into out.
  void GetValues(int32_t i, double* out) const;
  double GetPrimaryValue(int32_t i) const;
  double GetSecondaryValue(int32_t i) const;
  void ComputeValueRanges();
  void ComputeBounds();

  const double* Point(int32_t i) const { return &Points[static_cast<size_t>(i) * 3]; }
};

}  // namespace tarvex
