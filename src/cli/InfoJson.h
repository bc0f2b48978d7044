// The --info report: one JSON object describing a loaded data set and the messages of its load.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

class CGraphDataSet;

// ok: whether the load succeeded. full: add the point, element, value and point-number arrays.
// reasons: the reason shown with each message ("" for none), written as "details" beside
// "messages", one entry per message, followed by the data set's LoadNotes.
std::string InfoJson(const CGraphDataSet& data, bool ok, const std::vector<std::string>& messages, bool full,
                     const std::vector<std::string>& reasons = {});

// JSON string literal of a UTF-8 text (quotes included); a text that is not valid UTF-8 is read
// as CP932, so the literal always is.
std::string JsonString(const std::string& utf8);
// JSON number with full double precision; non-finite values become null.
void AppendJsonNumber(std::string& out, double v);

}  // namespace tarvex
