// CDxfReader: a small state machine over the space-stripped lines of the file.
//
// Entities are found by their name line ("3DFACE", "POLYLINE"); from the next line on the file
// is read as group code/value pairs until the code 0 that starts the next entity. A 3DFACE takes
// its corners from codes 10..13, 20..23, 30..33 and skips every other pair (layer, colour,
// handle, subclass markers); it counts only when each coordinate of each corner was given
// exactly once, so a repeated coordinate, or one never given, drops the face rather than
// keeping a stale value. A POLYLINE with flag 64 is a polyface mesh: its VERTEX records are
// points, and records carrying codes 71..74 are faces naming those points (1-based; a negative
// index marks an invisible edge and names the same point).
#include "io/DxfReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "io/TextFileBuffer.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

constexpr size_t kMaxLine = 511;

struct Face {
  double c[4][3] = {};
  int given[4][3] = {};
  bool Complete() const {
    for (const auto& corner : given)
      for (int n : corner)
        if (n != 1) return false;
    return true;
  }
  // Why an incomplete face is dropped.
  std::string Fault() const {
    static const char kAxis[3] = {'x', 'y', 'z'};
    for (int k = 0; k < 4; ++k)
      for (int a = 0; a < 3; ++a)
        if (given[k][a] != 1)
          return std::string("corner ") + std::to_string(k + 1) + " " + kAxis[a] +
                 (given[k][a] == 0 ? " never given" : " given " + std::to_string(given[k][a]) + " times");
    return std::string();
  }
};

class LineWalker {
 public:
  explicit LineWalker(const TextFileBuffer& buf) : buf_(buf), pos_(buf.ContentStart()) {}
  // The next line with its spaces removed (empty when more than kMaxLine bytes remain).
  bool Next(std::string& line) {
    if (pos_ >= buf_.Size()) return false;
    LineSpan ls = buf_.NextLine(pos_);
    pos_ = ls.next;
    ++lineNo_;
    line.clear();
    std::string_view b = buf_.Bytes();
    for (size_t i = ls.start; i < ls.end; ++i)
      if (b[i] != ' ') line.push_back(b[i]);
    if (line.size() > kMaxLine) line.clear();
    return true;
  }
  // 1-based number of the line Next returned last.
  size_t LineNo() const { return lineNo_; }

 private:
  const TextFileBuffer& buf_;
  size_t pos_;
  size_t lineNo_ = 0;
};

// A group code: up to six digits after an optional minus sign; false for anything else.
bool ParseCode(const std::string& line, int& code) {
  size_t i = line.size() > 0 && line[0] == '-' ? 1 : 0;
  if (line.size() <= i || line.size() - i > 6) return false;
  for (size_t k = i; k < line.size(); ++k)
    if (line[k] < '0' || line[k] > '9') return false;
  code = ParseInt(line);
  return true;
}

// Corner (0..3) and axis (0..2) of a corner code 10..13, 20..23, 30..33; false for others.
bool CornerCode(int code, int& corner, int& axis) {
  if (code < 10 || code > 33 || code % 10 > 3) return false;
  axis = code / 10 - 1;
  corner = code % 10;
  return true;
}

double ValueOf(const std::string& value, std::vector<std::string_view>& fields) {
  return TextFileBuffer::SplitFields(value, fields) > 0 ? ParseDouble(fields[0]) : 0.0;
}

// One polyface VERTEX record: a point, or a face naming points.
struct PolyRecord {
  double xyz[3] = {0, 0, 0};
  int flags = 0;
  int index[4] = {0, 0, 0, 0};
  bool hasIndex = false;
  size_t line = 0;
  size_t nonFinite = 0;  // line of a coordinate that is not a finite number
  bool IsFace() const { return hasIndex && (flags & 64) == 0; }
};

}  // namespace

bool CDxfReader::ReadDxfBytes(std::string_view bytes) {
  welded_ = {};
  faces_ = {};
  try {
    TextFileBuffer buf;
    buf.SetBytes(bytes);
    LineWalker lines(buf);
    BigVector<double> corners;
    size_t badLine = 0;  // first corner that is not a finite number
    size_t dropped = 0, droppedLine = 0;
    std::string droppedWhy;
    auto store = [&](const Face& f) {
      static const int kOrder[4] = {0, 1, 3, 2};
      uint32_t base = static_cast<uint32_t>(corners.size() / 3);
      for (int k = 0; k < 4; ++k) {
        const double* c = f.c[kOrder[k]];
        corners.insert(corners.end(), c, c + 3);
        faces_.push_back(base + static_cast<uint32_t>(k));
      }
    };
    auto drop = [&](size_t line, const std::string& why) {
      if (dropped++ == 0) {
        droppedLine = line;
        droppedWhy = why;
      }
    };
    auto tooMany = [&] { return corners.size() / 3 > static_cast<size_t>(INT32_MAX) - 4; };

    std::string line, value;
    std::vector<std::string_view> fields;
    // A pair read ahead: the name line of the next entity when a code 0 ended the last one.
    bool pending = false;
    auto nextName = [&](std::string& out) {
      if (pending) {
        pending = false;
        out = value;
        return true;
      }
      return lines.Next(out);
    };
    // Reads the pairs of one entity until code 0 (whose value line is left pending for the
    // outer loop), a line that is no group code (left pending too: it may name the next
    // entity), or the end. visit(code, value, line) gets the others. Returns false at the end
    // of the file.
    auto readPairs = [&](auto visit) {
      for (;;) {
        if (!lines.Next(line)) return false;
        int code = 0;
        if (!ParseCode(line, code)) {
          value = line;
          pending = true;
          return true;
        }
        const size_t codeLine = lines.LineNo();
        if (!lines.Next(value)) return false;
        if (code == 0) {
          pending = true;
          return true;
        }
        visit(code, value, codeLine + 1);
      }
    };

    bool more = true;
    while (more && nextName(line)) {
      if (line == "3DFACE") {
        const size_t at = lines.LineNo();
        Face face;
        size_t nonFinite = 0;
        more = readPairs([&](int code, const std::string& v, size_t valueLine) {
          int corner, axis;
          if (!CornerCode(code, corner, axis)) return;  // layer, colour, handle, subclass...
          const double x = ValueOf(v, fields);
          if (!std::isfinite(x) && nonFinite == 0) nonFinite = valueLine;
          face.c[corner][axis] = x;
          ++face.given[corner][axis];
        });
        if (!face.Complete()) {
          drop(at, face.Fault());
        } else if (nonFinite != 0) {
          if (badLine == 0) badLine = nonFinite;
        } else {
          if (tooMany()) return false;
          store(face);
        }
        continue;
      }
      if (line != "POLYLINE") continue;

      // ---- a polyline: its header, then VERTEX records up to SEQEND ----
      int polyFlags = 0;
      more = readPairs([&](int code, const std::string& v, size_t) {
        if (code == 70) polyFlags = ParseInt(v);
      });
      std::vector<PolyRecord> points, faceRecords;
      while (more && pending && value == "VERTEX") {
        pending = false;
        PolyRecord r;
        r.line = lines.LineNo();
        more = readPairs([&](int code, const std::string& v, size_t valueLine) {
          int corner, axis;
          if (CornerCode(code, corner, axis) && corner == 0) {
            r.xyz[axis] = ValueOf(v, fields);
            if (!std::isfinite(r.xyz[axis]) && r.nonFinite == 0) r.nonFinite = valueLine;
          } else if (code == 70) {
            r.flags = ParseInt(v);
          } else if (code >= 71 && code <= 74) {
            r.index[code - 71] = ParseInt(v);
            r.hasIndex = true;
          }
        });
        if (r.IsFace())
          faceRecords.push_back(r);
        else
          points.push_back(r);
      }
      if (pending && value == "SEQEND") pending = false;
      if ((polyFlags & 64) == 0) continue;  // a plain polyline or polygon mesh has no faces

      for (const PolyRecord& r : faceRecords) {
        int idx[4], n = 0;
        bool bad = false;
        for (int k = 0; k < 4; ++k) {
          if (r.index[k] == 0) continue;  // an unused corner
          const int64_t i = std::abs(static_cast<int64_t>(r.index[k]));
          if (i > static_cast<int64_t>(points.size())) bad = true;
          idx[n++] = static_cast<int>(i - 1);
        }
        if (bad || n < 3) {
          drop(r.line,
               bad ? "face names a vertex the polyline (" + std::to_string(points.size()) + " vertices) does not have"
                   : "face names fewer than 3 vertices");
          continue;
        }
        // Corners around the ring; a triangle repeats its third corner as the fourth, as a
        // 3DFACE does, and store() keeps the first, second, fourth, third order.
        Face face;
        size_t nonFinite = 0;
        for (int k = 0; k < 4; ++k) {
          const PolyRecord& p = points[static_cast<size_t>(idx[k < n ? k : n - 1])];
          if (p.nonFinite != 0 && nonFinite == 0) nonFinite = p.nonFinite;
          for (int a = 0; a < 3; ++a) {
            face.c[k][a] = p.xyz[a];
            face.given[k][a] = 1;
          }
        }
        if (nonFinite != 0) {
          if (badLine == 0) badLine = nonFinite;
          continue;
        }
        if (tooMany()) return false;
        store(face);
      }
    }
    if (badLine != 0) {
      NoteFailureReason("DXF line " + std::to_string(badLine) + ": a corner coordinate is not a finite number");
      faces_ = {};
      return false;
    }
    if (corners.empty()) {
      if (dropped > 0)
        NoteFailureReason("DXF: no complete face; " + std::to_string(dropped) + " dropped, the first (line " +
                          std::to_string(droppedLine) + ") has " + droppedWhy);
      else
        NoteFailureReason("DXF: no 3DFACE entity and no polyface mesh (POLYLINE with flag 64) found");
      faces_ = {};
      return false;
    }
    WeldCorners(corners.data(), corners.size() / 3, welded_);
    for (uint32_t& i : faces_) i = welded_.CornerPoint[i];
    welded_.CornerPoint = {};
    return true;
  } catch (const std::bad_alloc&) {
    welded_ = {};
    faces_ = {};
    return false;
  }
}

bool CDxfReader::CopyTo(CGraphDataSet& data) {
  data.FreeData();
  try {
    size_t points = welded_.PointCount();
    size_t faces = FaceCount();
    data.Elements.resize(faces);
    size_t n = 0;
    for (size_t f = 0; f < faces; ++f) {
      const uint32_t* ix = &faces_[4 * f];
      if (ix[0] >= points || ix[1] >= points || ix[2] >= points || ix[3] >= points) continue;
      GraphElement& e = data.Elements[n++];
      e.Index[0] = ix[0], e.Index[1] = ix[1], e.Index[2] = ix[2];
      if (ix[2] == ix[3]) {
        e.Type = kElementTriangle;
        e.Index[3] = 0;
      } else {
        e.Type = kElementQuad;
        e.Index[3] = ix[3];
      }
    }
    data.Elements.resize(n);
    data.ElementCount = static_cast<int32_t>(n);
    data.PointCount = static_cast<int32_t>(points);
    data.Points = welded_.Points;
  } catch (const std::bad_alloc&) {
    data.FreeData();
    return false;
  }
  data.XMin = welded_.XMin, data.XMax = welded_.XMax;
  data.YMin = welded_.YMin, data.YMax = welded_.YMax;
  data.ZMin = welded_.ZMin, data.ZMax = welded_.ZMax;
  data.StructureType = kStructureMesh;
  data.FormatType = kFormatSections;
  return true;
}

bool ReadDxf(std::string_view bytes, CGraphDataSet& data, Messages&) {
  CDxfReader reader;
  return reader.ReadDxfBytes(bytes) && reader.CopyTo(data);
}

}  // namespace tarvex
