// CStlReader: STL files, ASCII and binary. The facet corners are welded into shared points
// (WeldCorners) and each facet becomes a triangle, degenerate ones included. Failures are
// silent; the caller reports them. Non-finite coordinates fail the read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/WeldCorners.h"
#include "platform/BigBuffer.h"

namespace tarvex {

class CGraphDataSet;
struct StlCorners;

class CStlReader {
 public:
  // Reads the file whole, then as ReadStlBytes.
  bool ReadStl(const std::string& path);
  // ASCII when the first 255 bytes hold 3 or more CR/LF bytes and a vertex line is found,
  // otherwise binary. True when at least one facet was read.
  bool ReadStlBytes(std::string_view bytes);
  // Points, one triangle per facet, bounds, StructureType 5, FormatType 200. False (data set
  // emptied) when there are no facets or memory runs out.
  bool CopyTo(CGraphDataSet& data);

  const WeldedPoints& Welded() const { return welded_; }
  size_t FacetCount() const { return welded_.CornerPoint.size() / 3; }

 private:
  bool Weld(const StlCorners& corners);
  WeldedPoints welded_;
};

// Corners of an STL file in file order (x, y, z each), before welding; only whole facets. An
// ASCII file fills ascii, a binary one binary (kept as the file's floats); the other stays
// empty. False for a file that gives no facet or holds a non-finite coordinate.
struct StlCorners {
  BigVector<double> ascii;
  BigVector<float> binary;
  size_t Count() const { return (ascii.size() + binary.size()) / 3; }
};
bool ReadStlCorners(std::string_view bytes, StlCorners& corners);

}  // namespace tarvex
