// CDxfReader: a small state machine over the space-stripped lines of the file.
//
// Entities are found by their name line; from the next line on the file is read as group
// code/value pairs until the code 0 that starts the next entity. A 3DFACE takes its corners from
// codes 10..13, 20..23, 30..33 and skips every other pair (layer, colour, handle, subclass
// markers); it counts only when each coordinate of each corner was given exactly once, so a
// repeated coordinate, or one never given, drops the face rather than keeping a stale value. A
// POLYLINE with flag 64 is a polyface mesh: its VERTEX records are points, and records carrying
// codes 71..74 are faces naming those points (1-based; a negative index marks an invisible edge
// and names the same point). With flag 16 it is a polygon mesh: M × N vertices row by row (71
// and 72), closed in M by flag 1 and in N by flag 32. A MESH lists its vertices (92, then 10/20/
// 30) and its faces (93, then 90: a corner count and that many 0-based indices).
//
// Blocks: the entities between BLOCK and ENDBLK belong to the block and are drawn only where an
// INSERT places it: block coordinates less the block's base point, scaled (41..43), moved by the
// MINSERT cell (column 44 × c along x, row 45 × r along y), turned by 50 degrees about z, moved
// to the insertion point (10..30) and taken from the insert's object coordinates (extrusion
// 210..230, the arbitrary axis rule) to the world. A block's own INSERTs nest the same way.
#include "io/DxfReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "data/PolygonFill.h"
#include "io/TextFileBuffer.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

constexpr size_t kMaxLine = 511;
// Blocks nested deeper than this are not followed (a file that would need it is broken), which
// also bounds the recursion of counting and placing.
constexpr int kMaxNesting = 64;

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
  void Set(int k, const double* xyz) {
    for (int a = 0; a < 3; ++a) {
      c[k][a] = xyz[a];
      given[k][a] = 1;
    }
  }
};

class LineWalker {
 public:
  explicit LineWalker(const TextFileBuffer& buf) : buf_(buf), pos_(buf.ContentStart()) {}
  // Back to the first line (after the buffer's bytes were set).
  void Restart() {
    pos_ = buf_.ContentStart();
    lineNo_ = 0;
  }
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

// Block names compare without regard to case, as CAD programs compare them.
std::string NameKey(const std::string& name) {
  std::string k = name;
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// One VERTEX record of a polyline: a point, or a polyface face naming points.
struct PolyRecord {
  double xyz[3] = {0, 0, 0};
  int flags = 0;
  int index[4] = {0, 0, 0, 0};
  bool hasIndex = false;
  size_t line = 0;
  size_t nonFinite = 0;  // line of a coordinate that is not a finite number
  bool IsFace() const { return hasIndex && (flags & 64) == 0; }
};

// x' = m · (x, y, z, 1), the last row being (0, 0, 0, 1).
struct Affine {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  void Apply(const double* p, double* out) const {
    for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  }
  // this · b
  Affine Then(const Affine& b) const {
    Affine o;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        o.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + (c == 3 ? m[r][3] : 0.0);
    return o;
  }
};

struct Insert {
  std::string block;  // NameKey of the block's name
  std::string shownName;
  size_t line = 0;
  double at[3] = {0, 0, 0};
  double scale[3] = {1, 1, 1};
  double rotation = 0;  // degrees
  double extrusion[3] = {0, 0, 1};
  int64_t columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
  size_t nonFinite = 0;  // line of a number that is not finite

  // Object coordinates to world (the arbitrary axis rule): x and y axes made from the extrusion.
  Affine ObjectToWorld() const {
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    Affine a;
    if (!(len > 0)) return a;
    for (double& v : n) v /= len;
    double ax[3];
    if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
      ax[0] = n[2], ax[1] = 0, ax[2] = -n[0];  // (0, 1, 0) × n
    } else {
      ax[0] = -n[1], ax[1] = n[0], ax[2] = 0;  // (0, 0, 1) × n
    }
    const double la = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double& v : ax) v /= la;
    const double ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2], n[0] * ax[1] - n[1] * ax[0]};
    for (int r = 0; r < 3; ++r) {
      a.m[r][0] = ax[r];
      a.m[r][1] = ay[r];
      a.m[r][2] = n[r];
    }
    return a;
  }
  // Block coordinates to the coordinates the insert lives in, for array cell (column, row).
  Affine Place(const double* base, int64_t column, int64_t row) const {
    const double t = rotation * (3.14159265358979323846 / 180.0);
    const double c = std::cos(t), s = std::sin(t);
    // Inside the turn: scaled block coordinates from the base point, moved to the cell.
    const double local[3][4] = {{scale[0], 0, 0, -scale[0] * base[0] + static_cast<double>(column) * columnSpacing},
                                {0, scale[1], 0, -scale[1] * base[1] + static_cast<double>(row) * rowSpacing},
                                {0, 0, scale[2], -scale[2] * base[2]}};
    Affine turned;
    const double rot[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k)
        turned.m[r][k] =
            rot[r][0] * local[0][k] + rot[r][1] * local[1][k] + rot[r][2] * local[2][k] + (k == 3 ? at[r] : 0.0);
    return ObjectToWorld().Then(turned);
  }
};

// Model space (container 0) or one block: its faces' corners (four each, stored order) in its
// own coordinates, and the inserts it holds.
struct Container {
  std::string shownName;
  double base[3] = {0, 0, 0};
  size_t line = 0;
  BigVector<double> corners;
  std::vector<Insert> inserts;
  bool defined = false;
  size_t nonFinite = 0;  // line of a base point coordinate that is not finite
  size_t Faces() const { return corners.size() / 12; }
};

std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

class Reader {
 public:
  Reader(std::string_view bytes, uint64_t placedFaceLimit) : lines_(buf_), limit_(placedFaceLimit) {
    buf_.SetBytes(bytes);
    lines_.Restart();
    containers_.emplace_back();
  }

  // Reads every entity into its container.
  bool Parse();
  // Places model space and its inserts into the output corners; false (reason noted) when a
  // drawn number is not finite or the inserts place too much.
  bool Place(BigVector<double>& corners, BigVector<uint32_t>& faces, std::vector<std::string>& notes);

  size_t BadLine() const { return badLine_; }

 private:
  // ---- the pairs of one entity ----
  bool NextName(std::string& out) {
    if (pending_) {
      pending_ = false;
      out = value_;
      aligned_ = pendingIsEntity_;
      return true;
    }
    aligned_ = false;
    return lines_.Next(out);
  }
  // Reads the pairs of one entity until code 0 (whose value line is left pending for the outer
  // loop), a line that is no group code (left pending too: it may name the next entity), or the
  // end. visit(code, value, line) gets the others. Returns false at the end of the file.
  template <class F>
  bool ReadPairs(F visit) {
    for (;;) {
      if (!lines_.Next(line_)) return false;
      int code = 0;
      if (!ParseCode(line_, code)) {
        value_ = line_;
        pending_ = true;
        pendingIsEntity_ = false;
        return true;
      }
      const size_t codeLine = lines_.LineNo();
      if (!lines_.Next(value_)) return false;
      if (code == 0) {
        pending_ = true;
        pendingIsEntity_ = true;
        return true;
      }
      visit(code, value_, codeLine + 1);
    }
  }

  Container& Current() { return containers_[current_]; }
  void Store(const Face& f) {
    static const int kOrder[4] = {0, 1, 3, 2};
    BigVector<double>& c = Current().corners;
    for (int k = 0; k < 4; ++k) c.insert(c.end(), f.c[kOrder[k]], f.c[kOrder[k]] + 3);
  }
  void Drop(size_t line, const std::string& why) {
    if (dropped_++ == 0) {
      droppedLine_ = line;
      droppedWhy_ = why;
    }
  }
  // A face of the current container has a number that is not finite: the container cannot be
  // drawn (found out when it is placed; a block that is never inserted does not matter).
  void NonFinite(size_t line) {
    if (Current().nonFinite == 0) Current().nonFinite = line;
  }
  void PlacedNonFinite(size_t line) {
    if (badLine_ == 0) badLine_ = line;
  }
  // A polygon of n ring corners: a triangle or quadrilateral face as it is, more corners cut
  // into triangles in the polygon's plane.
  void StorePolygon(const std::vector<const double*>& ring);

  bool Read3dFace();
  bool ReadPolyline();
  bool ReadMesh();
  bool ReadInsert();
  bool ReadBlock();

  uint64_t FacesOf(size_t container, int depth, std::vector<int>& state);
  bool PlaceInto(size_t container, const Affine& m, int depth, BigVector<double>& out);

  TextFileBuffer buf_;
  LineWalker lines_;
  uint64_t limit_;
  std::string line_, value_;
  std::vector<std::string_view> fields_;
  bool more_ = true;
  bool pending_ = false, pendingIsEntity_ = false, aligned_ = false;

  std::vector<Container> containers_;
  std::map<std::string, size_t> blocks_;  // NameKey → container
  size_t current_ = 0;

  size_t badLine_ = 0;  // first drawn number that is not finite
  size_t dropped_ = 0, droppedLine_ = 0;
  std::string droppedWhy_;
  size_t skippedInserts_ = 0;  // inserts whose block is missing or holds itself
  std::string skippedWhy_;
  PolygonFillResult fill_;
  std::vector<double> ringXyz_;
  bool meshLevels_ = false;            // a MESH asks for smoothing
  bool tooDeep_ = false;               // blocks placed too deep inside others were left out
  std::vector<uint64_t> placedFaces_;  // per container: the faces it places, inserts included

 public:
  size_t Dropped() const { return dropped_; }
  std::string DroppedText() const {
    return Plural(dropped_, "face", "faces") + " dropped; the first (line " + std::to_string(droppedLine_) + ") has " +
           droppedWhy_;
  }
  std::string SkippedText() const {
    return skippedInserts_ == 0 ? std::string()
                                : Plural(skippedInserts_, "insert", "inserts") + " not drawn; " + skippedWhy_;
  }
  bool AnyBlockFaces() const {
    for (size_t k = 1; k < containers_.size(); ++k)
      if (containers_[k].Faces() > 0 || !containers_[k].inserts.empty()) return true;
    return false;
  }
};

void Reader::StorePolygon(const std::vector<const double*>& ring) {
  Face face;
  if (ring.size() <= 4) {
    // A triangle repeats its third corner as the fourth, as a 3DFACE does.
    for (size_t k = 0; k < 4; ++k) face.Set(static_cast<int>(k), ring[k < ring.size() ? k : ring.size() - 1]);
    Store(face);
    return;
  }
  ringXyz_.clear();
  for (const double* p : ring) ringXyz_.insert(ringXyz_.end(), p, p + 3);
  FillPolygon(ringXyz_.data(), ring.size(), fill_);
  for (const auto& t : fill_.Triangles) {
    for (int k = 0; k < 4; ++k) face.Set(k, ring[t[k < 3 ? k : 2]]);
    Store(face);
  }
}

bool Reader::Read3dFace() {
  const size_t at = lines_.LineNo();
  Face face;
  size_t nonFinite = 0;
  more_ = ReadPairs([&](int code, const std::string& v, size_t valueLine) {
    int corner, axis;
    if (!CornerCode(code, corner, axis)) return;  // layer, colour, handle, subclass...
    const double x = ValueOf(v, fields_);
    if (!std::isfinite(x) && nonFinite == 0) nonFinite = valueLine;
    face.c[corner][axis] = x;
    ++face.given[corner][axis];
  });
  if (!face.Complete()) {
    Drop(at, face.Fault());
  } else if (nonFinite != 0) {
    NonFinite(nonFinite);
  } else {
    Store(face);
  }
  return true;
}

bool Reader::ReadPolyline() {
  const size_t at = lines_.LineNo();
  int polyFlags = 0;
  int64_t meshM = 0, meshN = 0, smoothM = 0, smoothN = 0;
  more_ = ReadPairs([&](int code, const std::string& v, size_t) {
    if (code == 70) polyFlags = ParseInt(v);
    if (code == 71) meshM = ParseInt(v);
    if (code == 72) meshN = ParseInt(v);
    if (code == 73) smoothM = ParseInt(v);
    if (code == 74) smoothN = ParseInt(v);
  });
  std::vector<PolyRecord> points, faceRecords;
  while (more_ && pending_ && value_ == "VERTEX") {
    pending_ = false;
    PolyRecord r;
    r.line = lines_.LineNo();
    more_ = ReadPairs([&](int code, const std::string& v, size_t valueLine) {
      int corner, axis;
      if (CornerCode(code, corner, axis) && corner == 0) {
        r.xyz[axis] = ValueOf(v, fields_);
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
  if (pending_ && value_ == "SEQEND") pending_ = false;

  if ((polyFlags & 64) != 0) {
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
        Drop(r.line,
             bad ? "face names a vertex the polyline (" + std::to_string(points.size()) + " vertices) does not have"
                 : "face names fewer than 3 vertices");
        continue;
      }
      // Corners around the ring; a triangle repeats its third corner as the fourth, as a
      // 3DFACE does, and Store keeps the first, second, fourth, third order.
      Face face;
      size_t nonFinite = 0;
      for (int k = 0; k < 4; ++k) {
        const PolyRecord& p = points[static_cast<size_t>(idx[k < n ? k : n - 1])];
        if (p.nonFinite != 0 && nonFinite == 0) nonFinite = p.nonFinite;
        face.Set(k, p.xyz);
      }
      if (nonFinite != 0) {
        NonFinite(nonFinite);
        continue;
      }
      Store(face);
    }
    return true;
  }
  if ((polyFlags & 16) == 0) return true;  // a plain polyline has no faces

  // ---- polygon mesh: M rows of N vertices ----
  // A smoothed mesh lists its frame (flag 16 on the vertex) and the smoothed surface; the
  // surface is drawn when it is all there, else the frame.
  std::vector<const PolyRecord*> frame, surface;
  for (const PolyRecord& p : points) ((p.flags & 16) != 0 ? frame : surface).push_back(&p);
  std::vector<const PolyRecord*>* grid = nullptr;
  int64_t m = meshM, n = meshN;
  auto fits = [](const std::vector<const PolyRecord*>& v, int64_t a, int64_t b) {
    return a >= 1 && b >= 1 && a <= INT32_MAX && b <= INT32_MAX &&
           static_cast<uint64_t>(a) * static_cast<uint64_t>(b) == v.size();
  };
  if ((polyFlags & 4) != 0 && fits(surface, smoothM, smoothN)) {
    grid = &surface, m = smoothM, n = smoothN;
  } else if (fits(surface, meshM, meshN)) {
    grid = &surface;
  } else if (fits(frame, meshM, meshN)) {
    grid = &frame;
  }
  if (grid == nullptr) {
    Drop(at, "polygon mesh of " + std::to_string(meshM) + " × " + std::to_string(meshN) + " vertices, but " +
                 std::to_string(points.size()) + " VERTEX records");
    return true;
  }
  const bool closedM = (polyFlags & 1) != 0, closedN = (polyFlags & 32) != 0;
  const int64_t cellsM = closedM && m > 2 ? m : m - 1, cellsN = closedN && n > 2 ? n : n - 1;
  if (cellsM < 1 || cellsN < 1) {
    Drop(at, "polygon mesh of " + std::to_string(m) + " × " + std::to_string(n) + " vertices has no cell");
    return true;
  }
  auto vertex = [&](int64_t i, int64_t j) -> const PolyRecord& {
    return *(*grid)[static_cast<size_t>((i % m) * n + (j % n))];
  };
  for (int64_t i = 0; i < cellsM; ++i) {
    for (int64_t j = 0; j < cellsN; ++j) {
      const PolyRecord* ring[4] = {&vertex(i, j), &vertex(i, j + 1), &vertex(i + 1, j + 1), &vertex(i + 1, j)};
      Face face;
      size_t nonFinite = 0;
      for (int k = 0; k < 4; ++k) {
        if (ring[k]->nonFinite != 0 && nonFinite == 0) nonFinite = ring[k]->nonFinite;
        face.Set(k, ring[k]->xyz);
      }
      if (nonFinite != 0)
        NonFinite(nonFinite);
      else
        Store(face);
    }
  }
  return true;
}

bool Reader::ReadMesh() {
  const size_t at = lines_.LineNo();
  std::vector<double> xyz;            // vertices
  std::vector<size_t> nonFiniteLine;  // per vertex: the line of a coordinate that is not finite
  std::vector<int64_t> faceList;
  std::vector<size_t> faceListLine;
  int64_t vertexCount = -1, faceListSize = -1, edgeCount = -1;
  size_t vertices = 0;  // vertices started (code 10 after 92)
  // What the next 90 codes are: 1 face list, 2 edges, 0 anything else.
  int listing = 0;
  int64_t listLeft = 0;
  int level = 0;
  more_ = ReadPairs([&](int code, const std::string& v, size_t valueLine) {
    if (code == 92 && vertexCount < 0) {
      vertexCount = ParseInt(v);
      return;
    }
    if (code == 91 && vertexCount < 0) level = ParseInt(v);
    if ((code == 10 || code == 20 || code == 30) && vertexCount >= 0 && faceListSize < 0) {
      if (code == 10) {
        if (static_cast<int64_t>(vertices) >= vertexCount) return;
        ++vertices;
        xyz.insert(xyz.end(), {0.0, 0.0, 0.0});
        nonFiniteLine.push_back(0);
      }
      if (vertices == 0) return;
      const double x = ValueOf(v, fields_);
      xyz[3 * (vertices - 1) + static_cast<size_t>(code / 10 - 1)] = x;
      if (!std::isfinite(x) && nonFiniteLine.back() == 0) nonFiniteLine.back() = valueLine;
      return;
    }
    if (code == 93 && faceListSize < 0) {
      faceListSize = ParseInt(v);
      listing = 1;
      listLeft = faceListSize;
      return;
    }
    if (code == 94 && edgeCount < 0) {
      edgeCount = ParseInt(v);
      listing = 2;
      listLeft = 2 * static_cast<int64_t>(edgeCount);
      return;
    }
    if (code == 90 && listLeft > 0) {
      if (listing == 1) {
        faceList.push_back(ParseInt(v));
        faceListLine.push_back(valueLine);
      }
      --listLeft;
    }
  });
  if (vertexCount < 0 || faceListSize < 0) {
    Drop(at, vertexCount < 0 ? "MESH without a vertex count (92)" : "MESH without a face list (93)");
    return true;
  }
  if (static_cast<int64_t>(vertices) != vertexCount)
    Drop(at,
         "MESH gives " + std::to_string(vertices) + " vertices of the " + std::to_string(vertexCount) + " it counts");
  std::vector<const double*> ring;
  for (size_t k = 0; k < faceList.size();) {
    const int64_t count = faceList[k];
    const size_t line = faceListLine[k];
    if (count < 1 || static_cast<uint64_t>(count) > faceList.size() - k - 1) {
      Drop(line, "MESH face list entry " + std::to_string(count) + " that is no corner count of the rest of the list");
      break;
    }
    ring.clear();
    bool bad = false;
    size_t nonFinite = 0;
    for (int64_t c = 1; c <= count; ++c) {
      const int64_t i = faceList[k + static_cast<size_t>(c)];
      if (i < 0 || static_cast<uint64_t>(i) >= vertices) {
        bad = true;
        continue;
      }
      ring.push_back(&xyz[3 * static_cast<size_t>(i)]);
      const size_t bad = nonFiniteLine[static_cast<size_t>(i)];
      if (bad != 0 && nonFinite == 0) nonFinite = bad;
    }
    k += static_cast<size_t>(count) + 1;
    if (bad || ring.size() < 3) {
      Drop(line, bad ? "MESH face names a vertex the mesh (" + std::to_string(vertices) + " vertices) does not have"
                     : "MESH face of fewer than 3 corners");
      continue;
    }
    if (nonFinite != 0) {
      NonFinite(nonFinite);
      continue;
    }
    StorePolygon(ring);
  }
  if (level > 0) meshLevels_ = true;
  return true;
}

bool Reader::ReadInsert() {
  Insert ins;
  ins.line = lines_.LineNo();
  more_ = ReadPairs([&](int code, const std::string& v, size_t valueLine) {
    double* slot = nullptr;
    switch (code) {
      case 2:
        ins.shownName = v;
        ins.block = NameKey(v);
        return;
      case 10:
        slot = &ins.at[0];
        break;
      case 20:
        slot = &ins.at[1];
        break;
      case 30:
        slot = &ins.at[2];
        break;
      case 41:
        slot = &ins.scale[0];
        break;
      case 42:
        slot = &ins.scale[1];
        break;
      case 43:
        slot = &ins.scale[2];
        break;
      case 50:
        slot = &ins.rotation;
        break;
      case 44:
        slot = &ins.columnSpacing;
        break;
      case 45:
        slot = &ins.rowSpacing;
        break;
      case 210:
        slot = &ins.extrusion[0];
        break;
      case 220:
        slot = &ins.extrusion[1];
        break;
      case 230:
        slot = &ins.extrusion[2];
        break;
      case 70:
        ins.columns = std::max(1, ParseInt(v));
        return;
      case 71:
        ins.rows = std::max(1, ParseInt(v));
        return;
      default:
        return;
    }
    *slot = ValueOf(v, fields_);
    if (!std::isfinite(*slot) && ins.nonFinite == 0) ins.nonFinite = valueLine;
  });
  Current().inserts.push_back(std::move(ins));
  return true;
}

bool Reader::ReadBlock() {
  Container block;
  block.line = lines_.LineNo();
  block.defined = true;
  size_t nonFinite = 0;
  more_ = ReadPairs([&](int code, const std::string& v, size_t valueLine) {
    if (code == 2) block.shownName = v;
    if (code == 10 || code == 20 || code == 30) {
      block.base[code / 10 - 1] = ValueOf(v, fields_);
      if (!std::isfinite(block.base[code / 10 - 1]) && nonFinite == 0) nonFinite = valueLine;
    }
  });
  const std::string key = NameKey(block.shownName);
  if (key == "*MODEL_SPACE") {
    // Model space written as a block: its entities are drawn as they are.
    current_ = 0;
    return true;
  }
  auto found = blocks_.find(key);
  if (found != blocks_.end()) {
    // A second definition of one name: the first stays, as CAD programs keep it.
    Drop(block.line, "second definition of block \"" + block.shownName.substr(0, 64) + "\"");
    containers_.emplace_back();
    current_ = containers_.size() - 1;
    return true;
  }
  block.nonFinite = nonFinite;
  blocks_.emplace(key, containers_.size());
  containers_.push_back(std::move(block));
  current_ = containers_.size() - 1;
  return true;
}

bool Reader::Parse() {
  std::string name;
  while (more_ && NextName(name)) {
    if (name == "3DFACE") {
      Read3dFace();
    } else if (name == "POLYLINE") {
      ReadPolyline();
    } else if (name == "MESH") {
      ReadMesh();
    } else if (name == "INSERT") {
      ReadInsert();
    } else if (name == "BLOCK") {
      ReadBlock();
    } else if (name == "ENDBLK") {
      current_ = 0;
      more_ = ReadPairs([](int, const std::string&, size_t) {});
    } else if (aligned_) {
      // Any other entity, known to start here: its pairs are skipped whole, so none of its
      // values is taken for an entity name.
      more_ = ReadPairs([](int, const std::string&, size_t) {});
    }
    // Otherwise the line is skipped alone (before the first code 0, or after a broken pair).
  }
  return true;
}

// Faces that container places in all, its inserts counted with their arrays; inserts of blocks
// that do not exist or hold themselves count nothing and are noted once. state: 0 not seen,
// 1 being counted (an insert reaching it again is a cycle), 2 counted (memo).
uint64_t Reader::FacesOf(size_t c, int depth, std::vector<int>& state) {
  std::vector<uint64_t>& memo = placedFaces_;
  if (state[c] == 2) return memo[c];
  state[c] = 1;
  const uint64_t cap = UINT64_MAX / 4;
  uint64_t total = containers_[c].Faces();
  for (Insert& ins : containers_[c].inserts) {
    auto found = blocks_.find(ins.block);
    std::string why;
    if (found == blocks_.end()) {
      why = "names block \"" + ins.shownName.substr(0, 64) + "\", which the file does not define";
    } else if (state[found->second] == 1) {
      why = "places block \"" + ins.shownName.substr(0, 64) + "\" inside itself";
    } else if (depth + 1 >= kMaxNesting && state[found->second] == 0) {
      why = "places block \"" + ins.shownName.substr(0, 64) + "\" " + std::to_string(kMaxNesting) + " blocks deep";
    }
    if (!why.empty()) {
      if (skippedInserts_++ == 0) skippedWhy_ = "the first (line " + std::to_string(ins.line) + ") " + why;
      ins.block.clear();  // not placed
      continue;
    }
    const uint64_t each = FacesOf(found->second, depth + 1, state);
    const uint64_t cells = static_cast<uint64_t>(ins.columns) * static_cast<uint64_t>(ins.rows);
    const uint64_t placed = each == 0 ? 0 : (cells > cap / each ? cap : cells * each);
    total = placed > cap - total ? cap : total + placed;
  }
  state[c] = 2;
  memo[c] = total;
  return total;
}

bool Reader::PlaceInto(size_t c, const Affine& m, int depth, BigVector<double>& out) {
  const Container& box = containers_[c];
  if (box.nonFinite != 0) {
    PlacedNonFinite(box.nonFinite);
    return false;
  }
  const double* p = box.corners.data();
  const size_t n = box.corners.size() / 3;
  double q[3];
  for (size_t k = 0; k < n; ++k) {
    m.Apply(p + 3 * k, q);
    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) {
      PlacedNonFinite(box.line);
      return false;
    }
    out.insert(out.end(), q, q + 3);
  }
  for (const Insert& ins : box.inserts) {
    if (ins.block.empty()) continue;
    if (ins.nonFinite != 0) {
      PlacedNonFinite(ins.nonFinite);
      return false;
    }
    // Counting cut each path at kMaxNesting, but a block counted on a short path may be placed
    // at the end of a long one: the recursion stops here all the same.
    if (depth >= 4 * kMaxNesting) {
      tooDeep_ = true;
      continue;
    }
    const size_t b = blocks_.at(ins.block);
    if (placedFaces_[b] == 0) continue;  // an array of nothing costs nothing, however large
    for (int64_t row = 0; row < ins.rows; ++row)
      for (int64_t col = 0; col < ins.columns; ++col)
        if (!PlaceInto(b, m.Then(ins.Place(containers_[b].base, col, row)), depth + 1, out)) return false;
  }
  return true;
}

bool Reader::Place(BigVector<double>& corners, BigVector<uint32_t>& faces, std::vector<std::string>& notes) {
  std::vector<int> state(containers_.size(), 0);
  placedFaces_.assign(containers_.size(), 0);
  const uint64_t placed = FacesOf(0, 0, state) - containers_[0].Faces();
  if (placed > limit_) {
    const std::string count = placed >= UINT64_MAX / 4 ? std::string("more than 4e18") : std::to_string(placed);
    NoteFailureReason("DXF: the inserts place " + count + " faces, more than the " + std::to_string(limit_) +
                      " that are read");
    return false;
  }
  // Model space as it is, then what its inserts place.
  if (containers_[0].nonFinite != 0) PlacedNonFinite(containers_[0].nonFinite);
  corners = std::move(containers_[0].corners);
  containers_[0].corners = {};
  corners.reserve(corners.size() + 12 * placed);
  Affine identity;
  for (const Insert& ins : containers_[0].inserts) {
    if (badLine_ != 0) break;
    if (ins.block.empty()) continue;
    if (ins.nonFinite != 0) {
      PlacedNonFinite(ins.nonFinite);
      break;
    }
    const size_t b = blocks_.at(ins.block);
    if (placedFaces_[b] == 0) continue;
    bool ok = true;
    for (int64_t row = 0; row < ins.rows && ok; ++row)
      for (int64_t col = 0; col < ins.columns && ok; ++col)
        ok = PlaceInto(b, identity.Then(ins.Place(containers_[b].base, col, row)), 1, corners);
    if (!ok) break;
  }
  if (badLine_ != 0) {
    NoteFailureReason("DXF line " + std::to_string(badLine_) + ": a number of a face or insert is not finite");
    return false;
  }
  if (corners.size() / 3 > static_cast<size_t>(INT32_MAX) - 4) {
    NoteFailureReason("DXF: " + std::to_string(corners.size() / 12) + " faces, more than can be held");
    return false;
  }
  faces.resize(corners.size() / 3);
  for (size_t k = 0; k < faces.size(); ++k) faces[k] = static_cast<uint32_t>(k);

  // What was read and is not drawn.
  if (dropped_ > 0) notes.push_back("DXF: " + DroppedText());
  if (skippedInserts_ > 0) notes.push_back("DXF: " + SkippedText());
  size_t unusedBlocks = 0;
  uint64_t unusedFaces = 0;
  for (size_t k = 1; k < containers_.size(); ++k)
    if (state[k] == 0 && containers_[k].defined && containers_[k].Faces() > 0) {
      ++unusedBlocks;
      unusedFaces += containers_[k].Faces();
    }
  if (unusedBlocks > 0)
    notes.push_back("DXF: " + Plural(unusedBlocks, "block", "blocks") + " of " + Plural(unusedFaces, "face", "faces") +
                    " never inserted, not drawn");
  if (tooDeep_)
    notes.push_back("DXF: blocks placed more than " + std::to_string(4 * kMaxNesting) + " blocks deep not drawn");
  if (meshLevels_) notes.push_back("DXF: MESH smoothing is not applied; the mesh is drawn with its own faces");
  return true;
}

}  // namespace

bool CDxfReader::ReadDxfBytes(std::string_view bytes) {
  welded_ = {};
  faces_ = {};
  notes_.clear();
  try {
    Reader reader(bytes, PlacedFaceLimit);
    reader.Parse();
    BigVector<double> corners;
    if (!reader.Place(corners, faces_, notes_)) {
      faces_ = {};
      notes_.clear();
      return false;
    }
    if (corners.empty()) {
      if (reader.Dropped() > 0)
        NoteFailureReason("DXF: no complete face; " + reader.DroppedText());
      else if (!reader.SkippedText().empty())
        NoteFailureReason("DXF: no face drawn; " + reader.SkippedText());
      else if (reader.AnyBlockFaces())
        NoteFailureReason("DXF: faces only inside blocks that no INSERT places");
      else
        NoteFailureReason("DXF: no 3DFACE, MESH, polyface or polygon mesh (POLYLINE with flag 64 or 16) found");
      faces_ = {};
      notes_.clear();
      return false;
    }
    WeldCorners(corners.data(), corners.size() / 3, welded_);
    for (uint32_t& i : faces_) i = welded_.CornerPoint[i];
    welded_.CornerPoint = {};
    return true;
  } catch (const std::bad_alloc&) {
    welded_ = {};
    faces_ = {};
    notes_.clear();
    return false;
  } catch (const std::length_error&) {
    welded_ = {};
    faces_ = {};
    notes_.clear();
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
    data.LoadNotes.insert(data.LoadNotes.end(), notes_.begin(), notes_.end());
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
