// The data set's load: the reader is chosen by the extension of FilePath (case-insensitive)
// from one table (kDataReaders): .stl, .dxf, .ply, with a column mapping .csv, .tsv, .txt and
// .dat (a table read through io/ColumnTable), .csv and anything else the graph data file reader.
// The table is also what says which files open as data (batch files, the usage text, the
// dialogs). Every reader
// takes the file's bytes, fills the data set with its types and adds its messages for the user.
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

class CGraphDataSet;
class Messages;
class TextFileBuffer;

struct DataReader {
  const char* extension;  // lower case with its dot
  bool needsMapping;      // only with a column mapping (CGraphDataSet::TableColumns)
  // Reads the loaded file into the emptied data set (which keeps FilePath and TableColumns);
  // it may release the file's memory once its bytes are done with.
  bool (*read)(TextFileBuffer& file, CGraphDataSet& data, Messages& messages);
  // The message when the file cannot be loaded (nullptr: none; the reason says why).
  const char* loadFailure;
  // First bytes that rule the file out before it is loaded (nullptr: none).
  bool (*refusesHead)(std::string_view head);
};

// The reader for a file name and a data set's mapping.
const DataReader& DataReaderFor(const std::string& path, bool withMapping);

// Empties data and fills it from data.FilePath; false on failure (arrays released). The
// readers' messages for the user go to messages, in order, each with its reason; the caller
// shows them (ShowMessages).
bool LoadDataFile(CGraphDataSet& data, Messages& messages);

// Whether path may be an ordinary table to read through a column mapping: a .csv, .tsv, .txt or
// .dat file with bytes that do not start as a graph data file.
bool MayBeColumnTable(const std::string& path);

// Whether a file of this name opens as graph data (a reader's own extension, no mapping needed).
bool OpensAsGraphData(const std::string& path);
// Those extensions as a list for texts: ".stl, .dxf, .ply, .csv".
std::string GraphDataExtensionList();

}  // namespace tarvex
