// Clipboard tables: cells, the shape of a paste, its graph data text and the temporary file.
#include "io/ClipboardTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/ColumnTable.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"

namespace tarvex {

bool ReadClipboardCells(std::string_view text, CellTable& rows) {
  rows.clear();
  if (text.size() <= 2) return false;
  rows.emplace_back();
  std::string cell;
  bool open = false;  // the current row has bytes not yet ended by a line end
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.back().push_back(std::move(cell));
      cell.clear();
      rows.emplace_back();
      open = false;
    } else if (c == '\t') {
      rows.back().push_back(std::move(cell));
      cell.clear();
      open = true;
    } else {
      cell.push_back(c);
      open = true;
    }
  }
  // The last line counts even without a line end; the row its line end opened does not.
  if (open) rows.back().push_back(std::move(cell));
  if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
  return true;
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from i on; their count.
size_t Digits(std::string_view s, size_t& i) {
  const size_t from = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i - from;
}

// An exponent from i to the end (or nothing left): e, an optional sign, digits.
bool ExponentToEnd(std::string_view s, size_t i) {
  if (i == s.size()) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  return Digits(s, i) > 0 && i == s.size();
}

size_t SignEnd(std::string_view s) { return !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0; }

// "1,000", "-12,345,678.25": one to three digits, then groups of a comma and three digits, then
// an optional fraction and exponent.
bool IsGroupedNumber(std::string_view s) {
  size_t i = SignEnd(s);
  const size_t lead = Digits(s, i);
  if (lead < 1 || lead > 3) return false;
  bool grouped = false;
  while (i < s.size() && s[i] == ',') {
    ++i;
    if (Digits(s, i) != 3) return false;
    grouped = true;
  }
  if (!grouped) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    Digits(s, i);
  }
  return ExponentToEnd(s, i);
}

// "2,5", "-0,25", ",5", "3,14e2": digits, one comma as the decimal point, digits, an optional
// exponent.
bool IsDecimalCommaNumber(std::string_view s) {
  size_t i = SignEnd(s);
  const size_t whole = Digits(s, i);
  if (i >= s.size() || s[i] != ',') return false;
  ++i;
  const size_t fraction = Digits(s, i);
  return whole + fraction > 0 && ExponentToEnd(s, i);
}

// What a cell with a comma says about the paste's commas.
struct CommaVotes {
  bool any = false, allGrouping = true, allDecimal = true;
  void Add(std::string_view cell) {
    const bool grouping = IsGroupedNumber(cell), decimal = IsDecimalCommaNumber(cell);
    if (!grouping && !decimal) return;  // a text with a comma: no number to read
    any = true;
    allGrouping = allGrouping && grouping;
    allDecimal = allDecimal && decimal;
  }
  CellCommas Result() const {
    if (!any) return CellCommas::kNone;
    // "1,000" alone reads both ways; a spreadsheet shows thousands so far more often than a
    // decimal comma with exactly three places.
    if (allGrouping) return CellCommas::kGrouping;
    return allDecimal ? CellCommas::kDecimal : CellCommas::kMixed;
  }
};

// The cell as the reader should get it: a number with commas read by the paste's rule.
bool ConvertCell(std::string_view cell, CellCommas commas, std::string& out) {
  const std::string_view t = TrimBlanks(cell);
  if (t.find(',') == std::string_view::npos) return false;
  if (commas == CellCommas::kGrouping && IsGroupedNumber(t)) {
    for (char c : t)
      if (c != ',') out += c;
    return true;
  }
  if (commas == CellCommas::kDecimal && IsDecimalCommaNumber(t)) {
    for (char c : t) out += c == ',' ? '.' : c;
    return true;
  }
  return false;
}

// Calls cell(text, rowIndex) for every cell of the text as ReadClipboardCells cuts it, and
// rowEnd() after every row. A row left empty by the final line end is not visited.
template <class Cell, class RowEnd>
void VisitCells(std::string_view text, Cell cell, RowEnd rowEnd) {
  size_t start = 0, row = 0;
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      cell(text.substr(start, i - start), row);
      rowEnd();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
      ++row;
      open = false;
    } else if (c == '\t') {
      cell(text.substr(start, i - start), row);
      start = i + 1;
      open = true;
    } else {
      open = true;
    }
  }
  if (open) {
    cell(text.substr(start), row);
    rowEnd();
  }
}

// The fields of a line of an editor's paste as the graph data reader cuts them: at commas,
// spaces and tabs.
template <class Field>
void VisitFields(std::string_view line, Field field) {
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ',' || line[i] == ' ' || line[i] == '\t') {
      if (i > start) field(line.substr(start, i - start));
      start = i + 1;
    }
  }
}

// The first line that is not blank.
std::string_view FirstLine(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    if (!TrimBlanks(line).empty()) return line;
    pos = end + 1;
  }
  return {};
}

// A cell or field that is neither a number (commas read by the rule) nor a missing value.
bool IsName(std::string_view cell, CellCommas commas) {
  const std::string_view t = TrimBlanks(cell);
  if (IsNumberOrMissing(t)) return false;
  std::string converted;
  return !(ConvertCell(t, commas, converted) && IsNumberOrMissing(converted));
}

constexpr size_t kPieceBytes = size_t{1} << 20;

}  // namespace

PasteShape InspectPaste(std::string_view text) {
  PasteShape shape;
  shape.cells = text.find('\t') != std::string_view::npos;
  if (shape.cells) {
    CommaVotes votes;
    VisitCells(
        text,
        [&](std::string_view cell, size_t) {
          if (cell.find(',') != std::string_view::npos) votes.Add(TrimBlanks(cell));
        },
        [] {});
    shape.commas = votes.Result();
  }
  if (LooksLikeGraphDataFile(text)) return shape;
  const std::string_view first = FirstLine(text);
  if (shape.cells) {
    size_t start = 0;
    for (size_t i = 0; i <= first.size() && !shape.header; ++i)
      if (i == first.size() || first[i] == '\t') {
        shape.header = IsName(first.substr(start, i - start), shape.commas);
        start = i + 1;
      }
  } else {
    VisitFields(first,
                [&](std::string_view field) { shape.header = shape.header || IsName(field, CellCommas::kNone); });
  }
  return shape;
}

bool WritePasteGraphData(std::string_view text, const PasteShape& shape, const ByteSink& sink) {
  std::string out;
  out.reserve(std::min(text.size() + text.size() / 2 + 64, kPieceBytes + 4096));
  bool ok = true;
  const bool convert = shape.cells && shape.commas != CellCommas::kNone && shape.commas != CellCommas::kMixed;
  // A piece goes out whenever a megabyte is ready, inside a row too (a paste of one line is one
  // row of millions of cells).
  const auto flush = [&] {
    if (out.size() < kPieceBytes || !ok) return;
    CheckLoadCancel();
    ok = sink(out);
    out.clear();
  };
  VisitCells(
      text,
      [&](std::string_view cell, size_t) {
        if (!convert || !ConvertCell(cell, shape.commas, out)) {
          // A cell may be a whole editor's line of millions of numbers: it goes out in pieces.
          for (size_t at = 0; at < cell.size(); at += kPieceBytes) {
            out.append(cell.substr(at, kPieceBytes));
            flush();
          }
        }
        out += ',';
        flush();
      },
      [&] {
        out += '\n';
        flush();
      });
  if (ok && !out.empty()) ok = sink(out);
  return ok;
}

std::string PasteGraphDataText(std::string_view text) {
  std::string all;
  WritePasteGraphData(text, InspectPaste(text), [&all](std::string_view piece) {
    all.append(piece);
    return true;
  });
  return all;
}

bool PasteToTempFile(std::string_view text, bool raw, std::string& path) {
  path.clear();
  if (text.size() <= 2) {
    NoteFailureReason("the clipboard holds no text table");
    return false;
  }
  const char* dir = std::getenv("TMPDIR");
  std::string name =
      std::string(dir && *dir ? dir : "/tmp") + (raw ? "/tarvex-clipboard-XXXXXX.tsv" : "/tarvex-clipboard-XXXXXX.csv");
  // mkstemps takes the name (mode 0600, O_EXCL): no other process can slip in a link. The bytes
  // then go through the safe save, which keeps that mode; read once and removed, they need no sync.
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    NoteFailureReason("no temporary file for the clipboard: " + std::string(std::strerror(errno)));
    return false;
  }
  ::close(fd);
  bool ok = false;
  try {
    const PasteShape shape = raw ? PasteShape{} : InspectPaste(text);
    ok = ReplaceFile(
        name,
        [&](const ByteSink& sink) {
          if (raw) {
            for (size_t at = 0; at < text.size(); at += kPieceBytes) {
              CheckLoadCancel();
              if (!sink(text.substr(at, kPieceBytes))) return false;
            }
            return true;
          }
          return WritePasteGraphData(text, shape, sink);
        },
        false, /*sync=*/false);
  } catch (const LoadCancelled&) {
    ::unlink(name.c_str());
    throw;
  }
  if (!ok) {
    ::unlink(name.c_str());
    NoteFailureReason("the clipboard's table could not be written to " + name);
    return false;
  }
  path = name;
  return true;
}

}  // namespace tarvex
