// The layouts of a graph data file by their FormatType code, and what each one reads: one table
// that the reader, the writer and the drawers name their codes from.
#pragma once

#include <cstdint>

#include "data/GraphDataSet.h"

namespace tarvex {

// FormatType codes.
enum FormatTypeCode : int32_t {
  kFormatMatrix = 1,              // x along the first row, y down the first column (or a bare z matrix)
  kFormatPoints = 2,              // x, y, z
  kFormatPointsValue = 3,         // x, y, z, v
  kFormatStepMatrix = 4,          // z matrix with x and y start and step
  kFormatVectors = 5,             // x, y, z, vx, vy, vz
  kFormatVectorsValue = 6,        // x, y, z, vx, vy, vz, w
  kFormatPointsTwoValues = 23,    // x, y, z, a, b
  kFormatSegments = 32,           // x1, y1, z1, x2, y2, z2
  kFormatSegmentsValues = 33,     // segments with a value at each end
  kFormatColorPoints = 52,        // x, y, z, r, g, b, a
  kFormatScattered = 102,         // x, y, z triangulated in the x-y plane
  kFormatScatteredValue = 103,    // x, y, z, v triangulated in the x-y plane
  kFormatPlanePoints = 112,       // x, y, z triangulated across a given direction
  kFormatPlanePointsValue = 113,  // as 112 with a value per point
  kFormatSections = 200,          // <point>, <element>, <data> sections
  kFormatNumberedSections = 201,  // sections with numbered points
};

// How a layout's lines are read.
enum class LayoutReading : uint8_t { Matrix, StepMatrix, PointList, Segments, PlanePoints, Sections, NumberedSections };

// What the '<' lines of a point list do.
enum class LayoutGroups : uint8_t { None, Grid, Triangulate };

struct GraphLayout {
  int32_t formatType;
  LayoutReading reading;
  uint8_t fields;      // fields a data line needs at least
  uint8_t valueWidth;  // values read per point
  bool clamp;          // values are colours, clamped to 0..1
  LayoutGroups groups;
  // StructureType of a point list without groups: grid (or scatter when no grid is found),
  // mesh (triangulated, or scatter), vector points or colour points.
  int32_t structure;
};

inline constexpr GraphLayout kGraphLayouts[] = {
    {kFormatMatrix, LayoutReading::Matrix, 2, 0, false, LayoutGroups::None, kStructureGrid},
    {kFormatPoints, LayoutReading::PointList, 3, 0, false, LayoutGroups::Grid, kStructureGrid},
    {kFormatPointsValue, LayoutReading::PointList, 4, 1, false, LayoutGroups::Grid, kStructureGrid},
    {kFormatStepMatrix, LayoutReading::StepMatrix, 2, 0, false, LayoutGroups::None, kStructureGrid},
    {kFormatVectors, LayoutReading::PointList, 6, 3, false, LayoutGroups::None, kStructureVectorPoints},
    {kFormatVectorsValue, LayoutReading::PointList, 7, 4, false, LayoutGroups::None, kStructureVectorPoints},
    {kFormatPointsTwoValues, LayoutReading::PointList, 5, 2, false, LayoutGroups::None, kStructureGrid},
    {kFormatSegments, LayoutReading::Segments, 6, 0, false, LayoutGroups::None, kStructureMesh},
    {kFormatSegmentsValues, LayoutReading::Segments, 8, 1, false, LayoutGroups::None, kStructureMesh},
    {kFormatColorPoints, LayoutReading::PointList, 7, 4, true, LayoutGroups::None, kStructureColorPoints},
    {kFormatScattered, LayoutReading::PointList, 3, 0, false, LayoutGroups::Triangulate, kStructureMesh},
    {kFormatScatteredValue, LayoutReading::PointList, 4, 1, false, LayoutGroups::Triangulate, kStructureMesh},
    {kFormatPlanePoints, LayoutReading::PlanePoints, 3, 0, false, LayoutGroups::None, kStructureMesh},
    {kFormatPlanePointsValue, LayoutReading::PlanePoints, 4, 1, false, LayoutGroups::None, kStructureMesh},
    {kFormatSections, LayoutReading::Sections, 3, 1, false, LayoutGroups::None, kStructureMesh},
    {kFormatNumberedSections, LayoutReading::NumberedSections, 3, 1, false, LayoutGroups::None, kStructureMesh},
};

// The layout of a FormatType code; nullptr for a code that is no layout.
constexpr const GraphLayout* FindGraphLayout(int32_t formatType) {
  for (const GraphLayout& l : kGraphLayouts)
    if (l.formatType == formatType) return &l;
  return nullptr;
}

}  // namespace tarvex
