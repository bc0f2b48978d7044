// The graph data file writer: the data set in the comma-separated layout of its FormatType,
// then one empty line and the settings block. Files are CP932 text with CR LF line ends and
// are replaced atomically (a temporary file beside the target is renamed over it).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

namespace tarvex {

class CGraphDataSet;

// The layout a data set is saved in: its FormatType, except that line segments (32, 33) are
// saved as sections (200) and a value matrix (1, 4) whose points do not fill its grid as a
// point list (2), which keeps every point where the matrix layout would keep none.
int SavedFormatType(const CGraphDataSet& data);

// Whether the saved file reads back with every point of data; false with the reason (one line)
// when it would not: no layout for the FormatType, too few points or no element for a
// sectioned file, points without their number or value rows, or exact repeats in a point list
// (its reader keeps one of each).
bool CheckSavable(const CGraphDataSet& data, std::string& reason);

// Writes the head, the body and the empty line that separates them from the settings block,
// then each settings line (UTF-8, without line end) in order, in the layout SavedFormatType
// names. Returns false, writing nothing, when CheckSavable refuses (the reason is noted for
// the message that follows), and false when the sink refused.
bool WriteGraphData(const CGraphDataSet& data, const std::vector<std::string>& settingsLines, const ByteSink& sink);

// The whole file as bytes (for small data sets and tests).
std::string FormatGraphDataText(const CGraphDataSet& data, const std::vector<std::string>& settingsLines);

// Saves to path. False when the path is empty, the data cannot be saved without loss, or the
// file cannot be written completely; an existing file at path is then left as it was. Never
// throws.
bool WriteGraphDataFile(const std::string& path, const CGraphDataSet& data,
                        const std::vector<std::string>& settingsLines);

}  // namespace tarvex
