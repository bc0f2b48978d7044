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
class Messages;
class TextFileBuffer;
struct StlCorners;

// Reads an STL file's bytes into data (ReadStlBytes, then CopyTo). Failures add no message;
// the reason is noted for the caller's.
bool ReadStl(std::string_view bytes, CGraphDataSet& data, Messages& messages);
// The same for a loaded file, released once its corners are read (welding needs the most memory).
bool ReadStl(TextFileBuffer& file, CGraphDataSet& data, Messages& messages);

class CStlReader {
 public:
  // Welds corners read by ReadStlCorners; false when memory runs out.
  bool Weld(const StlCorners& corners);
  // ASCII when the first 255 bytes hold 3 or more CR/LF bytes and a vertex line is found,
  // otherwise binary. True when at least one facet was read.
  bool ReadStlBytes(std::string_view bytes);
  // Points, one triangle per facet, bounds, StructureType 5, FormatType 200. False (data set
  // emptied) when there are no facets or memory runs out.
  bool CopyTo(CGraphDataSet& data);

  const WeldedPoints& Welded() const { return welded_; }
  size_t FacetCount() const { return welded_.CornerPoint.size() / 3; }

 private:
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
