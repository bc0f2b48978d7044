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
  // What cuts a line into cells: 0 found from the first line (tab, comma, semicolon, else
  // blanks), or '\t', ',', ';', ' ' (runs of blanks).
  char separator = 0;
  // Whether the first line names the columns: -1 found (unless every cell is a number), 0, 1.
  int header = -1;
  // The points triangulated into a surface in the x-y plane (at most one value column) instead
  // of a point list (a grid when the x and y values form one, else scattered points).
  bool surface = false;
  // The lines are a matrix of z values, drawn as a grid (no x, y, z or v columns).
  bool matrix = false;
  // The decimal mark: -1 found (a comma when the cells are cut at semicolons and the numbers
  // use commas), 0 a point, 1 a comma.
  int decimalComma = -1;
  // Lines starting with this character are comments wherever they are; 0: lines starting with
  // '#' above the table's first line are.
  char comment = 0;
  bool Empty() const { return x.empty() && y.empty() && z.empty() && v.empty() && !matrix; }
  bool operator==(const ColumnMapping&) const = default;
};

}  // namespace tarvex
