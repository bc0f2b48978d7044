// Fuzz target: clipboard text through the cell table to the graph data text the reader gets.
// Every byte of the text that is no tab or line end lands in exactly one cell, every row ends
// with one line end (cells with commas read as numbers by the paste's rule included), and the
// reader takes or refuses the text without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/ClipboardTable.h"
#include "io/CsvReader.h"
#include "platform/MessageSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tarvex::RecordingMessageSink sink;
  tarvex::ScopedMessageSink scope(&sink);
  tarvex::CellTable rows;
  if (!tarvex::ReadClipboardCells(text, rows)) {
    if (size > 2) abort();
    return 0;
  }
  size_t kept = 0, plain = 0;
  for (const auto& row : rows)
    for (const std::string& cell : row) kept += cell.size();
  for (char c : text) plain += c != '\t' && c != '\r' && c != '\n';
  if (kept != plain) abort();
  const std::string file = tarvex::PasteGraphDataText(text);
  (void)tarvex::InspectPaste(text);
  size_t lines = 0;
  for (char c : file) lines += c == '\n';
  if (lines != rows.size() || file.find('\r') != std::string::npos) abort();
  tarvex::CCSVReader reader;
  tarvex::CGraphDataSet set;
  tarvex::Messages messages;
  if (reader.ReadBytes(file, messages) && reader.Lists().Count() > 0) reader.CopyTo(set);
  tarvex::ClearFailureReason();
  return 0;
}
