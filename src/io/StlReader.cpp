// CStlReader: ASCII and binary STL parsing from bytes, welding, and the copy into the data set.
#include "io/StlReader.h"

#include <cmath>
#include <cstring>
#include <new>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "io/TextFileBuffer.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

// The choice between ASCII and binary looks only at this many leading bytes, or fewer in a shorter
// file.
constexpr size_t kProbeBytes = 255;
// A line longer than this stops ASCII reading, but the corners found before it are kept.
constexpr size_t kMaxLine = 511;
constexpr size_t kHeaderBytes = 80;
// Each binary facet is a 12-byte normal, three 12-byte corners and a 2-byte attribute count.
constexpr size_t kFacetBytes = 50;
// Corner indices are 32-bit in the data set.
constexpr uint64_t kMaxFacets = 0x7fffffff / 3;

inline bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Only a case-insensitive prefix is compared, so a word such as "Vertexes" also counts as a vertex
// line.
inline bool StartsWithVertex(const char* p, const char* end) {
  static const char kWord[] = "vertex";
  if (end - p < 6) return false;
  for (int i = 0; i < 6; ++i) {
    char c = p[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kWord[i]) return false;
  }
  return true;
}

// ReadStlCorners goes on to binary reading for any result other than Corners, Malformed included.
enum class AsciiResult { Corners, NoCorner, Malformed };

// Lines whose first word begins with "vertex" (any case) give a corner from the three numbers
// after the word. A line longer than kMaxLine bytes ends the reading.
AsciiResult ReadAscii(std::string_view bytes, BigVector<double>& corners) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  size_t found = 0, lineNo = 0;
  while (p < end) {
    ++lineNo;
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    if (static_cast<size_t>(lineEnd - p) > kMaxLine) break;
    const char* w = p;
    while (w < lineEnd && IsCSpace(*w)) ++w;
    if (StartsWithVertex(w, lineEnd)) {
      while (w < lineEnd && !IsCSpace(*w)) ++w;
      double xyz[3];
      for (double& v : xyz) {
        const char* stop;
        v = ParseDouble(w, lineEnd, &stop);
        if (stop == w || !std::isfinite(v)) {
          NoteFailureReason("STL line " + std::to_string(lineNo) + ": a vertex needs three finite numbers");
          return AsciiResult::Malformed;
        }
        w = stop;
      }
      corners.insert(corners.end(), xyz, xyz + 3);
      ++found;
      // Checked after every corner, so an oversized ASCII file fails as soon as it passes the
      // 32-bit index limit.
      if (found / 3 > kMaxFacets) return AsciiResult::Malformed;
    }
    p = lineEnd;
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  if (found == 0) return AsciiResult::NoCorner;
  // Example: seven vertex lines give 7 / 3 = 2 facets, so 18 doubles are kept and the seventh
  // corner is dropped. Two lines give 0, which ReadStlCorners turns into false without trying
  // binary.
  corners.resize(found / 3 * 9);  // one or two corners left at the end form no facet
  return AsciiResult::Corners;
}

inline uint32_t LoadU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian host
}

// 80-byte header, 32-bit facet count, then 50 bytes per facet (normal, three corners,
// attribute count). A count the file cannot hold fails before anything is reserved.
bool ReadBinary(std::string_view bytes, BigVector<float>& corners) {
  auto refuse = [](const std::string& reason) {
    NoteFailureReason("STL: " + reason);
    return false;
  };
  if (bytes.size() < kHeaderBytes + 4)
    return refuse(
        std::to_string(bytes.size()) +
        " bytes without \"vertex\" lines: no ASCII facets, and too short for a binary header and count (84 bytes)");
  // Read as signed, so a count with its top bit set comes out negative and is refused by the next
  // test.
  int32_t count = static_cast<int32_t>(LoadU32(bytes.data() + kHeaderBytes));
  if (count < 1)
    return refuse("the binary facet count at byte 80 is " + std::to_string(count) + "; expected at least 1");
  uint64_t facets = static_cast<uint64_t>(count);
  if (facets > kMaxFacets)
    return refuse("the binary facet count " + std::to_string(facets) + " is more than can be held");
  // facets is at most kMaxFacets here, so facets * 50 cannot overflow. The size test above keeps
  // the subtraction from wrapping.
  if (facets * kFacetBytes > bytes.size() - kHeaderBytes - 4)
    return refuse("the binary facet count says " + std::to_string(facets) +
                  " facets of 50 bytes from byte 84; the file holds " +
                  std::to_string((bytes.size() - kHeaderBytes - 4) / kFacetBytes) + " (" +
                  std::to_string(bytes.size()) + " bytes)");
  corners.resize(facets * 9);
  float* out = corners.data();
  const char* f = bytes.data() + kHeaderBytes + 4;
  // Skipping 12 bytes passes the normal; the nine corner floats are copied as they are, and the
  // attribute bytes are ignored.
  for (uint64_t i = 0; i < facets; ++i, f += kFacetBytes, out += 9) std::memcpy(out, f + 12, 9 * sizeof(float));
  // Non-finite floats have all exponent bits set.
  uint32_t bad = 0;
  // A first pass ORs exponent tests without branching; only when one fails does the second loop
  // find the first bad value. Example: value 13 lies in facet 13 / 9 + 1 = 2.
  const uint32_t* bits = reinterpret_cast<const uint32_t*>(corners.data());
  for (size_t i = 0, n = corners.size(); i < n; ++i)
    bad |= static_cast<uint32_t>((bits[i] & 0x7f800000u) == 0x7f800000u);
  if (bad != 0) {
    size_t i = 0;
    while (i < corners.size() && (bits[i] & 0x7f800000u) != 0x7f800000u) ++i;
    return refuse("binary facet " + std::to_string(i / 9 + 1) + " has a corner coordinate that is not a finite number");
  }
  return true;
}

}  // namespace

bool ReadStlCorners(std::string_view bytes, StlCorners& corners) {
  corners.ascii.clear();
  corners.binary.clear();
  size_t probe = bytes.size() < kProbeBytes ? bytes.size() : kProbeBytes;
  int lineEnds = 0;
  // A CRLF pair counts as two line ends here.
  for (size_t i = 0; i < probe; ++i) lineEnds += bytes[i] == '\r' || bytes[i] == '\n';
  if (lineEnds >= 3) {
    AsciiResult r = ReadAscii(bytes, corners.ascii);
    if (r == AsciiResult::Corners) return !corners.ascii.empty();
    // Assigning an empty vector, unlike clear, gives the memory back before the binary read.
    corners.ascii = {};
  }
  if (!ReadBinary(bytes, corners.binary)) {
    corners.binary = {};
    return false;
  }
  return true;
}

bool CStlReader::ReadStlBytes(std::string_view bytes) {
  // Clears any earlier result, so after a failure FacetCount is 0.
  welded_ = {};
  StlCorners corners;
  try {
    if (!ReadStlCorners(bytes, corners)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Weld(corners);
}

bool CStlReader::Weld(const StlCorners& corners) {
  try {
    // Only one of the two vectors is filled, so a non-empty binary vector means the file was
    // binary.
    if (!corners.binary.empty())
      WeldCorners(corners.binary.data(), corners.Count(), welded_);
    else
      WeldCorners(corners.ascii.data(), corners.Count(), welded_);
    return true;
  } catch (const std::bad_alloc&) {
    welded_ = {};
    return false;
  }
}

bool CStlReader::CopyTo(CGraphDataSet& data) {
  size_t facets = FacetCount();
  // On every failure the data set is left empty rather than half filled.
  if (facets == 0 || welded_.PointCount() == 0) {
    data.FreeData();
    return false;
  }
  try {
    data.FreeData();
    data.Elements.resize(facets);
    const uint32_t* cp = welded_.CornerPoint.data();
    for (size_t f = 0; f < facets; ++f) {
      GraphElement& e = data.Elements[f];
      e.Type = kElementTriangle;
      e.Index[0] = cp[3 * f];
      e.Index[1] = cp[3 * f + 1];
      e.Index[2] = cp[3 * f + 2];
      // The fourth index slot is unused for triangles and set to 0.
      e.Index[3] = 0;
    }
    // kMaxFacets keeps facets * 3 corners within int32, so these casts do not overflow.
    data.PointCount = static_cast<int32_t>(welded_.PointCount());
    // Points are moved out of welded_; only the corner indices still need releasing after the
    // copy.
    data.Points = std::move(welded_.Points);
    data.ElementCount = static_cast<int32_t>(facets);
  } catch (const std::bad_alloc&) {
    data.FreeData();
    return false;
  }
  welded_.CornerPoint = {};
  // Bounds come from the welding pass, not from a new scan of the points.
  data.XMin = welded_.XMin, data.XMax = welded_.XMax;
  data.YMin = welded_.YMin, data.YMax = welded_.YMax;
  data.ZMin = welded_.ZMin, data.ZMax = welded_.ZMax;
  data.StructureType = kStructureMesh;
  data.FormatType = kFormatSections;
  return true;
}

bool ReadStl(std::string_view bytes, CGraphDataSet& data, Messages&) {
  CStlReader reader;
  // CopyTo runs only after ReadStlBytes has succeeded.
  return reader.ReadStlBytes(bytes) && reader.CopyTo(data);
}

bool ReadStl(TextFileBuffer& file, CGraphDataSet& data, Messages&) {
  StlCorners corners;
  try {
    const bool read = ReadStlCorners(file.Bytes(), corners);
    // The file's bytes are freed whether or not reading succeeded. The corners are already copied
    // into their own vectors, so welding does not have to share memory with the file.
    file.Release();
    if (!read) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  CStlReader reader;
  return reader.Weld(corners) && reader.CopyTo(data);
}

}  // namespace tarvex
