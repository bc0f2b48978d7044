// Ordinary tables (CSV, TSV, whitespace-separated text) with a row of column names, read as
// scattered points through a column mapping such as "x=lon,y=lat,z=depth,v=mag". The table is
// turned into the graph data file of the matching point-list layout (x, y, z and 0..4 value
// columns: FormatType 2, 3, 23, 5, 6) and read by the graph data reader, so it gives exactly the
// data set that a hand-converted file gives. Empty, NA and NaN cells are missing values (NaN).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/ColumnMapping.h"

namespace tarvex {

// Parses "x=A,y=B,z=C[,v=D...]": x, y and z once each (all three needed), v up to four times.
// False with a one-line reason for anything else.
bool ParseColumnMapping(std::string_view spec, ColumnMapping& out, std::string& error);

// The FormatType a mapping reads as (by its number of value columns), 0 for more than four.
int ColumnLayout(const ColumnMapping& mapping);

// Whether the bytes look like a graph data file: the first line (after a byte order mark) is
// "FormatType" followed by a separator. Such files are read as they are, whatever the mapping.
bool LooksLikeGraphDataFile(std::string_view bytes);

// The table as graph data file text (head lines from title and the mapped column names). False
// with a one-line reason (a name not in the header, a column number beyond the widest row, a
// cell that is not a number) noted for the message that follows.
bool TableToGraphData(std::string_view bytes, const ColumnMapping& mapping, const std::string& title,
                      std::string& graphData);

}  // namespace tarvex
