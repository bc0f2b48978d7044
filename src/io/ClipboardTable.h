// Tables copied as text (from a spreadsheet or an editor): cut into rows and cells and written
// to a temporary graph data file with a comma after every cell, which the graph data reader then
// reads as it reads any file (spaces inside a cell separate fields, and the layout is found by
// the reader's own rules). A tab-separated paste (a spreadsheet's copy) keeps each cell whole: a
// comma inside a cell is part of its number, a thousands separator ("1,000") or a decimal comma
// ("2,5"), as the cells of the whole paste show. Everything streams: no cell list is built, so a
// paste of hundreds of megabytes costs its text and a small buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

namespace tarvex {

using CellTable = std::vector<std::vector<std::string>>;

// Rows end at CR, LF or CR LF; cells end at tabs. A last line without a line end is kept; a
// last row left empty by the final line end is not. False for a text of 2 bytes or fewer.
bool ReadClipboardCells(std::string_view text, CellTable& rows);

// How the commas inside the cells of a tab-separated paste read.
enum class CellCommas {
  kNone,      // no cell holds a number with a comma
  kGrouping,  // every such cell groups its digits by three ("1,000", "12,345.5"): commas dropped
  kDecimal,   // every such cell has one comma for its decimal point ("2,5", "-0,25e3")
  kMixed,     // both kinds: the commas are left where they are
};

// What a pasted text is, from one look at all of it.
struct PasteShape {
  bool cells = false;  // the text holds tabs: its cells are kept whole
  CellCommas commas = CellCommas::kNone;
  // The first row names columns (one of its cells is no number nor a missing value) and the text
  // is no graph data file: read as a table through a column mapping when the reading as graph
  // data fails.
  bool header = false;
};
PasteShape InspectPaste(std::string_view text);

// The graph data text of a paste, handed to sink in pieces of about a megabyte: every cell
// followed by ",", every row by "\n" (rows and cells as ReadClipboardCells cuts them); in a
// tab-separated paste a cell that is a number with commas becomes that number, by shape.commas.
// False when sink refuses a piece. A load's cancel request is looked at between pieces.
bool WritePasteGraphData(std::string_view text, const PasteShape& shape, const ByteSink& sink);
// The same text whole (for tests and the fuzz target).
std::string PasteGraphDataText(std::string_view text);

// Writes the table of text to a new file in the temporary folder ($TMPDIR, else /tmp) with a
// name ending in ".csv", readable only by its owner, and names it in path. raw: the text as it
// is, in a file ending in ".tsv", for the reading through a column mapping. False with the
// reason noted when the text holds no table (2 bytes or fewer) or the file cannot be written
// completely (nothing is left behind then).
bool PasteToTempFile(std::string_view text, bool raw, std::string& path);
inline bool ClipboardToTempFile(std::string_view text, std::string& path) { return PasteToTempFile(text, false, path); }

}  // namespace tarvex
