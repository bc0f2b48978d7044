// Fuzz target: DXF bytes through the reader of 3DFACE entities and polyface meshes and the copy
// into a data set; every element must be a triangle or quadrilateral of points that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/DxfReader.h"
#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvex::CGraphDataSet set;
  tarvex::Messages messages;
  if (!tarvex::ReadDxf(std::string_view(reinterpret_cast<const char*>(data), size), set, messages)) return 0;
  for (int32_t i = 0; i < set.ElementCount; ++i) {
    const tarvex::GraphElement& e = set.Elements[i];
    if (e.Type != tarvex::kElementTriangle && e.Type != tarvex::kElementQuad) abort();
    for (int k = 0; k < tarvex::ElementPointCount(e.Type); ++k)
      if (e.Index[k] >= static_cast<uint32_t>(set.PointCount)) abort();
  }
  return 0;
}
