// PLY 1.0 reader (ascii, binary_little_endian, binary_big_endian). A general parser turns the
// header into elements with typed property columns and reads the whole body; the extraction
// then takes vertex x/y/z, face vertex_indices (or vertex_index) and, without faces, the vertex
// colours. Every failure is silent; the caller reports it. Declared counts are checked against
// the bytes that remain before anything is reserved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BigBuffer.h"

namespace tarvex {

class CGraphDataSet;
class Messages;

enum class PlyType : uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Reads packed values from the body; every read checks the bytes that remain.
struct PlyStream {
  const char* p;
  const char* end;
  size_t Remaining() const { return static_cast<size_t>(end - p); }
};

// The words of one ASCII body line, taken one at a time as the properties need them, so a line
// of millions of words costs no memory beyond its bytes.
struct PlyWords {
  const char* p;
  const char* end;
  size_t taken = 0;    // words taken so far
  bool ended = false;  // a word was asked for after the last one
  // The number of the word the last Next gave or failed to give (1-based).
  size_t LastWordNumber() const { return taken + (ended ? 1 : 0); }
  // The next word; false at the end of the line.
  bool Next(std::string_view& word) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    if (p == start) {
      ended = true;
      return false;
    }
    word = std::string_view(start, static_cast<size_t>(p - start));
    ++taken;
    return true;
  }
};

// One property column of an element: one value (or one list) per element instance.
class Property {
 public:
  explicit Property(std::string name) : name_(std::move(name)) {}
  virtual ~Property() = default;
  virtual void ReserveValues(size_t count) = 0;
  // Takes the next word (a list: its count word and that many entries).
  virtual bool ParseAsciiValue(PlyWords& words) = 0;
  virtual bool ReadBinaryValue(PlyStream& stream) = 0;
  virtual bool ReadBinaryValueBigEndian(PlyStream& stream) = 0;
  virtual size_t ColumnLength() const = 0;
  virtual const char* TypeName() const = 0;
  // Bytes one instance takes at least in a binary body.
  virtual size_t MinBinaryBytes() const = 0;

  virtual bool IsList() const = 0;
  // Scalar columns: value i converted to double.
  virtual double Value(size_t i) const = 0;
  // List columns: length of list i and its entry k converted to double (exact for every type).
  virtual size_t ListLength(size_t i) const = 0;
  virtual double ListEntry(size_t i, size_t k) const = 0;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

struct PlyElement {
  std::string name;
  uint64_t count = 0;
  std::vector<std::unique_ptr<Property>> properties;
  const Property* Find(std::string_view name) const;
};

enum class PlyFormat { Ascii, BinaryLittleEndian, BinaryBigEndian };

// The parsed file: the header's elements with the body's values in their columns.
struct PlyFile {
  PlyFormat format = PlyFormat::Ascii;
  std::vector<PlyElement> elements;
  const PlyElement* Find(std::string_view name) const;
};

// Parses header and body. False for any violation of the accepted syntax, a body that ends
// early, a value outside its type, or missing memory.
bool ParsePly(std::string_view bytes, PlyFile& file);

// Fills data with the points (and bounds) and either the face elements or, without a face
// element or with "element face 0", a row of four colour values per point (coloured = true).
// Faces of more than four corners are cut into triangles in their own plane. Vertices with a
// coordinate that is not finite are left out (noted in LoadNotes) unless a face uses them, which
// refuses the file naming the face. Types are left to the caller. False (data possibly half
// filled) on any failure, including face indices outside the vertex list.
bool ReadPlyBytes(std::string_view bytes, CGraphDataSet& data, bool& coloured);

// Reads a PLY file's bytes into data (ReadPlyBytes) with its types: coloured points
// (StructureType 4, FormatType 52) or a mesh (5, 200). Failures add no message; the reason is
// noted for the caller's.
bool ReadPly(std::string_view bytes, CGraphDataSet& data, Messages& messages);

// Whether the first bytes of a file already rule out PLY (a first line that is not "ply"), so
// a large file of another kind is refused without being read.
bool FirstLineCannotBePly(std::string_view head);

}  // namespace tarvex
