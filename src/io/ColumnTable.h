// Ordinary tables (CSV, TSV, whitespace-separated text) with a row of column names, read as
// scattered points through a column mapping such as "x=lon,y=lat,z=depth,v=mag". The table is
// turned into the graph data file of the matching point-list layout (x, y, z and 0..4 value
// columns: FormatType 2, 3, 23, 5, 6), or with layout=matrix into a value matrix (FormatType 1),
// and read by the graph data reader, so it gives exactly the data set that a hand-converted file
// gives. Empty, NA and NaN cells are missing values (NaN). Semicolons with decimal commas, '#'
// lines above the table and CP932 names (the program's encoding rule) are found by themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/ColumnMapping.h"

namespace tarvex {

// Parses "x=A,y=B,z=C[,v=D...]": x, y and z once each (all three needed), v up to four times;
// optionally sep=tab|comma|semicolon|space, header=yes|no, layout=points|surface|matrix,
// decimal=point|comma and comment=C (one character) once each. layout=matrix takes no x, y, z
// or v. False with a one-line reason for anything else.
bool ParseColumnMapping(std::string_view spec, ColumnMapping& out, std::string& error);

// The FormatType a mapping reads as (by its number of value columns and its layout), 0 for more
// than four value columns or a surface with more than one.
int ColumnLayout(const ColumnMapping& mapping);

// The first rows of a table as the reading would cut them, for a preview and a choice of
// columns. separator, header, decimalComma and comment as in ColumnMapping (0, -1, -1, 0:
// found). Names and cells are UTF-8 (a CP932 file's decoded). Rows are records: a quoted cell may
// hold line ends. wholeBytes false: bytes are the start of a longer file, and a last row cut off
// without its line end is left out.
struct TablePreview {
  char separator = ',';                        // the separator used ('\t', ',', ';', ' ')
  bool header = false;                         // the first line names the columns
  bool decimalComma = false;                   // numbers are read with a decimal comma
  size_t columns = 0;                          // the widest of the header and the previewed rows
  std::vector<std::string> names;              // column names (empty cells for a table without them)
  std::vector<std::vector<std::string>> rows;  // up to maxRows data rows
};
TablePreview PreviewTable(std::string_view bytes, char separator, int header, size_t maxRows, bool wholeBytes = true,
                          int decimalComma = -1, char comment = 0);

// Whether a cell reads as a number or as a missing value (empty, NA, NaN, N/A).
bool IsNumberOrMissing(std::string_view cell, bool decimalComma = false);

// A first choice of columns for a preview, by 1-based numbers: x, y and z from names such as
// lon/lat/depth or x/y/z, else the first columns holding numbers; one value column, the first
// other numeric column that is not a record number. Columns the table lacks stay empty.
ColumnMapping GuessColumns(const TablePreview& preview);

// Whether the bytes look like a graph data file: the first line (after a byte order mark) is
// "FormatType" followed by a separator. Such files are read as they are, whatever the mapping.
bool LooksLikeGraphDataFile(std::string_view bytes);

// The table as graph data file text (head lines from title and the mapped column names; a
// matrix as the value matrix layout). False with a one-line reason (a name not in the header, a
// column number beyond the widest row, a cell that is not a number) noted for the message that
// follows. Names are compared, and quoted in reasons, as UTF-8 (a CP932 file's decoded).
bool TableToGraphData(std::string_view bytes, const ColumnMapping& mapping, const std::string& title,
                      std::string& graphData);

}  // namespace tarvex
