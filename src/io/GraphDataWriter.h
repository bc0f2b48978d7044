// The graph data file writer: the data set in the comma-separated layout of its FormatType,
// then one empty line and the settings block. Files are CP932 text with CR LF line ends and
// are replaced atomically (a temporary file beside the target is renamed over it).
#pragma once

#include "platform/AtomicFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

class CGraphDataSet;

// Writes the head, the body and the empty line that separates them from the settings block,
// then each settings line (UTF-8, without line end) in order. FormatTypes 32 and 33 are written
// as 200; a FormatType without a layout writes no body. Returns false when the sink refused.
bool WriteGraphData(const CGraphDataSet& data, const std::vector<std::string>& settingsLines,
                    const ByteSink& sink);

// The whole file as bytes (for small data sets and tests).
std::string FormatGraphDataText(const CGraphDataSet& data,
                                const std::vector<std::string>& settingsLines);

// Saves to path. False when the path is empty or the file cannot be written completely; an
// existing file at path is then left as it was. Never throws.
bool WriteGraphDataFile(const std::string& path, const CGraphDataSet& data,
                        const std::vector<std::string>& settingsLines);

}  // namespace tarvex
