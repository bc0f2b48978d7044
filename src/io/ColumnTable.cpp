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
#include "platform/TextCodec.h"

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

// Whether every comma of a line sits between two digits, as decimal commas do.
bool CommasAreDecimal(std::string_view line) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == ',' && !(i > 0 && digit(line[i - 1]) && i + 1 < line.size() && digit(line[i + 1]))) return false;
  return true;
}

// The delimiter of the first line: tab; a semicolon when the line's commas are all decimal
// commas (a European export); comma; semicolon; else blanks.
char DelimiterOf(std::string_view line) {
  if (line.find('\t') != std::string_view::npos) return '\t';
  const bool semicolon = line.find(';') != std::string_view::npos;
  if (semicolon && CommasAreDecimal(line)) return ';';
  if (line.find(',') != std::string_view::npos) return ',';
  return semicolon ? ';' : 0;
}

bool IsMissing(std::string_view cell) {
  const std::string l = Lower(cell);
  return l.empty() || l == "na" || l == "nan" || l == "n/a";
}

// A whole cell that is a decimal number (strtod rules, nothing after it). With a decimal comma
// the mark is one comma (a cell with a point is then no number).
bool CellNumber(std::string_view cell, double& v, bool decimalComma = false) {
  if (decimalComma) {
    const size_t comma = cell.find(',');
    if (comma != std::string_view::npos) {
      if (cell.find('.') != std::string_view::npos || cell.find(',', comma + 1) != std::string_view::npos) return false;
      std::string point(cell);
      point[comma] = '.';
      return CellNumber(point, v);
    }
  }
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
    } else if (key == "sep" || key == "header" || key == "layout" || key == "decimal" || key == "comment") {
      const std::string value = Lower(column);
      static const struct {
        const char* key;
        const char* value;
      } kChoices[] = {{"sep", "tab"},       {"sep", "comma"},     {"sep", "semicolon"}, {"sep", "space"},
                      {"header", "yes"},    {"header", "no"},     {"layout", "points"}, {"layout", "surface"},
                      {"layout", "matrix"}, {"decimal", "point"}, {"decimal", "comma"}};
      bool known = key == "comment" && column.size() == 1;
      for (const auto& c : kChoices) known = known || (key == c.key && value == c.value);
      if (!known) {
        error = "\"" + std::string(item) + "\": " +
                (key == "sep"       ? "sep is tab, comma, semicolon or space"
                 : key == "header"  ? "header is yes or no"
                 : key == "decimal" ? "decimal is point or comma"
                 : key == "comment" ? "comment is one character, such as #"
                                    : "layout is points, surface or matrix");
        return false;
      }
      if (seen.find(key + ";") != std::string::npos) {
        error = key + " is given twice";
        return false;
      }
      seen += key + ";";
      if (key == "sep")
        out.separator = value == "tab" ? '\t' : value == "comma" ? ',' : value == "semicolon" ? ';' : ' ';
      if (key == "header") out.header = value == "yes" ? 1 : 0;
      if (key == "layout") out.surface = value == "surface", out.matrix = value == "matrix";
      if (key == "decimal") out.decimalComma = value == "comma" ? 1 : 0;
      if (key == "comment") out.comment = column[0];
    } else if (key == "v") {
      if (out.v.size() == 4) {
        error = "v is given more than four times";
        return false;
      }
      out.v.push_back(column);
    } else {
      error = "unknown key \"" + key + "\" (keys x, y, z, v, sep, header, layout, decimal, comment)";
      return false;
    }
  }
  if (out.matrix) {
    if (!out.x.empty() || !out.y.empty() || !out.z.empty() || !out.v.empty()) {
      error = "layout=matrix takes no x, y, z or v: the matrix's rows and columns are y and x";
      return false;
    }
    return true;
  }
  if (out.x.empty() || out.y.empty() || out.z.empty()) {
    error = "x, y and z each need a column";
    return false;
  }
  if (out.separator == ',' && out.decimalComma == 1) {
    error = "decimal=comma needs another separator than sep=comma";
    return false;
  }
  return true;
}

int ColumnLayout(const ColumnMapping& mapping) {
  static const int kLayouts[5] = {kFormatPoints, kFormatPointsValue, kFormatPointsTwoValues, kFormatVectors,
                                  kFormatVectorsValue};
  if (mapping.matrix) return kFormatMatrix;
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

using TableLine = std::pair<size_t, std::string_view>;

// Non-blank records with the 1-based numbers of their first lines, at most maxLines of them. A
// record is a line (ended by LF, CR LF or CR), or several when a quoted cell holds line ends:
// quotes open and close as SplitCells reads them (a quote outside a cell's quotes opens, "" inside
// is one quote), so a line end inside quotes belongs to the cell. Comment records are left out:
// comment: records starting with it (after blanks) are comments anywhere; 0: records starting
// with '#' above the first record of the table are, unless the '#' is a cell of its own.
// wholeBytes false: the bytes are the start of a longer file, and a last record without its line
// end (cut off) is not taken.
std::vector<TableLine> TableLines(std::string_view bytes, size_t maxLines, char comment, bool wholeBytes = true) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<TableLine> lines;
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
    ++lineNo;
    pos = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    const std::string_view text = Trim(line);
    if (text.empty()) continue;
    // "#,lat,lon" is a header whose first column is named "#", not a comment.
    const bool hashCell = text.size() > 1 && (text[1] == ',' || text[1] == ';' || text[1] == '\t');
    if (comment != 0 ? text.front() == comment : (lines.empty() && text.front() == '#' && !hashCell)) continue;
    lines.emplace_back(firstLine, line);
  }
  return lines;
}

// How a table's lines are cut and read.
struct TableForm {
  char cut = 0;               // SplitCells' cutting character, 0 for runs of blanks
  bool decimalComma = false;  // numbers written with a decimal comma
  TextEncoding encoding = TextEncoding::Utf8;
  // Texts of the file (names, cells quoted in reasons) in UTF-8.
  std::string Text(std::string_view cell) const { return DecodeText(cell, encoding); }
};

// A cell written as a number with a decimal comma (one comma, no point).
bool CommaNumber(const std::string& cell) {
  double v;
  return cell.find(',') != std::string::npos && CellNumber(cell, v, true);
}
bool PointNumber(const std::string& cell) {
  double v;
  return cell.find('.') != std::string::npos && CellNumber(cell, v);
}

// The cutting character (separator 0: found from the first line; ' ': runs of blanks), and the
// decimal mark: asked, or a comma when the cells are cut at semicolons, some number has a
// decimal comma and none a decimal point.
TableForm FormOf(std::string_view bytes, const std::vector<TableLine>& lines, char separator, int decimalComma) {
  TableForm f;
  f.encoding = DetectEncoding(bytes);
  if (lines.empty()) return f;
  f.cut = separator == 0 ? DelimiterOf(lines[0].second) : separator == ' ' ? 0 : separator;
  if (decimalComma >= 0) {
    f.decimalComma = decimalComma == 1 && f.cut != ',';
  } else if (f.cut == ';') {
    size_t commas = 0, points = 0;
    std::vector<std::string> cells;
    for (size_t r = 0; r < lines.size() && r < 200; ++r) {
      SplitCells(lines[r].second, f.cut, cells);
      for (const std::string& c : cells) commas += CommaNumber(c), points += PointNumber(c);
    }
    f.decimalComma = commas > 0 && points == 0;
  }
  return f;
}

// Whether a first line names columns: asked, or found (not every cell a number or missing).
bool HeaderOf(int header, const std::vector<std::string>& firstCells, bool decimalComma) {
  if (header >= 0) return header == 1;
  for (const std::string& cell : firstCells) {
    double v;
    if (!IsMissing(cell) && !CellNumber(cell, v, decimalComma)) return true;
  }
  return false;
}

// A matrix of z values as graph data text of the value matrix layout. Coordinates come from the
// first row and column when they carry them: a first row one cell shorter than the rows below
// (column names over row names, as R writes a matrix), a first row asked for as names, or a
// corner cell that counts the columns above a first row and column that both run strictly one
// way (gnuplot's nonuniform matrix); names that are not numbers count from 1. Otherwise x and y
// are the column and row numbers from 0.
bool MatrixToGraphData(const std::vector<TableLine>& lines, const TableForm& form, int header, const std::string& title,
                       std::string& graphData) {
  auto refuse = [](const std::string& reason) {
    NoteFailureReason("matrix: " + reason);
    return false;
  };
  std::vector<std::vector<std::string>> rows(lines.size());
  for (size_t r = 0; r < lines.size(); ++r) SplitCells(lines[r].second, form.cut, rows[r]);
  if (rows.size() < 2) return refuse("fewer than 2 lines");
  auto number = [&](const std::string& cell, double& v) { return CellNumber(cell, v, form.decimalComma); };
  auto allNumbers = [&](auto first, auto last, std::vector<double>& out) {
    out.clear();
    for (auto it = first; it != last; ++it) {
      double v;
      if (!number(*it, v) || !std::isfinite(v)) return false;
      out.push_back(v);
    }
    return true;
  };
  auto monotonic = [](const std::vector<double>& v) {
    bool up = true, down = true;
    for (size_t k = 1; k < v.size(); ++k) up = up && v[k] > v[k - 1], down = down && v[k] < v[k - 1];
    return v.size() >= 2 && (up || down);
  };
  const size_t w0 = rows[0].size(), w1 = rows[1].size();
  std::vector<double> xs, ys, column;
  bool namedRows = false;  // the first cell of every data row is its y
  size_t firstRow = 0;     // the first data row
  if (header != 0 && w0 + 1 == w1) {
    // Column names over rows that start with their names.
    if (!allNumbers(rows[0].begin(), rows[0].end(), xs)) xs.clear();
    namedRows = true;
    firstRow = 1;
  } else if (header != 0 && w0 == w1 && w0 >= 3) {
    double corner = 0;
    std::vector<double> top;
    const bool topNumbers = allNumbers(rows[0].begin() + 1, rows[0].end(), top);
    for (size_t r = 1; r < rows.size(); ++r) {
      double y;
      if (rows[r].empty() || !number(rows[r][0], y) || !std::isfinite(y)) break;
      column.push_back(y);
    }
    const bool counted = number(rows[0][0], corner) && corner == static_cast<double>(w0 - 1);
    const bool coordinates =
        counted && topNumbers && column.size() == rows.size() - 1 && monotonic(top) && monotonic(column);
    if (header == 1 || coordinates) {
      if (topNumbers) xs = top;
      namedRows = true;
      firstRow = 1;
    }
  }
  const size_t width = rows[firstRow].size() - (namedRows ? 1 : 0);
  const size_t height = rows.size() - firstRow;
  if (width < 2 || height < 2) return refuse("a matrix needs 2 rows and 2 columns of values");
  // Numbers count from 0 in a bare matrix, from 1 beside names (R names them V1, V2, ... and
  // 1, 2, ...).
  const size_t base = namedRows ? 1 : 0;
  if (xs.size() != width) {
    xs.resize(width);
    for (size_t c = 0; c < width; ++c) xs[c] = static_cast<double>(c + base);
  }
  graphData = "FormatType,1\n" + title + "\nmatrix of " + std::to_string(height) + " rows, " + std::to_string(width) +
              " columns\n";
  for (double x : xs) {
    graphData += ',';
    AppendExact(graphData, x);
  }
  graphData += '\n';
  for (size_t r = firstRow; r < rows.size(); ++r) {
    const std::vector<std::string>& cells = rows[r];
    const std::string at = "line " + std::to_string(lines[r].first);
    if (cells.size() != width + (namedRows ? 1 : 0)) {
      graphData.clear();
      return refuse(at + " has " + std::to_string(cells.size()) + " cells; the rows above have " +
                    std::to_string(width + (namedRows ? 1 : 0)));
    }
    double y = static_cast<double>(r - firstRow + base);
    if (namedRows && (!number(cells[0], y) || !std::isfinite(y))) y = static_cast<double>(r - firstRow + base);
    AppendExact(graphData, y);
    for (size_t c = namedRows ? 1 : 0; c < cells.size(); ++c) {
      double v = std::nan("");
      if (!IsMissing(cells[c]) && !number(cells[c], v)) {
        graphData.clear();
        return refuse(at + ", cell " + std::to_string(c + 1) + ": \"" + form.Text(cells[c].substr(0, 40)) +
                      "\" is not a number (NA, NaN or an empty cell is a missing value)");
      }
      graphData += ',';
      AppendExact(graphData, v);
    }
    graphData += '\n';
  }
  return true;
}

}  // namespace

TablePreview PreviewTable(std::string_view bytes, char separator, int header, size_t maxRows, bool wholeBytes,
                          int decimalComma, char comment) {
  TablePreview p;
  const auto lines = TableLines(bytes, maxRows + 1, comment, wholeBytes);
  if (lines.empty()) return p;
  const TableForm form = FormOf(bytes, lines, separator, decimalComma);
  p.separator = form.cut == 0 ? ' ' : form.cut;
  p.decimalComma = form.decimalComma;
  std::vector<std::string> cells;
  SplitCells(lines[0].second, form.cut, cells);
  p.header = HeaderOf(header, cells, form.decimalComma);
  if (p.header)
    for (const std::string& c : cells) p.names.push_back(form.Text(c));
  for (size_t r = p.header ? 1 : 0; r < lines.size() && p.rows.size() < maxRows; ++r) {
    SplitCells(lines[r].second, form.cut, cells);
    for (std::string& c : cells) c = form.Text(c);
    p.rows.push_back(cells);
  }
  p.columns = p.names.size();
  for (const auto& row : p.rows) p.columns = std::max(p.columns, row.size());
  p.names.resize(p.columns);
  return p;
}

bool IsNumberOrMissing(std::string_view cell, bool decimalComma) {
  double v;
  return IsMissing(cell) || CellNumber(cell, v, decimalComma);
}

ColumnMapping GuessColumns(const TablePreview& preview) {
  const size_t n = preview.columns;
  std::vector<bool> numeric(n, !preview.rows.empty()), used(n, false);
  for (const auto& row : preview.rows)
    for (size_t c = 0; c < n; ++c)
      if (c < row.size() && !IsNumberOrMissing(row[c], preview.decimalComma)) numeric[c] = false;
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
  size_t byName[3] = {named({"x", "lon", "long", "longitude", "easting", "経度"}), n, n};
  if (byName[0] < n) used[byName[0]] = true;
  byName[1] = named({"y", "lat", "latitude", "northing", "緯度"});
  if (byName[1] < n) used[byName[1]] = true;
  byName[2] = named({"z", "depth", "elevation", "elev", "height", "altitude", "alt", "深さ", "標高", "高さ"});
  if (byName[2] < n) used[byName[2]] = true;
  // Record numbers are no axis and no value; nor is a column without a name below a row of
  // names (the row names R writes first).
  const size_t id = named({"id", "no", "no.", "index", "#", "n", "番号"});
  if (id < n) used[id] = true;
  for (size_t c = 0; c < n && preview.header; ++c)
    if (Trim(preview.names[c]).empty()) used[c] = true;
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

  // Lines, blank and comment ones skipped; the first may be the header.
  const auto lines = TableLines(bytes, SIZE_MAX, mapping.comment);
  if (lines.empty()) return refuse("no line");
  const TableForm form = FormOf(bytes, lines, mapping.separator, mapping.decimalComma);
  if (mapping.matrix) return MatrixToGraphData(lines, form, mapping.header, title, graphData);
  std::vector<std::string> header, cells;
  SplitCells(lines[0].second, form.cut, header);
  const bool named = HeaderOf(mapping.header, header, form.decimalComma);
  if (!named) header.clear();
  for (std::string& name : header) name = form.Text(name);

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
    SplitCells(lines[r].second, form.cut, cells);
    widest = std::max(widest, cells.size());
    for (size_t k = 0; k < index.size(); ++k) {
      double v = std::nan("");
      const bool present = index[k] < cells.size() && !IsMissing(cells[index[k]]);
      if (present && !CellNumber(cells[index[k]], v, form.decimalComma)) {
        graphData.clear();
        return refuse("line " + std::to_string(lines[r].first) + ", column \"" + wanted[k] + "\": \"" +
                      form.Text(cells[index[k]].substr(0, 40)) +
                      "\" is not a number (NA, NaN or an empty cell is a missing value)" +
                      (form.decimalComma ? "; the numbers are read with a decimal comma" : ""));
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
