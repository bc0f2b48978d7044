// CDxfReader: the 3DFACE entities of a DXF file, everything else skipped. Each complete face
// gives four corners; the corners are welded (WeldCorners) and each face becomes a triangle
// (fourth corner welded to the third) or a quadrilateral stored first, second, fourth, third
// corner. Failures are silent; the caller reports them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/WeldCorners.h"
#include "platform/BigBuffer.h"

namespace tarvex {

class CGraphDataSet;
class Messages;

// Reads a DXF file's bytes into data (ReadDxfBytes, then CopyTo). Failures add no message; the
// reason is noted for the caller's.
bool ReadDxf(std::string_view bytes, CGraphDataSet& data, Messages& messages);

class CDxfReader {
 public:
  // False when no complete face is found or a stored face has a non-finite coordinate.
  bool ReadDxfBytes(std::string_view bytes);
  // Points, elements, bounds, StructureType 5 and FormatType 200. False (data set emptied) when
  // memory runs out.
  bool CopyTo(CGraphDataSet& data);

  const WeldedPoints& Welded() const { return welded_; }
  size_t FaceCount() const { return faces_.size() / 4; }

 private:
  WeldedPoints welded_;
  BigVector<uint32_t> faces_;  // four point indices per face, in stored corner order
};

}  // namespace tarvex
