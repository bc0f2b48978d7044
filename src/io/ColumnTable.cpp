// Column tables: the mapping, the cell splitting (quotes, across lines too; one delimiter per
// file) and the conversion to graph data text.
#include "io/ColumnTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "data/GraphLayout.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A 1-based column number written as digits only; 0 when the text is no such number.
size_t ColumnNumber(std::string_view s) {
  if (s.empty() || s.size() > 6) return 0;
  size_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n;
}

// Cells of one record: split at the delimiter (0: runs of blanks), double quotes group a cell
// (line ends inside them included) and "" inside them is one quote. Cells are trimmed.
void SplitCells(std::string_view line, char delimiter, std::vector<std::string>& cells) {
  cells.clear();
  std::string cell;
  bool quoted = false, any = false;
  auto finish = [&] {
    cells.emplace_back(Trim(cell));
    cell.clear();
    any = false;
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cell.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell.push_back(c);
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (delimiter == 0 ? (c == ' ' || c == '\t') : c == delimiter) {
      if (delimiter == 0 && !any && cell.empty()) continue;  // a run of blanks is one cut
      finish();
    } else {
      cell.push_back(c);
      any = true;
    }
  }
  if (delimiter != 0 || any || !cell.empty()) finish();
}

// The delimiter of the header line: tab, then comma, then semicolon, else blanks.
char DelimiterOf(std::string_view line) {
  for (char d : {'\t', ',', ';'})
    if (line.find(d) != std::string_view::npos) return d;
  return 0;
}

bool IsMissing(std::string_view cell) {
  const std::string l = Lower(cell);
  return l.empty() || l == "na" || l == "nan" || l == "n/a";
}

// A whole cell that is a decimal number (strtod rules, nothing after it).
bool CellNumber(std::string_view cell, double& v) {
  const char* stop = nullptr;
  v = ParseDouble(cell.data(), cell.data() + cell.size(), &stop);
  return !cell.empty() && stop == cell.data() + cell.size();
}

// Shortest text that reads back to exactly v ("nan" for a missing value).
void AppendExact(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

bool ParseColumnMapping(std::string_view spec, ColumnMapping& out, std::string& error) {
  out = ColumnMapping{};
  std::string seen;  // the option keys given so far
  size_t start = 0;
  while (start <= spec.size()) {
    size_t comma = spec.find(',', start);
    if (comma == std::string_view::npos) comma = spec.size();
    const std::string_view item = Trim(spec.substr(start, comma - start));
    start = comma + 1;
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = "\"" + std::string(item) + "\" is not KEY=COLUMN (keys x, y, z, v)";
      return false;
    }
    const std::string key = Lower(Trim(item.substr(0, eq)));
    const std::string column(Trim(item.substr(eq + 1)));
    if (column.empty()) {
      error = "\"" + std::string(item) + "\" names no column";
      return false;
    }
    std::string* slot = key == "x" ? &out.x : key == "y" ? &out.y : key == "z" ? &out.z : nullptr;
    if (slot != nullptr) {
      if (!slot->empty()) {
        error = key + " is given twice";
        return false;
      }
      *slot = column;
    } else if (key == "sep" || key == "header" || key == "layout") {
      const std::string value = Lower(column);
      static const struct {
        const char* key;
        const char* value;
      } kChoices[] = {{"sep", "tab"},    {"sep", "comma"}, {"sep", "semicolon"}, {"sep", "space"},
                      {"header", "yes"}, {"header", "no"}, {"layout", "points"}, {"layout", "surface"}};
      bool known = false;
      for (const auto& c : kChoices) known = known || (key == c.key && value == c.value);
      if (!known) {
        error = "\"" + std::string(item) + "\": " +
                (key == "sep"      ? "sep is tab, comma, semicolon or space"
                 : key == "header" ? "header is yes or no"
                                   : "layout is points or surface");
        return false;
      }
      if (seen.find(key) != std::string::npos) {
        error = key + " is given twice";
        return false;
      }
      seen += key + ";";
      if (key == "sep")
        out.separator = value == "tab" ? '\t' : value == "comma" ? ',' : value == "semicolon" ? ';' : ' ';
      if (key == "header") out.header = value == "yes" ? 1 : 0;
      if (key == "layout") out.surface = value == "surface";
    } else if (key == "v") {
      if (out.v.size() == 4) {
        error = "v is given more than four times";
        return false;
      }
      out.v.push_back(column);
    } else {
      error = "unknown key \"" + key + "\" (keys x, y, z, v, sep, header, layout)";
      return false;
    }
  }
  if (out.x.empty() || out.y.empty() || out.z.empty()) {
    error = "x, y and z each need a column";
    return false;
  }
  return true;
}

int ColumnLayout(const ColumnMapping& mapping) {
  static const int kLayouts[5] = {kFormatPoints, kFormatPointsValue, kFormatPointsTwoValues, kFormatVectors,
                                  kFormatVectorsValue};
  if (mapping.surface) return mapping.v.empty() ? kFormatScattered : mapping.v.size() == 1 ? kFormatScatteredValue : 0;
  return mapping.v.size() <= 4 ? kLayouts[mapping.v.size()] : 0;
}

bool LooksLikeGraphDataFile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '"')) bytes.remove_prefix(1);
  if (bytes.substr(0, 10) != "FormatType") return false;
  return bytes.size() > 10 && (bytes[10] == ',' || bytes[10] == ' ' || bytes[10] == '\t' || bytes[10] == '"');
}

namespace {

// Non-blank records with the 1-based numbers of their first lines, at most maxLines of them. A
// record is a line (ended by LF, CR LF or CR), or several when a quoted cell holds line ends:
// quotes open and close as SplitCells reads them (a quote outside a cell's quotes opens, "" inside
// is one quote), so a line end inside quotes belongs to the cell. wholeBytes false: the bytes are
// the start of a longer file, and a last record without its line end (cut off) is not taken.
std::vector<std::pair<size_t, std::string_view>> TableLines(std::string_view bytes, size_t maxLines,
                                                            bool wholeBytes = true) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::pair<size_t, std::string_view>> lines;
  size_t lineNo = 1;
  for (size_t pos = 0; pos < bytes.size() && lines.size() < maxLines;) {
    const size_t firstLine = lineNo;
    bool quoted = false;
    size_t end = pos;
    for (; end < bytes.size(); ++end) {
      const char c = bytes[end];
      if (c == '"') {
        if (quoted && end + 1 < bytes.size() && bytes[end + 1] == '"')
          ++end;
        else
          quoted = !quoted;
      } else if (c == '\r' || c == '\n') {
        if (!quoted) break;
        if (c == '\n' || end + 1 == bytes.size() || bytes[end + 1] != '\n') ++lineNo;
      }
    }
    if (end == bytes.size() && !wholeBytes) break;
    const std::string_view line = bytes.substr(pos, end - pos);
    if (!Trim(line).empty()) lines.emplace_back(firstLine, line);
    ++lineNo;
    pos = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The cutting character SplitCells takes: 0 for runs of blanks.
char CutOf(char separator, std::string_view firstLine) {
  if (separator == 0) return DelimiterOf(firstLine);
  return separator == ' ' ? 0 : separator;
}

// Whether a first line names columns: asked, or found (not every cell a number or missing).
bool HeaderOf(int header, const std::vector<std::string>& firstCells) {
  if (header >= 0) return header == 1;
  for (const std::string& cell : firstCells) {
    double v;
    if (!IsMissing(cell) && !CellNumber(cell, v)) return true;
  }
  return false;
}

}  // namespace

TablePreview PreviewTable(std::string_view bytes, char separator, int header, size_t maxRows, bool wholeBytes) {
  TablePreview p;
  const auto lines = TableLines(bytes, maxRows + 1, wholeBytes);
  if (lines.empty()) return p;
  const char cut = CutOf(separator, lines[0].second);
  p.separator = cut == 0 ? ' ' : cut;
  std::vector<std::string> cells;
  SplitCells(lines[0].second, cut, cells);
  p.header = HeaderOf(header, cells);
  if (p.header) p.names = cells;
  for (size_t r = p.header ? 1 : 0; r < lines.size() && p.rows.size() < maxRows; ++r) {
    SplitCells(lines[r].second, cut, cells);
    p.rows.push_back(cells);
  }
  p.columns = p.names.size();
  for (const auto& row : p.rows) p.columns = std::max(p.columns, row.size());
  p.names.resize(p.columns);
  return p;
}

bool IsNumberOrMissing(std::string_view cell) {
  double v;
  return IsMissing(cell) || CellNumber(cell, v);
}

ColumnMapping GuessColumns(const TablePreview& preview) {
  const size_t n = preview.columns;
  std::vector<bool> numeric(n, !preview.rows.empty()), used(n, false);
  for (const auto& row : preview.rows)
    for (size_t c = 0; c < n; ++c)
      if (c < row.size() && !IsNumberOrMissing(row[c])) numeric[c] = false;
  auto named = [&](std::initializer_list<const char*> names) -> size_t {
    for (size_t c = 0; c < n; ++c)
      for (const char* name : names)
        if (numeric[c] && !used[c] && Lower(Trim(preview.names[c])) == name) return c;
    return n;
  };
  auto firstNumeric = [&] {
    for (size_t c = 0; c < n; ++c)
      if (numeric[c] && !used[c]) return c;
    return n;
  };
  auto take = [&](size_t c) -> std::string {
    if (c >= n) return {};
    used[c] = true;
    return std::to_string(c + 1);
  };
  // Named axes first, so that a column named z is not taken as x by the fallback.
  size_t byName[3] = {named({"x", "lon", "long", "longitude", "easting"}), n, n};
  if (byName[0] < n) used[byName[0]] = true;
  byName[1] = named({"y", "lat", "latitude", "northing"});
  if (byName[1] < n) used[byName[1]] = true;
  byName[2] = named({"z", "depth", "elevation", "elev", "height", "altitude", "alt"});
  if (byName[2] < n) used[byName[2]] = true;
  // Record numbers are no axis and no value.
  const size_t id = named({"id", "no", "no.", "index", "#", "n"});
  if (id < n) used[id] = true;
  ColumnMapping m;
  m.x = take(byName[0] < n ? byName[0] : firstNumeric());
  m.y = take(byName[1] < n ? byName[1] : firstNumeric());
  m.z = take(byName[2] < n ? byName[2] : firstNumeric());
  if (const std::string v = take(firstNumeric()); !v.empty()) m.v.push_back(v);
  return m;
}

bool TableToGraphData(std::string_view bytes, const ColumnMapping& mapping, const std::string& title,
                      std::string& graphData) {
  graphData.clear();
  auto refuse = [](const std::string& reason) {
    NoteFailureReason("table: " + reason);
    return false;
  };
  const int layout = ColumnLayout(mapping);
  if (layout == 0)
    return refuse(mapping.surface ? "a surface takes one value column at most" : "more than four value columns");

  // Lines, blank ones skipped; the first may be the header.
  const auto lines = TableLines(bytes, SIZE_MAX);
  if (lines.empty()) return refuse("no line");
  const char cut = CutOf(mapping.separator, lines[0].second);
  std::vector<std::string> header, cells;
  SplitCells(lines[0].second, cut, header);
  const bool named = HeaderOf(mapping.header, header);
  if (!named) header.clear();

  // Each mapped column: its index into the cells, by name (exact, then ignoring case) or number.
  std::vector<std::string> wanted = {mapping.x, mapping.y, mapping.z};
  wanted.insert(wanted.end(), mapping.v.begin(), mapping.v.end());
  std::vector<size_t> index;
  std::string names;
  for (const std::string& w : wanted) {
    size_t found = header.size();
    for (size_t k = 0; k < header.size() && found == header.size(); ++k)
      if (header[k] == w) found = k;
    for (size_t k = 0; k < header.size() && found == header.size(); ++k)
      if (Lower(header[k]) == Lower(w)) found = k;
    if (found == header.size()) {
      const size_t n = ColumnNumber(w);
      if (n == 0) {
        if (!named) return refuse("no column \"" + w + "\": the table has no row of names, so columns are numbers");
        std::string list;
        for (size_t k = 0; k < header.size() && k < 12; ++k) list += (k ? ", " : "") + header[k];
        return refuse("line " + std::to_string(lines[0].first) + ": no column \"" + w + "\" in the header (" + list +
                      ")");
      }
      found = n - 1;
    }
    index.push_back(found);
    names += (names.empty() ? "" : ",") + (found < header.size() && !header[found].empty() ? header[found] : w);
  }

  size_t widest = 0;
  // The head lines are lines: a name quoted over several lines (or a file name with a line
  // break) is kept on its one line.
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    return text;
  };
  graphData = "FormatType," + std::to_string(layout) + "\n" + oneLine(title) + "\n" + oneLine(names) + "\n";
  for (size_t r = named ? 1 : 0; r < lines.size(); ++r) {
    SplitCells(lines[r].second, cut, cells);
    widest = std::max(widest, cells.size());
    for (size_t k = 0; k < index.size(); ++k) {
      double v = std::nan("");
      if (index[k] < cells.size() && !IsMissing(cells[index[k]]) && !CellNumber(cells[index[k]], v)) {
        graphData.clear();
        return refuse("line " + std::to_string(lines[r].first) + ", column \"" + wanted[k] + "\": \"" +
                      cells[index[k]].substr(0, 40) +
                      "\" is not a number (NA, NaN or an empty cell is a missing value)");
      }
      if (k) graphData += ',';
      AppendExact(graphData, v);
    }
    graphData += '\n';
  }
  for (size_t k = 0; k < index.size(); ++k)
    if (index[k] >= std::max(widest, header.size())) {
      graphData.clear();
      return refuse("column " + std::to_string(index[k] + 1) + " (" + wanted[k] + ") is beyond the widest row (" +
                    std::to_string(std::max(widest, header.size())) + " columns)");
    }
  return true;
}

}  // namespace tarvex
