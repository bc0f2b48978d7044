// Fuzz target: STL bytes through reading, welding and the copy into a data set; every element
// must refer to a point that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/StlReader.h"
#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvex::CGraphDataSet set;
  tarvex::Messages messages;
  if (!tarvex::ReadStl(std::string_view(reinterpret_cast<const char*>(data), size), set, messages)) return 0;
  for (int32_t i = 0; i < set.ElementCount; ++i)
    for (int k = 0; k < 3; ++k)
      if (set.Elements[i].Index[k] >= static_cast<uint32_t>(set.PointCount)) abort();
  return 0;
}
