// Fuzz target: DXF bytes through the reader (3DFACE, polyface and polygon meshes, MESH, blocks
// placed by inserts) and the copy into a data set; every element must be a triangle or
// quadrilateral of points that exist. Inserts may place few faces here, so that an array of
// arrays tests the counting rather than the memory of the machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/DxfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvex::CGraphDataSet set;
  tarvex::CDxfReader reader;
  reader.PlacedFaceLimit = 200000;
  if (!reader.ReadDxfBytes(std::string_view(reinterpret_cast<const char*>(data), size)) || !reader.CopyTo(set))
    return 0;
  for (int32_t i = 0; i < set.ElementCount; ++i) {
    const tarvex::GraphElement& e = set.Elements[i];
    if (e.Type != tarvex::kElementTriangle && e.Type != tarvex::kElementQuad) abort();
    for (int k = 0; k < tarvex::ElementPointCount(e.Type); ++k)
      if (e.Index[k] >= static_cast<uint32_t>(set.PointCount)) abort();
  }
  return 0;
}
