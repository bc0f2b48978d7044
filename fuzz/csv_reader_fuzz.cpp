// Fuzz target of the graph data file reader: parses bytes in memory, hands the result to a data
// set and checks what every consumer relies on (indices inside the point list, one value row
// per point or none).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/CsvReader.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarvex::Messages messages;
  tarvex::CCSVReader reader;
  if (!reader.ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size), messages)) return 0;
  tarvex::CGraphDataSet set;
  if (!reader.CopyTo(set)) return 0;
  set.ComputeValueRanges();
  if (set.ValueCount != 0 && set.ValueCount != set.PointCount) std::abort();
  if (set.PointNumberCount != 0 && set.PointNumberCount != set.PointCount) std::abort();
  for (int32_t i = 0; i < set.ElementCount; ++i) {
    uint32_t type = 0, idx[4];
    const int n = set.GetElement(i, type, idx);
    if (n == 0) std::abort();
    for (int k = 0; k < n; ++k)
      if (idx[k] >= static_cast<uint32_t>(set.PointCount)) std::abort();
  }
  return 0;
}
