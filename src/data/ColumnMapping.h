// Which columns of an ordinary table (one with a row of column names) become x, y, z and the
// values. The data set keeps it so a reload reads the table the same way.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

// Column references: a header name or a 1-based column number (as text).
struct ColumnMapping {
  std::string x, y, z;
  std::vector<std::string> v;  // value columns, in order
  bool Empty() const { return x.empty() && y.empty() && z.empty() && v.empty(); }
  bool operator==(const ColumnMapping&) const = default;
};

}  // namespace tarvex
