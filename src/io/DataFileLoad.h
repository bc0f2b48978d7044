// The data set's load: the reader is chosen by the extension of FilePath (case-insensitive):
// .stl, .dxf, .ply, anything else the graph data file reader; with a column mapping, a .csv,
// .tsv or .txt table that is no graph data file is read through it (io/ColumnTable).
#pragma once

#include <string>

namespace tarvex {

class CGraphDataSet;

// Empties data and fills it from data.FilePath; false on failure (arrays released).
bool LoadDataFile(CGraphDataSet& data);

// Whether path may be an ordinary table to read through a column mapping: a .csv, .tsv or .txt
// file with bytes that do not start as a graph data file.
bool MayBeColumnTable(const std::string& path);

// Lower-case extension of path including the dot ("" when none).
std::string LowerExtension(const std::string& path);

}  // namespace tarvex
