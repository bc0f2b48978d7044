// Tables copied as text (from a spreadsheet or an editor): cut into rows and cells and written
// to a temporary graph data file with a comma after every cell, which the graph data reader then
// reads as it reads any file (tab-separated cells become fields, spaces inside a cell separate
// fields too, and the layout is found by the reader's own rules).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

using CellTable = std::vector<std::vector<std::string>>;

// Rows end at CR, LF or CR LF; cells end at tabs. A last line without a line end is kept; a
// last row left empty by the final line end is not. False for a text of 2 bytes or fewer.
bool ReadClipboardCells(std::string_view text, CellTable& rows);

// The graph data text of a cell table: every cell followed by ",", every row by "\n".
std::string CellTableText(const CellTable& rows);

// Writes the table of text to a new file in the temporary folder ($TMPDIR, else /tmp) with a
// name ending in ".csv", readable only by its owner, and names it in path. False when the text
// holds no table or the file cannot be written completely (nothing is left behind then).
bool ClipboardToTempFile(std::string_view text, std::string& path);

}  // namespace tarvex
