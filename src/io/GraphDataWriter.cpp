// Graph data file writer (see GraphDataWriter.h). The text is produced in chunks straight into
// the target, so large data sets never need the whole file in memory.
#include "io/GraphDataWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "data/PointPrep.h"
#include "platform/AtomicFile.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace tarvex {

namespace {

constexpr size_t kChunkBytes = 1 << 20;

// Line builder over the sink: lines end in CR LF, numbers use the C formats.
class LineOut {
 public:
  explicit LineOut(const ByteSink& sink) : sink_(sink) { buf_.reserve(kChunkBytes + 4096); }

  bool ok() const { return ok_; }
  void Text(std::string_view s) { buf_.append(s); }
  void Char(char c) { buf_.push_back(c); }
  void E(double v) { AppendE(buf_, v); }
  void Int(int64_t v) {
    char tmp[24];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    buf_.append(tmp, r.ptr);
  }
  void EndLine() {
    buf_.append("\r\n");
    if (buf_.size() >= kChunkBytes) Flush();
  }
  bool Flush() {
    if (ok_ && !buf_.empty()) ok_ = sink_(buf_);
    buf_.clear();
    return ok_;
  }

 private:
  const ByteSink& sink_;
  std::string buf_;
  bool ok_ = true;
};

// Point i, clamped to the last point; the origin when there are none. Only the grid layouts
// need it, whose start-and-step lines name points that a degenerate grid may lack.
const double* ClampedPoint(const CGraphDataSet& d, int64_t i) {
  static const double kOrigin[3] = {0, 0, 0};
  if (d.PointCount <= 0) return kOrigin;
  if (i >= d.PointCount) i = d.PointCount - 1;
  if (i < 0) i = 0;
  return d.Point(static_cast<int32_t>(i));
}

// Grid size, or 0 × 0 when the points do not fill it.
void GridSize(const CGraphDataSet& d, int64_t& cols, int64_t& rows) {
  cols = d.GridColumns;
  rows = d.GridRows;
  if (cols <= 0 || rows <= 0 || cols * rows > d.PointCount) cols = rows = 0;
}

void WriteMatrix(const CGraphDataSet& d, LineOut& out) {
  int64_t cols, rows;
  GridSize(d, cols, rows);
  // The x line starts with the empty corner cell.
  for (int64_t c = 0; c < cols; ++c) {
    out.Char(',');
    out.E(d.Point(static_cast<int32_t>(c))[0]);
  }
  out.EndLine();
  for (int64_t r = 0; r < rows && out.ok(); ++r) {
    int64_t first = r * cols;
    out.E(d.Point(static_cast<int32_t>(first))[1]);
    for (int64_t c = 0; c < cols; ++c) {
      out.Char(',');
      out.E(d.Point(static_cast<int32_t>(first + c))[2]);
    }
    out.EndLine();
  }
}

void WriteStepMatrix(const CGraphDataSet& d, LineOut& out) {
  int64_t cols, rows;
  GridSize(d, cols, rows);
  const double* p0 = ClampedPoint(d, 0);
  const double* p1 = ClampedPoint(d, 1);
  const double* pc = ClampedPoint(d, cols);
  out.E(p0[0]);
  out.Char(',');
  out.E(p1[0] - p0[0]);
  out.EndLine();
  out.E(p0[1]);
  out.Char(',');
  out.E(pc[1] - p0[1]);
  out.EndLine();
  for (int64_t r = 0; r < rows && out.ok(); ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      out.E(d.Point(static_cast<int32_t>(r * cols + c))[2]);
      out.Char(',');
    }
    out.EndLine();
  }
}

void WritePointLines(const CGraphDataSet& d, LineOut& out) {
  const int32_t width = d.ValueWidth > 0 ? d.ValueWidth : 0;
  for (int32_t i = 0; i < d.PointCount && out.ok(); ++i) {
    const double* p = d.Point(i);
    out.E(p[0]);
    out.Char(',');
    out.E(p[1]);
    out.Char(',');
    out.E(p[2]);
    if (i < d.ValueCount) {
      const double* v = &d.Values[static_cast<size_t>(i) * width];
      for (int32_t k = 0; k < width; ++k) {
        out.Char(',');
        out.E(v[k]);
      }
    }
    out.EndLine();
  }
}

// The <element> section; numbers, when given, replace each index by that point's number.
void WriteElements(const CGraphDataSet& d, const int32_t* numbers, LineOut& out) {
  out.Text("<element>");
  out.EndLine();
  for (int32_t i = 0; i < d.ElementCount && out.ok(); ++i) {
    const GraphElement& e = d.Elements[static_cast<size_t>(i)];
    int n = ElementPointCount(e.Type);
    bool valid = n > 0;
    for (int k = 0; k < n; ++k)
      if (e.Index[k] >= static_cast<uint32_t>(d.PointCount)) valid = false;
    if (!valid) continue;  // such a record would not read back
    for (int k = 0; k < n; ++k) {
      if (k) out.Char(',');
      out.Int(numbers ? numbers[e.Index[k]] : static_cast<int64_t>(e.Index[k]));
    }
    out.EndLine();
  }
}

// The <data> section: the first value of each point, only when every point has a value row.
void WriteFirstValues(const CGraphDataSet& d, LineOut& out) {
  if (d.ValueCount != d.PointCount || (d.ValueCount > 0 && d.ValueWidth < 1)) return;
  out.Text("<data>");
  out.EndLine();
  for (int32_t i = 0; i < d.ValueCount && out.ok(); ++i) {
    out.E(d.Values[static_cast<size_t>(i) * d.ValueWidth]);
    out.EndLine();
  }
}

void WriteSections(const CGraphDataSet& d, LineOut& out) {
  out.Text("<point>");
  out.EndLine();
  for (int32_t i = 0; i < d.PointCount && out.ok(); ++i) {
    const double* p = d.Point(i);
    out.E(p[0]);
    out.Char(',');
    out.E(p[1]);
    out.Char(',');
    out.E(p[2]);
    out.EndLine();
  }
  WriteElements(d, nullptr, out);
  WriteFirstValues(d, out);
}

void WriteNumberedSections(const CGraphDataSet& d, LineOut& out) {
  if (d.PointNumberCount != d.PointCount) return;
  out.Text("<point>");
  out.EndLine();
  for (int32_t i = 0; i < d.PointCount && out.ok(); ++i) {
    const double* p = d.Point(i);
    out.Int(d.PointNumbers[static_cast<size_t>(i)]);
    out.Char(',');
    out.E(p[0]);
    out.Char(',');
    out.E(p[1]);
    out.Char(',');
    out.E(p[2]);
    out.EndLine();
  }
  WriteElements(d, d.PointCount > 0 ? &d.PointNumbers[0] : nullptr, out);
  WriteFirstValues(d, out);
}

}  // namespace

// ---- what a saved file reads back as ----

namespace {

// Whether the grid size covers exactly the points, so the matrix layouts hold all of them.
bool FillsGrid(const CGraphDataSet& d) {
  int64_t cols, rows;
  GridSize(d, cols, rows);
  return cols > 0 && cols * rows == d.PointCount;
}

// First pair of points equal in x, y and z (as the reader's strip compares them), or false.
bool FindRepeat(const CGraphDataSet& d, int32_t& first, int32_t& second) {
  std::vector<int32_t> order(static_cast<size_t>(d.PointCount));
  for (int32_t i = 0; i < d.PointCount; ++i) order[static_cast<size_t>(i)] = i;
  // A merge sort: the threshold comparison is not a strict weak order for every input.
  std::stable_sort(order.begin(), order.end(),
                   [&d](int32_t a, int32_t b) { return PointLess(d.Point(a), d.Point(b)); });
  for (size_t k = 1; k < order.size(); ++k) {
    const double* a = d.Point(order[k - 1]);
    const double* b = d.Point(order[k]);
    if (std::fabs(a[0] - b[0]) <= kEqualityThreshold && std::fabs(a[1] - b[1]) <= kEqualityThreshold &&
        std::fabs(a[2] - b[2]) <= kEqualityThreshold) {
      first = std::min(order[k - 1], order[k]);
      second = std::max(order[k - 1], order[k]);
      return true;
    }
  }
  return false;
}

bool WritableElement(const CGraphDataSet& d, const GraphElement& e) {
  const int n = ElementPointCount(e.Type);
  if (n < 2) return false;  // one-index lines read back as nothing
  for (int k = 0; k < n; ++k)
    if (e.Index[k] >= static_cast<uint32_t>(d.PointCount)) return false;
  return true;
}

}  // namespace

int SavedFormatType(const CGraphDataSet& d) {
  switch (d.FormatType) {
    case kFormatSegments:
    case kFormatSegmentsValues:
      return kFormatSections;
    case kFormatMatrix:
    case kFormatStepMatrix:
      return FillsGrid(d) ? d.FormatType : kFormatPoints;
    default:
      return d.FormatType;
  }
}

bool CheckSavable(const CGraphDataSet& d, std::string& reason) {
  const int ft = SavedFormatType(d);
  const std::string what = "FormatType " + std::to_string(d.FormatType) + " data";
  if (d.PointCount <= 0) {
    reason = "there are no points to save";
    return false;
  }
  switch (ft) {
    case kFormatMatrix:
    case kFormatStepMatrix:
      return true;
    case kFormatPoints:
    case kFormatPointsValue:
    case kFormatVectors:
    case kFormatVectorsValue:
    case kFormatPointsTwoValues:
    case kFormatColorPoints:
    case kFormatScattered:
    case kFormatScatteredValue:
    case kFormatPlanePoints:
    case kFormatPlanePointsValue: {
      // The value row width the layout writes and needs back.
      const int need = FindGraphLayout(ft)->valueWidth;
      if (need > 0 && (d.ValueCount != d.PointCount || d.ValueWidth < need)) {
        reason = what + " has " + std::to_string(d.ValueCount) + " value rows of " + std::to_string(d.ValueWidth) +
                 " for " + std::to_string(d.PointCount) + " points; every point needs " + std::to_string(need);
        return false;
      }
      if ((ft == kFormatPlanePoints || ft == kFormatPlanePointsValue) && d.PointCount < 3) {
        reason = what + " has " + std::to_string(d.PointCount) + " points; a plane file needs at least 3";
        return false;
      }
      // Point lists are sorted and stripped of repeats when read; the data that was not read
      // from one (a value matrix, a PLY point cloud) may hold repeats that would be lost.
      int32_t a = 0, b = 0;
      if ((ft != d.FormatType || ft == kFormatColorPoints) && FindRepeat(d, a, b)) {
        reason = "points " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                 " are the same; a point list keeps only one of them";
        return false;
      }
      return true;
    }
    case kFormatSections:
    case kFormatNumberedSections: {
      if (ft == kFormatNumberedSections && d.PointNumberCount != d.PointCount) {
        reason = what + " has " + std::to_string(d.PointNumberCount) + " point numbers for " +
                 std::to_string(d.PointCount) + " points";
        return false;
      }
      const int32_t least = ft == kFormatSections ? 3 : 2;
      if (d.PointCount < least) {
        reason = what + " has " + std::to_string(d.PointCount) + " points; a sectioned file needs at least " +
                 std::to_string(least);
        return false;
      }
      for (int32_t i = 0; i < d.ElementCount; ++i)
        if (WritableElement(d, d.Elements[static_cast<size_t>(i)])) return true;
      reason = what + " has no element of 2 to 4 points; a sectioned file needs one";
      return false;
    }
    default:
      reason = "FormatType " + std::to_string(d.FormatType) + " has no file layout";
      return false;
  }
}

bool WriteGraphData(const CGraphDataSet& d, const std::vector<std::string>& settingsLines, const ByteSink& sink) {
  std::string reason;
  if (!CheckSavable(d, reason)) {
    NoteFailureReason("cannot save without losing points: " + reason);
    return false;
  }
  const int ft = SavedFormatType(d);
  LineOut out(sink);
  out.Text("FormatType,");
  out.Int(ft);
  out.EndLine();
  out.Text(EncodeCp932(d.HeaderText1));
  out.EndLine();
  out.Text(EncodeCp932(d.HeaderText2));
  out.EndLine();

  // CheckSavable let only layouts through.
  switch (FindGraphLayout(ft)->reading) {
    case LayoutReading::Matrix:
      WriteMatrix(d, out);
      break;
    case LayoutReading::StepMatrix:
      WriteStepMatrix(d, out);
      break;
    case LayoutReading::PointList:
      WritePointLines(d, out);
      break;
    case LayoutReading::PlanePoints:
      out.E(d.ProjectionDirection[0]);
      out.Char(',');
      out.E(d.ProjectionDirection[1]);
      out.Char(',');
      out.E(d.ProjectionDirection[2]);
      out.EndLine();
      WritePointLines(d, out);
      break;
    case LayoutReading::Sections:
    case LayoutReading::Segments:
      WriteSections(d, out);
      break;
    case LayoutReading::NumberedSections:
      WriteNumberedSections(d, out);
      break;
  }

  out.EndLine();
  for (const std::string& line : settingsLines) {
    if (!out.ok()) break;
    out.Text(EncodeCp932(line));
    out.EndLine();
  }
  return out.Flush();
}

std::string FormatGraphDataText(const CGraphDataSet& data, const std::vector<std::string>& settingsLines) {
  std::string text;
  WriteGraphData(data, settingsLines, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

bool WriteGraphDataFile(const std::string& path, const CGraphDataSet& data,
                        const std::vector<std::string>& settingsLines) {
  return ReplaceFile(path, [&](const ByteSink& sink) { return WriteGraphData(data, settingsLines, sink); });
}

}  // namespace tarvex
