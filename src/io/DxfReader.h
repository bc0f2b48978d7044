// CDxfReader: the faces of a DXF file: 3DFACE entities, polyface meshes and polygon meshes
// (POLYLINE flags 64 and 16), MESH entities, and the faces of blocks placed by INSERT (MINSERT
// arrays and nested blocks included); everything else is skipped. The corners are welded
// (WeldCorners) and each face becomes a triangle (fourth corner welded to the third) or a
// quadrilateral stored first, second, fourth, third corner; a MESH face of more corners is cut
// into triangles in its plane. Failures are silent; the caller reports them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // Faces that inserted blocks may place in all: more refuses the file with the reason (a small
  // file of nested arrays can ask for billions).
  static constexpr uint64_t kDefaultPlacedFaceLimit = uint64_t{1} << 24;
  uint64_t PlacedFaceLimit = kDefaultPlacedFaceLimit;

  // False when no face is found, a face or insert that is drawn has a non-finite number, or
  // the inserts would place more than PlacedFaceLimit faces.
  bool ReadDxfBytes(std::string_view bytes);
  // Points, elements, bounds, the notes, StructureType 5 and FormatType 200. False (data set
  // emptied) when memory runs out.
  bool CopyTo(CGraphDataSet& data);

  const WeldedPoints& Welded() const { return welded_; }
  size_t FaceCount() const { return faces_.size() / 4; }
  // What was read but not drawn, one line each (faces dropped, inserts of unknown blocks...).
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  WeldedPoints welded_;
  BigVector<uint32_t> faces_;  // four point indices per face, in stored corner order
  std::vector<std::string> notes_;
};

}  // namespace tarvex
