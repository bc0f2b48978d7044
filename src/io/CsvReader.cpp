// Graph data file reader: head rules, the sixteen layouts, element groups, sectioned files with
// numbered points and the hand-over to the data set.
#include "io/CsvReader.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "platform/FieldNumbers.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace tarvex {

namespace {

double Num(std::string_view f) { return ParseFieldNumber(f.data(), f.data() + f.size()); }
int Int(std::string_view f) { return ParseInt(f.data(), f.data() + f.size()); }

// Line-1 test: all of "1234567890.-+", or a first other byte inside the field that is an
// exponent letter (e, E, d or D); the bytes after it are not looked at.
bool IsNumericField(std::string_view f) {
  static constexpr std::string_view kSet = "1234567890.-+";
  size_t p = 0;
  while (p < f.size() && kSet.find(f[p]) != std::string_view::npos) ++p;
  if (p == f.size()) return true;
  if (p == 0 || p == f.size() - 1) return false;
  char c = f[p];
  return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// Visits the fields of a line in order, cut as TextFileBuffer::SplitFields cuts them, without
// collecting them, so a line of millions of fields costs no memory of its own. Returns how many
// there are, or 0 when one reaches kMaxField bytes: the line then has no fields, although visit
// may have seen some of them already.
template <class Visit>
size_t ForEachField(std::string_view line, Visit&& visit) {
  const char* p = line.data();
  const char* end = p + line.size();
  size_t n = 0;
  while (p < end) {
    while (p < end && TextFileBuffer::IsSeparator(*p)) ++p;
    if (p == end) break;
    const char* f = p;
    while (p < end && !TextFileBuffer::IsSeparator(*p)) ++p;
    if (static_cast<size_t>(p - f) >= TextFileBuffer::kMaxField) return 0;
    visit(std::string_view(f, static_cast<size_t>(p - f)));
    ++n;
  }
  return n;
}

// No layout reads more than this many fields of a line through the field list (matrices, which
// use every field, visit them instead).
constexpr size_t kKeptFields = 8;

// Room for `more` further elements, growing by half at least: one huge matrix row gets exactly
// its size in one step instead of the doubling that would hold three times its points at once.
template <class V>
void ReserveMore(V& v, size_t more) {
  const size_t need = v.size() + more;
  if (need > v.capacity()) v.reserve(std::max(need, v.capacity() + v.capacity() / 2));
}

// The x values of a matrix's x line, converted only as far as its rows use them.
class LazyXLine {
 public:
  LazyXLine(std::string_view line, bool skipCorner) : p_(line.data()), end_(line.data() + line.size()) {
    if (skipCorner) Next();
  }
  double At(size_t j) {
    while (xs_.size() <= j) xs_.push_back(Next());
    return xs_[j];
  }

 private:
  // The next field's number (the line is known to hold enough fields, none too long).
  double Next() {
    while (p_ < end_ && TextFileBuffer::IsSeparator(*p_)) ++p_;
    const char* f = p_;
    while (p_ < end_ && !TextFileBuffer::IsSeparator(*p_)) ++p_;
    return ParseFieldNumber(f, p_);
  }
  const char* p_;
  const char* end_;
  std::vector<double> xs_;
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Upper bound of the data lines with `fields` fields in `bytes` bytes (each field and its cut
// take at least 2 bytes), for reserving the lists once.
size_t MaxRows(size_t bytes, size_t fields) { return bytes / (2 * fields) + 1; }

// The first line start at or after p: just past the next LF, or past a lone CR when the rest
// has no LF at all (an LF always ends a line, whether or not a CR precedes it).
const char* LineStartAfter(const char* p, const char* end) {
  if (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) return static_cast<const char*>(lf) + 1;
  if (const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p))) return static_cast<const char*>(cr) + 1;
  return end;
}

// Slices of a point list read with room for its rows opened one slice at a time.
constexpr size_t kMinGroupSlice = size_t{4} << 10;  // bytes, after the first group boundary
constexpr size_t kMemorySlice = size_t{16} << 20;   // bytes, when room for the whole rest is refused

// End of a slice of about `bytes` from p: the start of the line after the first line end at or
// after p + bytes (CR LF counts as one, as when lines are cut), or end. It looks no further
// than that line end, so slicing stays linear in the file whatever its line ends are.
const char* SliceEnd(const char* p, const char* end, size_t bytes) {
  if (static_cast<size_t>(end - p) <= bytes) return end;
  const char* q = p + bytes;
  while (q < end && *q != '\r' && *q != '\n') ++q;
  if (q == end) return end;
  return q + ((*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entry points

bool CCSVReader::ParseGuarded(bool& outOfMemory) {
  outOfMemory = false;
  CheckLoadCancel();
  ReportLoadStage(LoadStage::kParsing);
  bool ok = false;
  try {
    ok = Parse();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const std::length_error&) {
    outOfMemory = true;
  }
  buffer_->Release();
  if (outOfMemory) lists_ = PointList{};
  return ok;
}

bool CCSVReader::ReadFile(TextFileBuffer& file, Messages& messages) {
  buffer_ = &file;
  messages_ = &messages;
  bool outOfMemory = false;
  const bool ok = ParseGuarded(outOfMemory);
  // Data too large for memory is one of the reasons the open message gives.
  if (outOfMemory) messages.Add(kMsgCannotOpen);
  buffer_ = &ownBuffer_;
  return ok;
}

bool CCSVReader::ReadBytes(std::string_view bytes, Messages& messages) {
  buffer_ = &ownBuffer_;
  buffer_->SetBytes(bytes);
  messages_ = &messages;
  bool outOfMemory = false;
  return ParseGuarded(outOfMemory);
}

void CCSVReader::Fail(const char* message, const std::string& reason) const { messages_->Add(message, reason); }

bool CCSVReader::Refuse(const std::string& reason) const {
  NoteFailureReason(reason);
  return false;
}

size_t CCSVReader::CurrentLineNumber() const {
  const std::string_view b = buffer_->Bytes();
  const size_t end = std::min(buffer_->Current().start, b.size());
  // Lines end at LF, CR LF or a lone CR, as the buffer cuts them.
  size_t n = 1;
  for (size_t i = 0; i < end; ++i) n += b[i] == '\n' || (b[i] == '\r' && (i + 1 >= b.size() || b[i + 1] != '\n'));
  return n;
}

std::string CCSVReader::AtLine() const { return "line " + std::to_string(CurrentLineNumber()) + ": "; }

bool CCSVReader::NextDataLine() {
  // A load that was asked to stop ends here within a few thousand lines.
  thread_local unsigned linesSinceCheck = 0;
  if ((++linesSinceCheck & 0x3FFF) == 0) CheckLoadCancel();
  while (buffer_->ReadLine()) {
    std::string_view line = buffer_->CurrentBytes();
    if (line.empty()) return true;
    char c = line[0];
    if (c == '[') return false;
    if (c == '!' || c == '%') continue;
    return true;
  }
  return false;
}

size_t CCSVReader::SplitCurrent() {
  // All fields are counted, only the first few kept.
  fields_.clear();
  const size_t n = ForEachField(buffer_->CurrentBytes(), [this](std::string_view f) {
    if (fields_.size() < kKeptFields) fields_.push_back(f);
  });
  if (n == 0) fields_.clear();
  return n;
}

bool CCSVReader::Parse() {
  lists_ = PointList{};
  pointNumbers_ = BigVector<int32_t>();
  formatType_ = fileFormatType_ = kFormatMatrix;
  layout_ = nullptr;
  structureType_ = kStructureGrid;
  headPresent_ = false;
  headerText1_.clear();
  headerText2_.clear();
  gridColumns_ = gridRows_ = 0;
  bounds_ = PointBounds{};
  projection_ = {0, 0, 1};
  sortedRenumbering_ = false;
  groupStart_ = 0;
  groupSucceeded_ = groupingFailed_ = false;
  dataNumbers_.clear();
  dataValues_.clear();

  if (!ParseHead()) return false;
  fileFormatType_ = formatType_;
  bool ok = false;
  layout_ = FindGraphLayout(formatType_);
  switch (layout_->reading) {
    case LayoutReading::Matrix:
      ok = headPresent_ ? ReadMatrix() : ReadBareMatrix();
      break;
    case LayoutReading::StepMatrix:
      ok = ReadStepMatrix();
      break;
    case LayoutReading::PointList:
      ok = ReadPointList();
      break;
    case LayoutReading::Segments:
      ok = ReadSegments();
      break;
    case LayoutReading::PlanePoints:
      ok = ReadPlanePoints();
      break;
    case LayoutReading::Sections:
      ok = ReadSections();
      break;
    case LayoutReading::NumberedSections:
      ok = ReadNumberedSections();
      break;
  }
  if (!ok) return false;
  bounds_ = ComputePointBounds(lists_.xyz.data(), lists_.Count());
  return true;
}

bool CCSVReader::ParseHead() {
  if (!buffer_->ReadLine()) return Refuse("the file holds no line");
  const size_t n = SplitCurrent();
  if (n < 2)
    return Refuse("line 1 has " + std::to_string(n) + " field" + (n == 1 ? "" : "s") +
                  "; expected \"FormatType,<layout>\" or a line of at least 3 numbers");
  bool text = n <= 2;
  if (!text) ForEachField(buffer_->CurrentBytes(), [&text](std::string_view f) { text = text || !IsNumericField(f); });
  if (!text) {
    formatType_ = n == 3 ? kFormatScattered : n == 4 ? kFormatScatteredValue : kFormatMatrix;
    // Data start at line 1: rewind so the layout reader sees it again.
    buffer_->Rewind();
    return true;
  }
  headPresent_ = true;
  formatType_ = Int(fields_[1]);
  if (!FindGraphLayout(formatType_)) {
    // Quoted in UTF-8, decoded as the file's texts are, and cut where a character ends.
    auto text = [&](std::string_view bytes, size_t most) {
      std::string t = DecodeText(bytes.substr(0, 2 * most), buffer_->Encoding());
      if (t.size() > most) {
        size_t cut = most;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        t.resize(cut);
      }
      return t;
    };
    return Refuse("line 1 \"" + text(buffer_->CurrentBytes(), 80) + "\" gives FormatType " +
                  std::to_string(formatType_) + " (from \"" + text(fields_[1], 40) +
                  "\"), which is no layout; expected 1-6, 23, 32, 33, 52, 102, 103, 112, 113, 200 or 201");
  }
  if (!buffer_->ReadLine()) return Refuse("the file ends at line 2, inside its three head lines");
  headerText1_ = buffer_->LineText(buffer_->Current().start, buffer_->Current().end);
  if (!buffer_->ReadLine()) return Refuse("the file ends at line 3, inside its three head lines");
  headerText2_ = buffer_->LineText(buffer_->Current().start, buffer_->Current().end);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Matrices

bool CCSVReader::ReadMatrix() {
  if (!NextDataLine()) return Refuse("no x line after the head (a corner cell and the x values)");
  const std::string_view xLine = buffer_->CurrentBytes();
  const size_t n = ForEachField(xLine, [](std::string_view) {});
  if (n < 2)
    return Refuse(AtLine() + "the x line has " + std::to_string(n) + " field; expected a corner cell and x values");
  const bool leadingComma = xLine[0] == ',';
  const size_t m = leadingComma ? n : n - 1;
  LazyXLine xs(xLine, !leadingComma);
  while (NextDataLine()) {
    const std::string_view line = buffer_->CurrentBytes();
    const size_t f = ForEachField(line, [](std::string_view) {});
    if (f < 3) continue;
    ReserveMore(lists_.xyz, 3 * std::min(f - 1, m));
    double y = 0;
    size_t j = 0;
    ForEachField(line, [&](std::string_view field) {
      if (j == 0)
        y = Num(field);
      else if (j - 1 < m)
        lists_.xyz.insert(lists_.xyz.end(), {xs.At(j - 1), y, Num(field)});
      ++j;
    });
  }
  if (WholeListGrid(lists_, gridColumns_, gridRows_))
    structureType_ = kStructureGrid;
  else
    structureType_ = kStructureScatter;
  return true;
}

bool CCSVReader::ReadBareMatrix() {
  double row = 0;
  while (NextDataLine()) {
    const std::string_view line = buffer_->CurrentBytes();
    const size_t f = ForEachField(line, [](std::string_view) {});
    if (f < 2) continue;
    ReserveMore(lists_.xyz, 3 * f);
    double c = 0;
    ForEachField(line, [&](std::string_view field) {
      lists_.xyz.insert(lists_.xyz.end(), {c, row, Num(field)});
      c += 1;
    });
    row += 1;
  }
  structureType_ = WholeListGrid(lists_, gridColumns_, gridRows_) ? kStructureGrid : kStructureScatter;
  return true;
}

bool CCSVReader::ReadStepMatrix() {
  if (!NextDataLine()) return Refuse("no x start and step line after the head");
  if (SplitCurrent() < 2) return Refuse(AtLine() + "expected the x start and step (2 fields)");
  const double x0 = Num(fields_[0]), dx = Num(fields_[1]);
  if (!NextDataLine()) return Refuse("no y start and step line after the x line");
  if (SplitCurrent() < 2) return Refuse(AtLine() + "expected the y start and step (2 fields)");
  double y = Num(fields_[0]);
  const double dy = Num(fields_[1]);
  while (NextDataLine()) {
    const std::string_view line = buffer_->CurrentBytes();
    const size_t f = ForEachField(line, [](std::string_view) {});
    if (f < 2) continue;
    ReserveMore(lists_.xyz, 3 * f);
    // Repeated addition, as the files' producers compute their coordinates.
    double x = x0;
    ForEachField(line, [&](std::string_view field) {
      lists_.xyz.insert(lists_.xyz.end(), {x, y, Num(field)});
      x += dx;
    });
    y += dy;
  }
  structureType_ = WholeListGrid(lists_, gridColumns_, gridRows_) ? kStructureGrid : kStructureScatter;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Point lists and element groups

bool CCSVReader::CloseGroup() {
  ReportLoadStage(LoadStage::kTriangulating);
  const bool grid = layout_->groups == LayoutGroups::Grid;
  bool ok = grid ? GroupGrid(lists_, groupStart_) : GroupTriangulate(lists_, groupStart_);
  if (ok) {
    formatType_ = kFormatSections;
    structureType_ = kStructureMesh;
    groupStart_ = lists_.Count();
    groupSucceeded_ = true;
  } else {
    formatType_ = fileFormatType_;
    groupStart_ = 0;
  }
  return ok;
}

// Single pass over point-list lines: finds line ends and cuts and converts fields together,
// writing points and value rows through out (room for MaxRows(end - p, layout.need) rows).
// Stops at the end, at the settings block, or (when asked) at an element-group boundary.
CCSVReader::RangeStop CCSVReader::ParseListRange(const ListLayout& layout, const char* p, const char* end,
                                                 RowOut& out) {
  double v[7];
  const size_t width = layout.need - 3;
  double* xyz = out.xyz + out.rows * 3;
  double* vals = out.values + out.rows * width;
  size_t rows = 0;
  RangeStop stop{RangeStop::End, end};
  while (p < end) {
    const char c0 = *p;
    if (c0 == '[') {
      stop = RangeStop{RangeStop::Settings, p};
      break;
    }
    const bool skip = c0 == '!' || c0 == '%' || c0 == '<';
    if (c0 == '<' && layout.groups) {
      const char* q = p;
      while (q < end && *q != '\r' && *q != '\n') ++q;
      if (q < end) q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
      stop = RangeStop{RangeStop::Boundary, q};
      break;
    }
    size_t fields = 0;
    bool tooLong = false;
    for (;;) {
      while (p < end && FieldByteClass(*p) == kFieldByteSeparator) ++p;
      if (p >= end || FieldByteClass(*p) == kFieldByteLineEnd) break;
      if (!skip && fields < layout.need) {
        if (const char* after = ParseFixedE(p, end, v[fields])) {
          p = after;
          ++fields;
          continue;
        }
      }
      const char* f = p;
      while (p < end && FieldByteClass(*p) == kFieldByteOrdinary) ++p;
      if (skip) continue;
      if (static_cast<size_t>(p - f) >= TextFileBuffer::kMaxField) tooLong = true;
      if (fields < layout.need) v[fields] = ParseFieldNumber(f, p);
      ++fields;
    }
    if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    if (skip || tooLong || fields < layout.need) continue;
    xyz[0] = v[0];
    xyz[1] = v[1];
    xyz[2] = v[2];
    xyz += 3;
    for (size_t k = 0; k < width; ++k) vals[k] = layout.clamp ? std::clamp(v[3 + k], 0.0, 1.0) : v[3 + k];
    vals += width;
    if ((++rows & 0xFFFF) == 0) CheckLoadCancel();
  }
  out.rows += rows;
  return stop;
}

size_t CCSVReader::OpenRows(size_t extra) {
  const size_t n = lists_.Count();
  const size_t w = static_cast<size_t>(lists_.valueWidth);
  // Default-initialised growth: capacity that is never written costs no memory.
  try {
    lists_.xyz.resize((n + extra) * 3);
    lists_.values.resize((n + extra) * w);
  } catch (...) {
    CloseRows(n);
    throw;
  }
  return n;
}

void CCSVReader::CloseRows(size_t rows) {
  lists_.xyz.resize(rows * 3);
  lists_.values.resize(rows * static_cast<size_t>(lists_.valueWidth));
}

void CCSVReader::HandleBoundary() {
  // A boundary with no points since the last one closes nothing.
  if (!groupingFailed_ && lists_.Count() > groupStart_ && !CloseGroup()) groupingFailed_ = true;
}

CCSVReader::RangeStop CCSVReader::ParseWithGroups(const ListLayout& layout, const char* p, const char* end) {
  // Bytes of the last closed element group (0 before the first boundary) and where the
  // current one began.
  size_t groupBytes = 0;
  const char* groupBegin = p;
  for (;;) {
    // Room for every row the rest could hold. Once groups are seen, only for a slice of a few
    // groups' size, growing with the current group: room for the whole rest at every boundary
    // would cost time in proportion to the file for each group. Where that much address space
    // is refused (a file near the size of memory), the rest is read in slices and the lists
    // grow as they fill.
    const char* stopAt = end;
    if (groupBytes > 0)
      stopAt = SliceEnd(p, end, std::max({kMinGroupSlice, 4 * groupBytes, static_cast<size_t>(p - groupBegin)}));
    size_t n = 0;
    try {
      n = OpenRows(MaxRows(static_cast<size_t>(stopAt - p), layout.need));
    } catch (const std::bad_alloc&) {
      stopAt = SliceEnd(p, stopAt, kMemorySlice);
      n = OpenRows(MaxRows(static_cast<size_t>(stopAt - p), layout.need));
    } catch (const std::length_error&) {
      stopAt = SliceEnd(p, stopAt, kMemorySlice);
      n = OpenRows(MaxRows(static_cast<size_t>(stopAt - p), layout.need));
    }
    RowOut out{lists_.xyz.data(), lists_.values.data(), n};
    const RangeStop stop = ParseListRange(layout, p, stopAt, out);
    CloseRows(out.rows);
    if (stop.kind == RangeStop::End && stopAt != end) {
      p = stopAt;
      continue;
    }
    if (stop.kind != RangeStop::Boundary) return stop;
    HandleBoundary();
    p = stop.next;
    groupBytes = static_cast<size_t>(p - groupBegin);
    groupBegin = p;
  }
}

bool CCSVReader::ReadPointList() {
  const size_t need = layout_->fields;
  const int width = layout_->valueWidth;
  lists_.valueWidth = width;
  const std::string_view bytes = buffer_->Bytes();
  const char* p = bytes.data() + buffer_->NextPosition();
  const char* const end = bytes.data() + bytes.size();
  const ListLayout layout{need, layout_->clamp, layout_->groups != LayoutGroups::None};
  constexpr size_t kParallelBytes = size_t{8} << 20;
  bool done = false;
  if (static_cast<size_t>(end - p) >= kParallelBytes && std::thread::hardware_concurrency() >= 2) {
    // Big files: the second half is cut and converted on another core, straight into the
    // point list behind the room the first half can need (no more rows than its lines); the
    // gap, if any, is closed afterwards. Both halves stop at their first group boundary or
    // the settings block; what follows a boundary in the first half is read here in order.
    const char* mid = LineStartAfter(p + (end - p) / 2, end);
    const size_t firstRoom = MaxRows(static_cast<size_t>(mid - p), need);
    const size_t secondRoom = MaxRows(static_cast<size_t>(end - mid), need);
    bool room = true;
    try {
      OpenRows(firstRoom + secondRoom);
    } catch (const std::bad_alloc&) {
      room = false;
    } catch (const std::length_error&) {
      room = false;
    }
    RowOut first{lists_.xyz.data(), lists_.values.data(), 0};
    RowOut second{lists_.xyz.data(), lists_.values.data(), 0};
    size_t secondAt = 0;
    RangeStop secondStop{RangeStop::End, end};
    bool secondFailed = false;
    std::thread worker;
    const std::atomic<bool>* cancel = CurrentLoadCancel();
    auto readSecond = [&] {
      ScopedLoadControl control(cancel, nullptr);
      try {
        secondAt = std::min(firstRoom, CountLineEnds(p, mid));
        second.rows = secondAt;
        secondStop = ParseListRange(layout, mid, end, second);
      } catch (...) {
        secondFailed = true;
      }
    };
    try {
      if (room) worker = std::thread(readSecond);
    } catch (const std::system_error&) {
    }
    if (worker.joinable()) {
      RangeStop firstStop{RangeStop::End, mid};
      try {
        firstStop = ParseListRange(layout, p, mid, first);
      } catch (...) {
        worker.join();
        throw;
      }
      worker.join();
      if (secondFailed) throw std::bad_alloc();
      done = true;
      const size_t k1 = first.rows, k2 = second.rows - secondAt;
      if (firstStop.kind == RangeStop::End) {
        if (secondAt > k1) {
          const size_t w = static_cast<size_t>(width);
          std::memmove(lists_.xyz.data() + k1 * 3, lists_.xyz.data() + secondAt * 3, k2 * 3 * sizeof(double));
          if (w > 0)
            std::memmove(lists_.values.data() + k1 * w, lists_.values.data() + secondAt * w, k2 * w * sizeof(double));
        }
        CloseRows(k1 + k2);
        if (secondStop.kind == RangeStop::Boundary) {
          HandleBoundary();
          ParseWithGroups(layout, secondStop.next, end);
        }
      } else {
        CloseRows(k1);
        if (firstStop.kind == RangeStop::Boundary) {
          HandleBoundary();
          ParseWithGroups(layout, firstStop.next, end);
        }
      }
    } else {
      CloseRows(0);
    }
  }
  if (!done) ParseWithGroups(layout, p, end);
  if (lists_.Count() > static_cast<size_t>(INT32_MAX)) return false;
  // Groups are prepared in memory of their own; the file's bytes can go now.
  if (groupSucceeded_ || groupingFailed_) buffer_->Release();

  if (groupSucceeded_ && !groupingFailed_) {
    if (lists_.Count() == groupStart_) return true;  // the file ended right after a group
    if (CloseGroup()) return true;
    // The whole list is prepared again below; the earlier groups' elements would name points
    // that the sort moves, so they go.
    lists_.elements.clear();
  } else if (groupingFailed_) {
    structureType_ = kStructureScatter;
    return true;
  }
  if (layout_->structure == kStructureVectorPoints) {
    structureType_ = kStructureVectorPoints;
    return true;
  }
  // The file's bytes are done with: their pages hold the sort's records.
  const size_t rows = lists_.Count();
  SortAndStrip(lists_, 0, false, buffer_->ReusableMemory());
  buffer_->Release();
  if (lists_.Count() < rows) {
    const size_t merged = rows - lists_.Count();
    notes_.push_back(std::to_string(rows) + " rows, " + std::to_string(lists_.Count()) +
                     " points: " + std::to_string(merged) + (merged == 1 ? " row repeats" : " rows repeat") +
                     " the x, y and z of another and " + (merged == 1 ? "is" : "are") + " merged into it");
  }
  if (layout_->structure == kStructureColorPoints) {
    structureType_ = kStructureColorPoints;
  } else if (layout_->groups == LayoutGroups::Triangulate) {
    if (lists_.Count() > 2) {
      ReportLoadStage(LoadStage::kTriangulating);
      const size_t before = lists_.Count();
      if (GroupTriangulate(lists_, 0) && lists_.Count() < before) {
        const size_t left = before - lists_.Count();
        notes_.push_back(std::to_string(left) + (left == 1 ? " point lies" : " points lie") +
                         " at the x and y of another and " + (left == 1 ? "is" : "are") +
                         " left out of the surface (the smallest z of each place stays)");
      }
    }
    structureType_ = lists_.elements.empty() ? kStructureScatter : kStructureMesh;
  } else {
    structureType_ = WholeListGrid(lists_, gridColumns_, gridRows_) ? kStructureGrid : kStructureScatter;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Line segments and plane triangulation

bool CCSVReader::ReadSegments() {
  const bool withValues = layout_->valueWidth > 0;
  const size_t need = layout_->fields;
  lists_.valueWidth = layout_->valueWidth;
  while (NextDataLine()) {
    if (SplitCurrent() < need) continue;
    double v[6];
    for (int k = 0; k < 6; ++k) v[k] = Num(fields_[static_cast<size_t>(k)]);
    lists_.xyz.insert(lists_.xyz.end(), v, v + 6);
    if (withValues) lists_.values.insert(lists_.values.end(), {Num(fields_[6]), Num(fields_[7])});
  }
  const size_t n = lists_.Count();
  if (n < 2) return Refuse("no segment line of " + std::to_string(need) + " fields after the head");
  if (n > static_cast<size_t>(INT32_MAX)) return false;
  lists_.elements.reserve(n / 2);
  for (size_t j = 0; j < n / 2; ++j) {
    uint32_t idx[2] = {static_cast<uint32_t>(2 * j), static_cast<uint32_t>(2 * j + 1)};
    AppendElement(lists_.elements, 2, idx);
  }
  MergeEndpoints(lists_);
  structureType_ = kStructureMesh;
  return true;
}

bool CCSVReader::ReadPlanePoints() {
  const bool withValues = layout_->valueWidth > 0;
  if (!NextDataLine()) return Refuse("no direction line after the head");
  if (SplitCurrent() < 3) return Refuse(AtLine() + "expected the plane's direction (3 fields)");
  double d[3] = {Num(fields_[0]), Num(fields_[1]), Num(fields_[2])};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(len >= kEqualityThreshold) || !std::isfinite(len))
    return Refuse(AtLine() + "the direction has no length and no direction");
  for (double& c : d) c /= len;
  const size_t need = layout_->fields;
  lists_.valueWidth = layout_->valueWidth;
  while (NextDataLine()) {
    if (SplitCurrent() < need) continue;
    lists_.xyz.insert(lists_.xyz.end(), {Num(fields_[0]), Num(fields_[1]), Num(fields_[2])});
    if (withValues) lists_.values.push_back(Num(fields_[3]));
  }
  if (lists_.Count() < 2)
    return Refuse(std::to_string(lists_.Count()) + " point line" + (lists_.Count() == 1 ? "" : "s") + " of " +
                  std::to_string(need) + " fields; a plane needs at least 3 points");
  if (lists_.Count() > static_cast<size_t>(INT32_MAX)) return false;
  ReportLoadStage(LoadStage::kTriangulating);
  if (!PlaneTriangulate(lists_, d))
    return Refuse("the " + std::to_string(lists_.Count()) +
                  " points make no triangle in the plane across the direction");
  projection_ = {d[0], d[1], d[2]};
  structureType_ = kStructureMesh;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Sectioned files

namespace {
enum class Section { None, Point, Element, Data };

Section SectionOf(std::string_view tag) {
  tag = tag.substr(0, 255);
  if (StartsWith(tag, "<point>")) return Section::Point;
  if (StartsWith(tag, "<element>")) return Section::Element;
  if (StartsWith(tag, "<data>")) return Section::Data;
  return Section::None;
}
}  // namespace

bool CCSVReader::ReadSections() {
  Section section = Section::None;
  lists_.valueWidth = 1;
  while (NextDataLine()) {
    std::string_view line = buffer_->CurrentBytes();
    const size_t f = SplitCurrent();
    if (!line.empty() && line[0] == '<') {
      section = f > 0 ? SectionOf(fields_[0]) : Section::None;
      continue;
    }
    switch (section) {
      case Section::Point:
        if (f >= 3) lists_.xyz.insert(lists_.xyz.end(), {Num(fields_[0]), Num(fields_[1]), Num(fields_[2])});
        break;
      case Section::Element:
        if (f >= 2) {
          uint32_t idx[4];
          const size_t k = std::min<size_t>(f, 4);
          for (size_t i = 0; i < k; ++i) idx[i] = static_cast<uint32_t>(Int(fields_[i]));
          AppendElement(lists_.elements, static_cast<int>(k), idx);
        }
        break;
      case Section::Data:
        if (f >= 1) lists_.values.push_back(Num(fields_[0]));
        break;
      case Section::None:
        break;
    }
  }
  const size_t n = lists_.Count();
  if (!lists_.values.empty() && lists_.values.size() != n) {
    Fail(kMsgPointDataCount,
         "<data> holds " + std::to_string(lists_.values.size()) + " values for " + std::to_string(n) + " points");
    return false;
  }
  if (n < 3) {
    Fail(kMsgTooFewPoints, "<point> holds " + std::to_string(n) + " points of 3 fields; a mesh needs at least 3");
    return false;
  }
  if (lists_.elements.empty()) {
    Fail(kMsgNoElements, "no <element> line of 2 to 4 indices");
    return false;
  }
  for (size_t j = 0; j < lists_.elements.size(); ++j) {
    const GraphElement& e = lists_.elements[j];
    const int k = ElementPointCount(e.Type);
    for (int i = 0; i < k; ++i) {
      const int64_t idx = static_cast<int32_t>(e.Index[i]);
      if (idx < 0 || static_cast<uint64_t>(idx) >= n) {
        Fail(kMsgElementPointNumber, "element " + std::to_string(j + 1) + " names point " + std::to_string(idx) +
                                         "; the points are 0 to " + std::to_string(n - 1));
        return false;
      }
    }
  }
  structureType_ = kStructureMesh;
  return true;
}

bool CCSVReader::ReadNumberedSections() {
  Section section = Section::None;
  lists_.valueWidth = 1;
  size_t plainRows = 0;
  while (NextDataLine()) {
    std::string_view line = buffer_->CurrentBytes();
    const size_t f = SplitCurrent();
    if (!line.empty() && line[0] == '<') {
      section = f > 0 ? SectionOf(fields_[0]) : Section::None;
      continue;
    }
    switch (section) {
      case Section::Point:
        if (f >= 4) {
          pointNumbers_.push_back(Int(fields_[0]));
          lists_.xyz.insert(lists_.xyz.end(), {Num(fields_[1]), Num(fields_[2]), Num(fields_[3])});
        }
        break;
      case Section::Element:
        if (f >= 2) {
          uint32_t idx[4];
          const size_t k = std::min<size_t>(f, 4);
          for (size_t i = 0; i < k; ++i) idx[i] = static_cast<uint32_t>(Int(fields_[i]));
          AppendElement(lists_.elements, static_cast<int>(k), idx);
        }
        break;
      case Section::Data:
        if (f == 1) {
          lists_.values.push_back(Num(fields_[0]));
          ++plainRows;
        } else if (f >= 2) {
          dataNumbers_.push_back(Int(fields_[0]));
          dataValues_.push_back(Num(fields_[1]));
        }
        break;
      case Section::None:
        break;
    }
  }
  const size_t n = lists_.Count();
  const size_t rows = plainRows + dataNumbers_.size();
  if (rows > 0) {
    if (dataNumbers_.empty()) {
      if (rows != n) {
        Fail(kMsgPointDataCount,
             "<data> holds " + std::to_string(rows) + " values for " + std::to_string(n) + " points");
        return false;
      }
    } else if (plainRows != 0) {
      // Numbered and unnumbered data lines mixed.
      Fail(kMsgDataPointNumber, "<data> mixes " + std::to_string(plainRows) + " lines without a point number and " +
                                    std::to_string(dataNumbers_.size()) + " with one");
      return false;
    }
  }
  if (n < 2) {
    Fail(kMsgTooFewPoints, "<point> holds " + std::to_string(n) + " numbered points; a mesh needs at least 2");
    return false;
  }
  if (lists_.elements.empty()) {
    Fail(kMsgNoElements, "no <element> line of 2 to 4 point numbers");
    return false;
  }
  if (n > static_cast<size_t>(INT32_MAX)) return false;
  const auto [lo, hi] = std::minmax_element(pointNumbers_.begin(), pointNumbers_.end());
  const int64_t range = int64_t{*hi} - int64_t{*lo} + 1;
  // A table of positions over min..max costs 4 bytes per number in the range; beyond a few
  // times the points' own size a sorted list of the numbers does the same work.
  const int64_t tableLimit = std::max<int64_t>(int64_t{1} << 16, static_cast<int64_t>(n) * 8);
  bool ok = range <= tableLimit ? RenumberByTable(*lo, range) : RenumberBySortedNumbers();
  if (!ok) return false;
  structureType_ = kStructureMesh;
  return true;
}

bool CCSVReader::RenumberByTable(int32_t minNumber, int64_t range) {
  const size_t n = lists_.Count();
  std::vector<int32_t> table(static_cast<size_t>(range), -1);
  auto slot = [&](int32_t number) -> int32_t* {
    int64_t off = int64_t{number} - minNumber;
    return off < 0 || off >= range ? nullptr : &table[static_cast<size_t>(off)];
  };
  for (size_t i = 0; i < n; ++i) {
    int32_t* s = slot(pointNumbers_[i]);
    if (*s >= 0) {
      Fail(kMsgDataPointNumber, "point number " + std::to_string(pointNumbers_[i]) + " is given to points " +
                                    std::to_string(*s + 1) + " and " + std::to_string(i + 1));
      return false;
    }
    *s = static_cast<int32_t>(i);
  }
  if (!dataNumbers_.empty()) {
    lists_.values.assign(n, 0.0);
    for (size_t k = 0; k < dataNumbers_.size(); ++k) {
      int32_t* s = slot(dataNumbers_[k]);
      if (!s || *s < 0) {
        Fail(kMsgDataPointNumber, "<data> line " + std::to_string(k + 1) + " names point number " +
                                      std::to_string(dataNumbers_[k]) + ", which no point has");
        return false;
      }
      lists_.values[static_cast<size_t>(*s)] = dataValues_[k];
    }
  }
  for (size_t j = 0; j < lists_.elements.size(); ++j) {
    GraphElement& e = lists_.elements[j];
    const int k = ElementPointCount(e.Type);
    for (int i = 0; i < k; ++i) {
      int32_t* s = slot(static_cast<int32_t>(e.Index[i]));
      if (!s || *s < 0) {
        Fail(kMsgDataPointNumber, "element " + std::to_string(j + 1) + " names point number " +
                                      std::to_string(static_cast<int32_t>(e.Index[i])) + ", which no point has");
        return false;
      }
      e.Index[i] = static_cast<uint32_t>(*s);
    }
  }
  return true;
}

bool CCSVReader::RenumberBySortedNumbers() {
  sortedRenumbering_ = true;
  const size_t n = lists_.Count();
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return pointNumbers_[a] < pointNumbers_[b]; });
  for (size_t i = 1; i < n; ++i) {
    if (pointNumbers_[order[i]] == pointNumbers_[order[i - 1]]) {
      Fail(kMsgPointNumber, "point number " + std::to_string(pointNumbers_[order[i]]) + " is given to points " +
                                std::to_string(order[i - 1] + 1) + " and " + std::to_string(order[i] + 1));
      return false;
    }
  }
  // Points, their numbers and their value rows in ascending number order.
  BigVector<double> xyz(n * 3);
  BigVector<int32_t> numbers(n);
  for (size_t i = 0; i < n; ++i) {
    std::copy_n(lists_.xyz.data() + order[i] * size_t{3}, 3, xyz.data() + i * 3);
    numbers[i] = pointNumbers_[order[i]];
  }
  if (lists_.ValuesTravel()) {
    BigVector<double> rows(n);
    for (size_t i = 0; i < n; ++i) rows[i] = lists_.values[order[i]];
    lists_.values.swap(rows);
  }
  lists_.xyz.swap(xyz);
  pointNumbers_.swap(numbers);
  auto find = [&](int32_t number) -> int64_t {
    auto it = std::lower_bound(pointNumbers_.begin(), pointNumbers_.end(), number);
    return it != pointNumbers_.end() && *it == number ? it - pointNumbers_.begin() : -1;
  };
  if (!dataNumbers_.empty()) {
    lists_.values.assign(n, 0.0);
    for (size_t k = 0; k < dataNumbers_.size(); ++k) {
      const int64_t pos = find(dataNumbers_[k]);
      if (pos < 0) {
        Fail(kMsgDataPointNumber, "<data> line " + std::to_string(k + 1) + " names point number " +
                                      std::to_string(dataNumbers_[k]) + ", which no point has");
        return false;
      }
      lists_.values[static_cast<size_t>(pos)] = dataValues_[k];
    }
  }
  for (GraphElement& e : lists_.elements) {
    const int k = ElementPointCount(e.Type);
    for (int i = 0; i < k; ++i) {
      const int64_t pos = find(static_cast<int32_t>(e.Index[i]));
      if (pos < 0) {
        Fail(kMsgElementPointNumber, "an element names point number " +
                                         std::to_string(static_cast<int32_t>(e.Index[i])) + ", which no point has");
        return false;
      }
      e.Index[i] = static_cast<uint32_t>(pos);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Hand-over

bool CCSVReader::CopyTo(CGraphDataSet& data) {
  const size_t n = lists_.Count();
  if (n == 0)
    return Refuse("no data line gave a point (FormatType " + std::to_string(formatType_) + ": lines of at least " +
                  std::to_string(layout_ ? layout_->fields : 3) + " fields)");
  if (n > static_cast<size_t>(INT32_MAX)) return false;
  if (lists_.elements.size() > static_cast<size_t>(INT32_MAX)) return false;
  data.PointCount = static_cast<int32_t>(n);
  data.Points = std::move(lists_.xyz);
  data.ElementCount = static_cast<int32_t>(lists_.elements.size());
  data.Elements = std::move(lists_.elements);
  const size_t rows = lists_.ValueRows();
  if (rows > 0 && rows == n) {
    data.ValueCount = static_cast<int32_t>(rows);
    data.ValueWidth = lists_.valueWidth;
    data.Values = std::move(lists_.values);
  } else {
    data.ValueCount = data.ValueWidth = 0;
    data.Values = BigVector<double>();
  }
  if (!pointNumbers_.empty() && pointNumbers_.size() == n) {
    data.PointNumberCount = static_cast<int32_t>(n);
    data.PointNumbers = std::move(pointNumbers_);
  } else {
    data.PointNumberCount = 0;
    data.PointNumbers = BigVector<int32_t>();
  }
  lists_ = PointList{};
  pointNumbers_ = BigVector<int32_t>();
  data.StructureType = structureType_;
  data.FormatType = formatType_;
  data.HeaderText1 = headerText1_;
  data.HeaderText2 = headerText2_;
  data.GridColumns = gridColumns_;
  data.GridRows = gridRows_;
  data.XMin = bounds_.xMin;
  data.XMax = bounds_.xMax;
  data.YMin = bounds_.yMin;
  data.YMax = bounds_.yMax;
  data.ZMin = bounds_.zMin;
  data.ZMax = bounds_.zMax;
  data.ProjectionDirection = projection_;
  data.LoadNotes.insert(data.LoadNotes.end(), notes_.begin(), notes_.end());
  return true;
}

bool ReadCsv(std::string_view bytes, CGraphDataSet& data, Messages& messages) {
  CCSVReader reader;
  return reader.ReadBytes(bytes, messages) && reader.CopyTo(data);
}

bool ReadCsv(TextFileBuffer& file, CGraphDataSet& data, Messages& messages) {
  CCSVReader reader;
  return reader.ReadFile(file, messages) && reader.CopyTo(data);
}

}  // namespace tarvex
