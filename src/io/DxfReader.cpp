// CDxfReader: a small state machine over the space-stripped lines of the file.
//
// After a line "3DFACE" one code/value pair (the layer of older files) is skipped; then every
// two-character group code 10..13, 20..23, 30..33 sets a corner coordinate, and any other line
// ends the face. A face counts only when each coordinate of each corner was given exactly once;
// a repeated coordinate, or one never given, drops the face rather than keeping a stale value.
#include "io/DxfReader.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "io/TextFileBuffer.h"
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
};

class LineWalker {
 public:
  explicit LineWalker(const TextFileBuffer& buf) : buf_(buf), pos_(buf.ContentStart()) {}
  // The next line with its spaces removed (empty when more than kMaxLine bytes remain).
  bool Next(std::string& line) {
    if (pos_ >= buf_.Size()) return false;
    LineSpan ls = buf_.NextLine(pos_);
    pos_ = ls.next;
    line.clear();
    std::string_view b = buf_.Bytes();
    for (size_t i = ls.start; i < ls.end; ++i)
      if (b[i] != ' ') line.push_back(b[i]);
    if (line.size() > kMaxLine) line.clear();
    return true;
  }

 private:
  const TextFileBuffer& buf_;
  size_t pos_;
};

}  // namespace

bool CDxfReader::ReadDxf(const std::string& path) {
  TextFileBuffer file(path);
  if (!file.LoadWholeFile()) return false;
  return ReadDxfBytes(file.Bytes());
}

bool CDxfReader::ReadDxfBytes(std::string_view bytes) {
  welded_ = {};
  faces_ = {};
  try {
    TextFileBuffer buf;
    buf.SetBytes(bytes);
    LineWalker lines(buf);
    BigVector<double> corners;
    bool finite = true;
    auto store = [&](const Face& f) {
      static const int kOrder[4] = {0, 1, 3, 2};
      uint32_t base = static_cast<uint32_t>(corners.size() / 3);
      for (int k = 0; k < 4; ++k) {
        const double* c = f.c[kOrder[k]];
        finite &= std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
        corners.insert(corners.end(), c, c + 3);
        faces_.push_back(base + static_cast<uint32_t>(k));
      }
    };

    std::string line, value;
    std::vector<std::string_view> fields;
    Face face;
    bool inside = false;
    while (lines.Next(line)) {
      if (line == "3DFACE") {
        if (inside && face.Complete()) store(face);
        face = Face{};
        inside = true;
        lines.Next(value);
        lines.Next(value);
        continue;
      }
      if (!inside) continue;
      if (line.size() != 2) {
        if (face.Complete()) store(face);
        inside = false;
        continue;
      }
      int code = ParseInt(line);
      bool haveValue = lines.Next(value);
      int axis = code / 10 - 1, corner = code % 10;
      if (!haveValue || code < 10 || axis > 2 || corner > 3) {
        if (face.Complete()) store(face);
        inside = false;
        if (!haveValue) break;
        continue;
      }
      double v = TextFileBuffer::SplitFields(value, fields) > 0 ? ParseDouble(fields[0]) : 0.0;
      face.c[corner][axis] = v;
      ++face.given[corner][axis];
      if (corners.size() / 3 > static_cast<size_t>(INT32_MAX) - 4) return false;
    }
    if (inside && face.Complete()) store(face);
    if (corners.empty() || !finite) {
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
  return true;
}

}  // namespace tarvex
