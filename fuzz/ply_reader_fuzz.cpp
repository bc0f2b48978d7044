// Fuzz target: PLY bytes through the parser and the extraction into a data set (faces of any size
// cut into triangles, clouds with or without "element face 0", vertices that are not finite left
// out); a successful read has only finite points, elements that refer to existing points and
// one colour row per point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/PlyReader.h"
#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvex::CGraphDataSet set;
  tarvex::Messages messages;
  if (!tarvex::ReadPly(std::string_view(reinterpret_cast<const char*>(data), size), set, messages)) return 0;
  const bool coloured = set.StructureType == tarvex::kStructureColorPoints;
  for (int32_t i = 0; i < set.ElementCount; ++i) {
    const tarvex::GraphElement& e = set.Elements[i];
    for (int k = 0; k < tarvex::ElementPointCount(e.Type); ++k)
      if (e.Index[k] >= static_cast<uint32_t>(set.PointCount)) abort();
  }
  if (coloured && set.ValueCount != set.PointCount) abort();
  if (set.Points.size() != 3 * static_cast<size_t>(set.PointCount)) abort();
  if (set.Elements.size() != static_cast<size_t>(set.ElementCount)) abort();
  for (double v : set.Points)
    if (!std::isfinite(v)) abort();
  return 0;
}
