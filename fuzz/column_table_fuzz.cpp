// Fuzz target: a column mapping (the input's first line) and a table (the rest: points, decimal
// commas, comment lines, CP932 names, matrices, quoted cells across lines) through the conversion
// to graph data text and the graph data reader; a mapping that parses must either be refused with
// a reason or give text the reader takes, whose points all come from data rows. A preview of the
// table's first half (as the import dialog cuts a big file) shows only rows of the whole table's
// preview, in its order: a line end inside quotes never makes a row of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GraphDataSet.h"
#include "io/ColumnTable.h"
#include "io/CsvReader.h"
#include "platform/MessageSink.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t eol = bytes.find('\n');
  if (eol == std::string_view::npos) return 0;
  tarvex::RecordingMessageSink sink;
  tarvex::ScopedMessageSink scope(&sink);
  tarvex::ColumnMapping mapping;
  std::string error;
  if (!tarvex::ParseColumnMapping(bytes.substr(0, eol), mapping, error)) {
    if (error.empty()) abort();
    return 0;
  }
  // The preview cuts the same table the reading cuts: every row within the widest, names padded.
  const tarvex::TablePreview preview = tarvex::PreviewTable(bytes.substr(eol + 1), mapping.separator, mapping.header,
                                                            20, true, mapping.decimalComma, mapping.comment);
  if (preview.names.size() != preview.columns || preview.rows.size() > 20) abort();
  for (const auto& row : preview.rows)
    if (row.size() > preview.columns) abort();
  const std::string_view table = bytes.substr(eol + 1);
  // The start is cut as the whole was (the separator, the row of names and the decimal mark the
  // whole found), so only where rows end may differ. The text's encoding is decided on the bytes
  // at hand: a start that reads as UTF-8 while the whole does not decodes otherwise, and only its
  // row count is comparable.
  const std::string_view half = table.substr(0, table.size() / 2);
  const tarvex::TablePreview start = tarvex::PreviewTable(half, preview.separator, preview.header ? 1 : 0, 20, false,
                                                          preview.decimalComma ? 1 : 0, mapping.comment);
  const bool sameEncoding = tarvex::DetectEncoding(half) == tarvex::DetectEncoding(table);
  if (start.rows.size() > preview.rows.size()) abort();
  for (size_t r = 0; sameEncoding && r < start.rows.size(); ++r)
    if (start.rows[r] != preview.rows[r]) abort();
  tarvex::ClearFailureReason();
  std::string text;
  if (!tarvex::TableToGraphData(bytes.substr(eol + 1), mapping, "fuzz", text)) {
    if (tarvex::PendingFailureReason().empty() || !text.empty()) abort();
    tarvex::ClearFailureReason();
    return 0;
  }
  // The generated file must be one the reader recognises in the layout the mapping names.
  tarvex::CCSVReader reader;
  tarvex::Messages messages;
  if (!reader.ReadBytes(text, messages)) abort();
  if (reader.FormatType() != tarvex::ColumnLayout(mapping)) abort();
  tarvex::CGraphDataSet set;
  if (reader.Lists().Count() > 0 && !reader.CopyTo(set)) abort();
  tarvex::ClearFailureReason();
  return 0;
}
