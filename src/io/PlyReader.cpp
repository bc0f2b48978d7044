// PLY reader: header parsing, typed property columns, ascii and binary bodies, extraction of
// points, faces and colours into the data set.
#include "io/PlyReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "data/GraphDataSet.h"
#include "data/GraphLayout.h"
#include "data/PolygonFill.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

// Notes why the file is refused and fails.
bool Refuse(const std::string& reason) {
  // Always returns false, so a caller can write "return Refuse(...)"; the reason is noted with
  // "PLY " in front.
  NoteFailureReason("PLY " + reason);
  return false;
}

// At most 64 characters are kept, so a header line of any length still gives a short message.
std::string Quoted(std::string_view s) { return "\"" + std::string(s.substr(0, 64)) + "\""; }

// ---------------------------------------------------------------------------------------------
// Value types

template <class T>
struct TypeInfo;
// These names are what TypeName reports in the reasons, the short spelling of each type.
template <>
struct TypeInfo<int8_t> {
  static constexpr const char* name = "char";
};
template <>
struct TypeInfo<uint8_t> {
  static constexpr const char* name = "uchar";
};
template <>
struct TypeInfo<int16_t> {
  static constexpr const char* name = "short";
};
template <>
struct TypeInfo<uint16_t> {
  static constexpr const char* name = "ushort";
};
template <>
struct TypeInfo<int32_t> {
  static constexpr const char* name = "int";
};
template <>
struct TypeInfo<uint32_t> {
  static constexpr const char* name = "uint";
};
template <>
struct TypeInfo<float> {
  static constexpr const char* name = "float";
};
template <>
struct TypeInfo<double> {
  static constexpr const char* name = "double";
};

// Both spellings of a type are accepted, for example "uchar" or "uint8"; on no match t is left as
// it was and false is returned.
bool ParseTypeName(std::string_view s, PlyType& t) {
  static const struct {
    const char* a;
    const char* b;
    PlyType t;
  } kNames[] = {{"char", "int8", PlyType::Int8},        {"uchar", "uint8", PlyType::UInt8},
                {"short", "int16", PlyType::Int16},     {"ushort", "uint16", PlyType::UInt16},
                {"int", "int32", PlyType::Int32},       {"uint", "uint32", PlyType::UInt32},
                {"float", "float32", PlyType::Float32}, {"double", "float64", PlyType::Float64}};
  for (const auto& n : kNames) {
    if (s == n.a || s == n.b) {
      t = n.t;
      return true;
    }
  }
  return false;
}

// Size of one value in a binary body; the fallback of 1 after the switch is reached only for a
// value outside the enumerators.
size_t TypeSize(PlyType t) {
  switch (t) {
    case PlyType::Int8:
    case PlyType::UInt8:
      return 1;
    case PlyType::Int16:
    case PlyType::UInt16:
      return 2;
    case PlyType::Int32:
    case PlyType::UInt32:
    case PlyType::Float32:
      return 4;
    case PlyType::Float64:
      return 8;
  }
  return 1;
}

template <class T>
inline bool ReadPacked(PlyStream& s, T& v, bool bigEndian) {
  // Fails without moving the stream when fewer than sizeof(T) bytes remain; otherwise the bytes
  // are taken in host order, or reversed first for a big-endian file.
  if (s.Remaining() < sizeof(T)) return false;
  if (!bigEndian) {
    std::memcpy(&v, s.p, sizeof(T));
  } else {
    unsigned char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(s.p[sizeof(T) - 1 - i]);
    std::memcpy(&v, b, sizeof(T));
  }
  s.p += sizeof(T);
  return true;
}

// A whole token as a value of T: integers must be integral and in range.
template <class T>
inline bool ParseToken(std::string_view tok, T& v) {
  const char* stop;
  double d = ParseDouble(tok.data(), tok.data() + tok.size(), &stop);
  // The whole token must be consumed, so "3x" fails. An empty token also fails.
  if (stop != tok.data() + tok.size() || tok.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    v = static_cast<T>(d);
  } else {
    // For integer types the value must be whole and in range: "3.5" as int fails, and "300" as
    // uchar fails. NaN fails because every comparison with it is false.
    if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max()) && d == std::trunc(d)))
      return false;
    v = static_cast<T>(d);
  }
  return true;
}

// A list count read as its declared type; must be a non-negative whole number.
bool ReadCount(PlyStream& s, PlyType t, bool bigEndian, uint64_t& n) {
  // The count is read in its own declared type and judged as a double, so a float count of 2.5 or
  // -1 is refused by the check below.
  double d = 0;
  switch (t) {
#define TARVEX_PLY_COUNT(E, T)                      \
  case PlyType::E: {                                \
    T v;                                            \
    if (!ReadPacked(s, v, bigEndian)) return false; \
    d = static_cast<double>(v);                     \
    break;                                          \
  }
    TARVEX_PLY_COUNT(Int8, int8_t)
    TARVEX_PLY_COUNT(UInt8, uint8_t)
    TARVEX_PLY_COUNT(Int16, int16_t)
    TARVEX_PLY_COUNT(UInt16, uint16_t)
    TARVEX_PLY_COUNT(Int32, int32_t)
    TARVEX_PLY_COUNT(UInt32, uint32_t)
    TARVEX_PLY_COUNT(Float32, float)
    TARVEX_PLY_COUNT(Float64, double)
#undef TARVEX_PLY_COUNT
  }
  // Counts are held to 0..4294967295 whole numbers whatever their type; NaN fails here too.
  if (!(d >= 0 && d <= 4294967295.0 && d == std::trunc(d))) return false;
  n = static_cast<uint64_t>(d);
  return true;
}

bool ParseCountToken(std::string_view tok, PlyType t, uint64_t& n) {
  double d;
  if (!ParseToken(tok, d)) return false;
  if (t != PlyType::Float32 && t != PlyType::Float64) {
    // The count must also fit its declared integer type.
    static const double kMax[] = {127, 255, 32767, 65535, 2147483647.0, 4294967295.0};
    if (d > kMax[static_cast<int>(t)]) return false;
  }
  // A negative count such as "-1" for a signed type passes the check above and is refused here.
  if (!(d >= 0 && d <= 4294967295.0 && d == std::trunc(d))) return false;
  n = static_cast<uint64_t>(d);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Property columns

template <class T>
class TypedProperty final : public Property {
 public:
  using Property::Property;
  // Called with the element's declared count only after CountsFitBody has accepted it.
  void ReserveValues(size_t count) override { values_.reserve(count); }
  // Consumes exactly one word of the record's line.
  bool ParseAsciiValue(PlyWords& words) override {
    T v;
    std::string_view word;
    if (!words.Next(word) || !ParseToken(word, v)) return false;
    values_.push_back(v);
    return true;
  }
  bool ReadBinaryValue(PlyStream& s) override { return Read(s, false); }
  bool ReadBinaryValueBigEndian(PlyStream& s) override { return Read(s, true); }
  size_t ColumnLength() const override { return values_.size(); }
  const char* TypeName() const override { return TypeInfo<T>::name; }
  size_t MinBinaryBytes() const override { return sizeof(T); }
  bool IsList() const override { return false; }
  // i must be below ColumnLength; on a scalar column the list accessors below give 0.
  double Value(size_t i) const override { return static_cast<double>(values_[i]); }
  size_t ListLength(size_t) const override { return 0; }
  double ListEntry(size_t, size_t) const override { return 0; }

 private:
  bool Read(PlyStream& s, bool bigEndian) {
    T v;
    if (!ReadPacked(s, v, bigEndian)) return false;
    values_.push_back(v);
    return true;
  }
  BigVector<T> values_;
};

template <class T>
class TypedListProperty final : public Property {
 public:
  // offsets_ starts with 0, so row i spans entries_[offsets_[i]] up to offsets_[i+1] and
  // ColumnLength is one less than offsets_.size().
  TypedListProperty(std::string name, PlyType countType) : Property(std::move(name)), countType_(countType) {
    offsets_.push_back(0);
  }
  void ReserveValues(size_t count) override { offsets_.reserve(count + 1); }
  bool ParseAsciiValue(PlyWords& words) override {
    uint64_t n;
    std::string_view word;
    // The count must fit its declared count type, just as a binary count would.
    if (!words.Next(word) || !ParseCountToken(word, countType_, n)) return false;
    // Entries of a list that turns out short are taken back, so the columns stay in step.
    const size_t before = entries_.size();
    for (uint64_t k = 0; k < n; ++k) {
      T v;
      if (!words.Next(word) || !ParseToken(word, v)) {
        entries_.resize(before);
        return false;
      }
      entries_.push_back(v);
    }
    offsets_.push_back(entries_.size());
    return true;
  }
  bool ReadBinaryValue(PlyStream& s) override { return Read(s, false); }
  bool ReadBinaryValueBigEndian(PlyStream& s) override { return Read(s, true); }
  size_t ColumnLength() const override { return offsets_.size() - 1; }
  const char* TypeName() const override { return TypeInfo<T>::name; }
  // A list may be empty, so the least a record can take is its count alone.
  size_t MinBinaryBytes() const override { return TypeSize(countType_); }
  bool IsList() const override { return true; }
  double Value(size_t) const override { return 0; }
  // Lists of 3 and 4 entries give offsets 0, 3, 7: ListLength(1) is 4 and ListEntry(1, 0) is
  // entries_[3].
  size_t ListLength(size_t i) const override { return static_cast<size_t>(offsets_[i + 1] - offsets_[i]); }
  double ListEntry(size_t i, size_t k) const override { return static_cast<double>(entries_[offsets_[i] + k]); }

 private:
  bool Read(PlyStream& s, bool bigEndian) {
    uint64_t n;
    if (!ReadCount(s, countType_, bigEndian, n)) return false;
    // The count is bounded by the bytes left before anything is resized, so a huge count in a
    // short file fails instead of allocating; dividing avoids overflowing n * sizeof(T).
    if (n > s.Remaining() / sizeof(T)) return false;
    size_t at = entries_.size();
    entries_.resize(at + n);
    T* out = entries_.data() + at;
    // With n of 0 no copy is made, so no pointer into possibly empty storage is passed to memcpy.
    if (n == 0) {
      // nothing to copy (the column may not have storage yet)
    } else if (!bigEndian) {
      std::memcpy(out, s.p, n * sizeof(T));
      s.p += n * sizeof(T);
    } else {
      // No read here can fail, because the check above proved n values remain.
      for (uint64_t k = 0; k < n; ++k) ReadPacked(s, out[k], true);
    }
    offsets_.push_back(entries_.size());
    return true;
  }
  PlyType countType_;
  BigVector<uint64_t> offsets_;
  BigVector<T> entries_;
};

// Maps a PlyType known only at run time to the matching template instance; any extra arguments
// (the count type of a list) are passed on to the constructor. Returns nullptr only for a value
// outside the enumerators.
template <template <class> class P, class... Args>
std::unique_ptr<Property> MakeProperty(PlyType t, std::string name, Args... args) {
  switch (t) {
    case PlyType::Int8:
      return std::make_unique<P<int8_t>>(std::move(name), args...);
    case PlyType::UInt8:
      return std::make_unique<P<uint8_t>>(std::move(name), args...);
    case PlyType::Int16:
      return std::make_unique<P<int16_t>>(std::move(name), args...);
    case PlyType::UInt16:
      return std::make_unique<P<uint16_t>>(std::move(name), args...);
    case PlyType::Int32:
      return std::make_unique<P<int32_t>>(std::move(name), args...);
    case PlyType::UInt32:
      return std::make_unique<P<uint32_t>>(std::move(name), args...);
    case PlyType::Float32:
      return std::make_unique<P<float>>(std::move(name), args...);
    case PlyType::Float64:
      return std::make_unique<P<double>>(std::move(name), args...);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Header

// No header statement has more than five tokens; a sixth is kept only to show there are too
// many (comments need just their first), so a header line of millions of tokens costs no memory.
constexpr size_t kMaxHeaderTokens = 6;

void SplitTokens(const char* p, const char* end, std::vector<std::string_view>& tokens,
                 size_t maxTokens = static_cast<size_t>(-1)) {
  tokens.clear();
  // Spaces, tabs and carriage returns separate tokens, so lines ending CR LF parse like LF lines.
  // Scanning stops once maxTokens are found, leaving the rest of the line unread.
  while (p < end && tokens.size() < maxTokens) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    if (p > start) tokens.emplace_back(start, static_cast<size_t>(p - start));
  }
}

// A non-negative decimal count; more than this cannot be held by any file we read.
bool ParseElementCount(std::string_view s, uint64_t& n) {
  // Digits only, at most 15 of them, so n stays below 10^15 and cannot overflow. "-1", "+3" and ""
  // all fail.
  if (s.empty() || s.size() > 15) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Parses the header; body receives the offset of the first body byte.
bool ParseHeader(std::string_view bytes, PlyFile& file, size_t& body) {
  std::vector<std::string_view> tok;
  size_t pos = 0;
  bool first = true, haveFormat = false;
  size_t lineNo = 0;
  while (pos < bytes.size()) {
    size_t eol = bytes.find('\n', pos);
    // A last line without a line end runs to the end of the bytes.
    size_t next = eol == std::string_view::npos ? bytes.size() : eol + 1;
    if (eol == std::string_view::npos) eol = bytes.size();
    SplitTokens(bytes.data() + pos, bytes.data() + eol, tok, kMaxHeaderTokens);
    // The whole line, kept for the reasons below.
    const std::string_view text(bytes.data() + pos, eol - pos);
    pos = next;
    const std::string at = "header line " + std::to_string(++lineNo) + ": ";
    if (first) {
      // The first line must be exactly "ply", apart from surrounding blanks and a carriage return.
      if (tok.size() != 1 || tok[0] != "ply") return Refuse("line 1 is " + Quoted(text) + ", expected \"ply\"");
      first = false;
      continue;
    }
    if (tok.empty()) return Refuse(at + "empty line, expected a header keyword");
    std::string_view kw = tok[0];
    if (kw == "comment" || kw == "obj_info") continue;
    if (kw == "format") {
      // Only version 1.0 is accepted, and the kind must be one of the three below.
      if (tok.size() != 3 || tok[2] != "1.0") return Refuse(at + Quoted(text) + ", expected \"format <kind> 1.0\"");
      if (tok[1] == "ascii")
        file.format = PlyFormat::Ascii;
      else if (tok[1] == "binary_little_endian")
        file.format = PlyFormat::BinaryLittleEndian;
      else if (tok[1] == "binary_big_endian")
        file.format = PlyFormat::BinaryBigEndian;
      else
        return Refuse(at + "format " + Quoted(tok[1]) + " is not ascii, binary_little_endian or binary_big_endian");
      haveFormat = true;
    } else if (kw == "element") {
      // Elements are kept in header order, which is also the order their records take in the body.
      PlyElement e;
      if (tok.size() != 3 || !ParseElementCount(tok[2], e.count))
        return Refuse(at + Quoted(text) + ", expected \"element <name> <count>\"");
      e.name = std::string(tok[1]);
      file.elements.push_back(std::move(e));
    } else if (kw == "property") {
      // A property belongs to the element declared last.
      if (file.elements.empty()) return Refuse(at + "property before any element");
      PlyType t, ct;
      std::unique_ptr<Property> prop;
      // Three tokens make a scalar property, five a list: "property list uchar int vertex_indices"
      // has uchar counts and int entries.
      if (tok.size() == 3 && ParseTypeName(tok[1], t)) {
        prop = MakeProperty<TypedProperty>(t, std::string(tok[2]));
      } else if (tok.size() == 5 && tok[1] == "list" && ParseTypeName(tok[2], ct) && ParseTypeName(tok[3], t)) {
        prop = MakeProperty<TypedListProperty>(t, std::string(tok[4]), ct);
      } else {
        return Refuse(at + Quoted(text) +
                      ", expected \"property <type> <name>\" or \"property list <type> <type> <name>\"");
      }
      file.elements.back().properties.push_back(std::move(prop));
    } else if (kw == "end_header") {
      // end_header must stand alone and come after a format line. body is the offset just past its
      // line end, where the body's first byte is.
      if (tok.size() != 1 || !haveFormat) return Refuse(at + "end_header before any format line");
      body = pos;
      return true;
    } else {
      return Refuse(at + Quoted(kw) +
                    " is not a header keyword (format, element, property, comment, obj_info or end_header)");
    }
  }
  // Reached when the bytes end before end_header.
  return Refuse("header has no end_header line");
}

// ---------------------------------------------------------------------------------------------
// Body

// Every element's declared count must fit in the body before its columns are reserved.
bool CountsFitBody(const PlyFile& file, size_t bodyStart, size_t bodyBytes) {
  // Checks the least number of bytes the declared counts need: per record the sum of the
  // properties' least binary sizes, or 2 bytes per ascii line. For example, three ascii vertices
  // need 6 bytes, yet "1\n2\n3" of 5 is accepted, since the limit is bodyBytes plus one for the
  // last line's missing line end.
  uint64_t needed = 0;
  const bool ascii = file.format == PlyFormat::Ascii;
  auto shortBody = [&](const PlyElement& e) {
    const uint64_t least = needed - (ascii ? 1 : 0);  // the last line may lack its line end
    return Refuse("body from byte " + std::to_string(bodyStart) + " holds " + std::to_string(bodyBytes) +
                  " bytes; the header's " + std::to_string(e.count) + " " + Quoted(e.name) +
                  (ascii ? " lines" : " records") + " and those before need at least " +
                  (needed > UINT64_MAX / 2
                       ? std::string("far more")
                       : std::to_string(least) + " (" + std::to_string(least - bodyBytes) + " short)"));
  };
  for (const PlyElement& e : file.elements) {
    uint64_t per = 0;
    if (ascii) {
      per = 2;  // a non-empty line and its line end (the last line may lack one)
    } else {
      for (const auto& p : e.properties) per += p->MinBinaryBytes();
    }
    // Elements that take no bytes per record, or have no records, add nothing.
    if (per == 0 || e.count == 0) continue;
    // Dividing before multiplying keeps e.count * per from overflowing; a count that large makes
    // needed UINT64_MAX, and the message then says "far more".
    if (e.count > (static_cast<uint64_t>(bodyBytes) + 1) / per) {
      needed = e.count > (UINT64_MAX / 4) / per ? UINT64_MAX : needed + e.count * per;
      return shortBody(e);
    }
    needed += e.count * per;
    if (needed > static_cast<uint64_t>(bodyBytes) + 1) return shortBody(e);
  }
  return true;
}

// Numbered from 1 for people, for example "vertex" 1 of 8.
std::string Record(const PlyElement& e, uint64_t i) {
  return Quoted(e.name) + " " + std::to_string(i + 1) + " of " + std::to_string(e.count);
}

bool ReadAsciiBody(std::string_view bytes, size_t pos, PlyFile& file) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  // Lines counted from the start of the file, for the reasons.
  size_t lineNo = 1;
  for (size_t k = 0; k < pos && k < bytes.size(); ++k) lineNo += bytes[k] == '\n';
  --lineNo;
  for (PlyElement& e : file.elements) {
    for (uint64_t i = 0; i < e.count; ++i) {
      // Next non-empty line.
      PlyWords words{nullptr, nullptr};
      // Lines holding only spaces, tabs or carriage returns are skipped and are not records.
      for (bool empty = true; empty;) {
        if (pos >= bytes.size()) return Refuse("body ends before " + Record(e, i));
        size_t eol = bytes.find('\n', pos);
        if (eol == std::string_view::npos) eol = bytes.size();
        words = PlyWords{bytes.data() + pos, bytes.data() + eol};
        for (size_t k = pos; k < eol && empty; ++k) empty = blank(bytes[k]);
        pos = eol + 1;
        ++lineNo;
      }
      // Properties take their words in declared order; words left over at the end of the line are
      // not checked.
      for (auto& p : e.properties)
        if (!p->ParseAsciiValue(words))
          return Refuse("line " + std::to_string(lineNo) + ": " + Record(e, i) + " has no " + p->TypeName() +
                        (p->IsList() ? " list " : " value ") + Quoted(p->Name()) + " at word " +
                        std::to_string(words.LastWordNumber()));
    }
  }
  return true;
}

bool ReadBinaryBody(std::string_view bytes, size_t pos, PlyFile& file) {
  PlyStream s{bytes.data() + pos, bytes.data() + bytes.size()};
  bool big = file.format == PlyFormat::BinaryBigEndian;
  for (PlyElement& e : file.elements) {
    // Elements whose records are empty are skipped, which matches CountsFitBody counting 0 bytes
    // for them.
    if (e.properties.empty()) continue;  // instances without properties take no bytes
    std::vector<Property*> props;
    for (auto& p : e.properties) props.push_back(p.get());
    for (uint64_t i = 0; i < e.count; ++i) {
      for (Property* p : props) {
        // The offset is taken before the read, so the reason names where the failing value begins.
        const size_t offset = bytes.size() - s.Remaining();
        if (!(big ? p->ReadBinaryValueBigEndian(s) : p->ReadBinaryValue(s)))
          return Refuse("body ends inside " + Record(e, i) + ", property " + Quoted(p->Name()) + " at byte " +
                        std::to_string(offset) + " of " + std::to_string(bytes.size()));
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Extraction

const Property* ScalarColumn(const PlyElement& e, std::string_view name) {
  // A property named x that is a list does not count as the coordinate.
  const Property* p = e.Find(name);
  return p && !p->IsList() ? p : nullptr;
}

// "vertex 3 (the 4th)": faces name vertices from 0, people count them from 1.
std::string VertexName(size_t i) {
  // The suffix follows English ordinals: index 10 is "the 11th", index 21 is "the 22nd", index 112
  // is "the 113th".
  const size_t n = i + 1;
  const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                       : n % 10 == 1                    ? "st"
                       : n % 10 == 2                    ? "nd"
                       : n % 10 == 3                    ? "rd"
                                                        : "th";
  return "vertex " + std::to_string(i) + " (the " + std::to_string(n) + suffix + ")";
}

// Faces into elements: 1, 2, 3 corners a point, line or triangle; 4 a quadrilateral stored first,
// second, fourth, third corner; more are cut into triangles in the face's own plane, so the
// whole face is drawn. bad marks vertices whose coordinates are not all finite (empty: none);
// a face using one refuses the file. fans counts faces that could not be cut into ears.
bool ExtractFaces(const Property& list, size_t faceCount, CGraphDataSet& data, const std::vector<char>& bad,
                  size_t& fans) {
  // A first pass sizes Elements: a face of more than four corners makes n - 2 triangles and every
  // other face one element, so a pentagon makes 3 and an empty face 1.
  fans = 0;
  uint64_t total = 0;
  for (size_t f = 0; f < faceCount; ++f) {
    const size_t n = list.ListLength(f);
    total += n > 4 ? n - 2 : 1;
  }
  // ElementCount is an int32_t, so more elements cannot be counted.
  if (total > static_cast<uint64_t>(INT32_MAX))
    return Refuse("faces make " + std::to_string(total) + " elements, more than can be held");
  data.Elements.resize(static_cast<size_t>(total));
  const double pointCount = data.PointCount;
  std::vector<uint32_t> idx;
  std::vector<double> ring;
  PolygonFillResult fill;
  size_t e = 0;
  for (size_t f = 0; f < faceCount; ++f) {
    const size_t n = list.ListLength(f);
    // An empty face needs at least one vertex, since its record names point 0.
    if (n == 0) {
      // An empty face keeps the empty record: a point element at point 0.
      if (data.PointCount < 1) return Refuse("face " + std::to_string(f + 1) + " is empty and there is no vertex");
      data.Elements[e++] = GraphElement{};
      continue;
    }
    idx.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const double v = list.ListEntry(f, k);
      // With 8 vertices the valid indices are 0 to 7; 8, -1 and NaN are refused here.
      if (!(v >= 0 && v < pointCount))  // also rejects NaN
        return Refuse("face " + std::to_string(f + 1) + " names vertex " + FormatC("%.17g", v) +
                      "; the vertices are 0 to " + std::to_string(data.PointCount - 1));
      // A fractional index from a float list is truncated, so 2.7 names vertex 2.
      idx[k] = static_cast<uint32_t>(v);
      // bad is checked only when it holds flags; an empty bad means every vertex is finite.
      if (!bad.empty() && bad[idx[k]])
        return Refuse("face " + std::to_string(f + 1) + " uses " + VertexName(idx[k]) +
                      ", which has a coordinate that is not a finite number");
    }
    if (n <= 3) {
      GraphElement& el = data.Elements[e++];
      el = GraphElement{};
      // Type is corners minus one: 1 corner is type 0, 2 are type 1, 3 are type 2.
      el.Type = static_cast<uint32_t>(n - 1);
      for (size_t k = 0; k < n; ++k) el.Index[k] = idx[k];
    } else if (n == 4) {
      GraphElement& el = data.Elements[e++];
      el.Type = kElementQuad;
      // Corners 0, 1, 2, 3 are stored as 0, 1, 3, 2.
      el.Index[0] = idx[0], el.Index[1] = idx[1], el.Index[2] = idx[3], el.Index[3] = idx[2];
    } else {
      // The face's coordinates are gathered so the polygon can be cut in its own plane; the
      // triangles FillPolygon returns name corners of this face, which idx turns into vertex
      // numbers.
      ring.resize(3 * n);
      for (size_t k = 0; k < n; ++k)
        for (int a = 0; a < 3; ++a) ring[3 * k + a] = data.Points[3 * static_cast<size_t>(idx[k]) + a];
      FillPolygon(ring.data(), n, fill);
      fans += fill.FanFallback ? 1 : 0;
      for (const auto& t : fill.Triangles) {
        GraphElement& el = data.Elements[e++];
        el = GraphElement{};
        el.Type = kElementTriangle;
        for (int k = 0; k < 3; ++k) el.Index[k] = idx[t[k]];
      }
    }
  }
  // Set from the count actually written.
  data.ElementCount = static_cast<int32_t>(e);
  return true;
}

// A row of red, green, blue, alpha per point. bad marks vertices that are left out anyway
// (their colour does not matter).
bool ExtractColours(const PlyElement& vertex, CGraphDataSet& data, const std::vector<char>& bad) {
  // One row of four values per point, in the order red, green, blue, alpha.
  size_t n = static_cast<size_t>(data.PointCount);
  data.Values.resize(n * 4);
  data.ValueCount = data.PointCount;
  data.ValueWidth = 4;
  const Property* rgb[3] = {vertex.Find("red"), vertex.Find("green"), vertex.Find("blue")};
  // The short names r, g, b are tried only when one of red, green or blue is missing.
  if (!rgb[0] || !rgb[1] || !rgb[2]) {
    rgb[0] = vertex.Find("r"), rgb[1] = vertex.Find("g"), rgb[2] = vertex.Find("b");
  }
  bool usable = rgb[0] && rgb[1] && rgb[2];
  // The columns must be scalar and one value per vertex; otherwise every point is opaque black.
  for (int c = 0; usable && c < 3; ++c) usable = !rgb[c]->IsList() && rgb[c]->ColumnLength() == n;
  double* out = data.Values.data();
  if (!usable) {
    for (size_t i = 0; i < n; ++i) out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = 0, out[4 * i + 3] = 1;
    return true;
  }
  // m is the largest value over all three channels; NaN is never greater, so it does not raise m.
  double m = 0;
  size_t firstBad = n;  // the first vertex with a colour that is not a number
  for (int c = 0; c < 3; ++c) {
    for (size_t i = 0; i < n; ++i) {
      double v = rgb[c]->Value(i);
      // A non-finite colour on a vertex already marked bad is ignored, since that vertex is left
      // out later.
      if (!std::isfinite(v) && i < firstBad && (bad.empty() || !bad[i])) firstBad = i;
      if (v > m) m = v;
      out[4 * i + c] = v;
    }
  }
  if (firstBad < n) return Refuse(VertexName(firstBad) + " has a colour that is not a number");
  // Up to 1.001 the values are taken as 0 to 1; up to 256 as byte values, and the factor is 1/255,
  // so 255 becomes 1; above that they are divided by their largest, so a maximum of 1000 becomes
  // 1. All-zero colours keep factor 1.
  double factor = m <= 1.001 ? 1.0 : m <= 256 ? 0.00392156862745098 : 1.0 / m;
  for (size_t i = 0; i < n; ++i) {
    out[4 * i] *= factor, out[4 * i + 1] *= factor, out[4 * i + 2] *= factor;
    // Alpha is always 1; any alpha column in the file is not read.
    out[4 * i + 3] = 1;
  }
  return true;
}

}  // namespace

// True only when the bytes seen already rule out a PLY first line; false means it could still be
// one. " ply\r\n" and "pl" give false; "plyx", "ply 1" and "PLY" give true.
bool FirstLineCannotBePly(std::string_view head) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t i = 0;
  while (i < head.size() && space(head[i])) ++i;
  // Fewer than three characters after the leading blanks cannot decide yet.
  if (head.size() - i < 3) return false;  // not decided yet
  if (head.substr(i, 3) != "ply") return true;
  i += 3;
  while (i < head.size() && space(head[i])) ++i;
  return i < head.size() && head[i] != '\n';
}

// The first property with the name wins; a later one of the same name is never found.
const Property* PlyElement::Find(std::string_view n) const {
  for (const auto& p : properties)
    if (p->Name() == n) return p.get();
  return nullptr;
}

// The first element with the name wins, as with properties.
const PlyElement* PlyFile::Find(std::string_view n) const {
  for (const auto& e : elements)
    if (e.name == n) return &e;
  return nullptr;
}

bool ParsePly(std::string_view bytes, PlyFile& file) {
  // The file is reset first, so nothing from an earlier parse remains on failure.
  file = PlyFile{};
  try {
    size_t body = 0;
    if (!ParseHeader(bytes, file, body)) return false;
    // Checked before any column is reserved, so declared counts cannot force reservations far
    // beyond what the bytes can hold.
    if (!CountsFitBody(file, body, bytes.size() - body)) return false;
    for (PlyElement& e : file.elements)
      for (auto& p : e.properties) p->ReserveValues(static_cast<size_t>(e.count));
    return file.format == PlyFormat::Ascii ? ReadAsciiBody(bytes, body, file) : ReadBinaryBody(bytes, body, file);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool ReadPlyBytes(std::string_view bytes, CGraphDataSet& data, bool& coloured) {
  coloured = false;
  try {
    PlyFile file;
    if (!ParsePly(bytes, file)) return false;
    const PlyElement* vertex = file.Find("vertex");
    if (!vertex) return Refuse("file has no \"vertex\" element");
    // PointCount is an int32_t, so more vertices cannot be counted.
    if (vertex->count > static_cast<uint64_t>(INT32_MAX))
      return Refuse("file has " + std::to_string(vertex->count) + " vertices, more than can be held");
    const Property* xyz[3] = {ScalarColumn(*vertex, "x"), ScalarColumn(*vertex, "y"), ScalarColumn(*vertex, "z")};
    if (!xyz[0] || !xyz[1] || !xyz[2]) return Refuse("\"vertex\" element lacks one of the scalar properties x, y, z");
    size_t n = static_cast<size_t>(vertex->count);
    data.Points.resize(n * 3);
    double* pts = data.Points.data();
    // Vertices with a coordinate that is not finite are marked (column by column, so the flags
    // are taken only when one is found).
    std::vector<char> bad;
    size_t badCount = 0;
    for (int a = 0; a < 3; ++a) {
      for (size_t i = 0; i < n; ++i) {
        const double v = xyz[a]->Value(i);
        pts[3 * i + a] = v;
        if (!std::isfinite(v)) {
          if (bad.empty()) bad.assign(n, 0);
          // Vertices are counted, not coordinates: a vertex with non-finite x and y counts once.
          badCount += bad[i] ? 0 : 1;
          bad[i] = 1;
        }
      }
    }
    data.PointCount = static_cast<int32_t>(n);

    // A face element with no face (element face 0) is a point cloud like a file without one.
    const PlyElement* face = file.Find("face");
    // Faces are read only when there are some; otherwise the vertices become coloured points.
    if (face && face->count > 0) {
      const Property* list = face->Find("vertex_indices");
      // vertex_index is tried only when vertex_indices is absent.
      if (!list) list = face->Find("vertex_index");
      if (!list || !list->IsList()) return Refuse("\"face\" element has no vertex_indices list");
      size_t fans = 0;
      if (!ExtractFaces(*list, static_cast<size_t>(face->count), data, bad, fans)) return false;
      if (fans > 0)
        data.LoadNotes.push_back("PLY: " + std::to_string(fans) + (fans == 1 ? " face" : " faces") +
                                 " of more than four corners crossing itself or without area, cut as a fan");
    } else {
      // Only a file without faces is coloured; a mesh gets no colour rows here.
      coloured = true;
      if (!ExtractColours(*vertex, data, bad)) return false;
    }
    // Vertices marked bad are compacted out in place, which works because kept never exceeds i.
    // With bad flags 0, 1, 0, 0, newIndex becomes 0, 1, 1, 2, and only the entries of kept
    // vertices are used by elements.
    if (badCount > 0) {
      // No face uses them (that was refused above): they are left out, and the rest renumbered.
      size_t firstBad = 0;
      while (!bad[firstBad]) ++firstBad;
      // Refused only here, after faces, because a face using a bad vertex has already refused the
      // file.
      if (badCount == n) return Refuse("every vertex has a coordinate that is not a finite number");
      std::vector<uint32_t> newIndex(n);
      // The width is used only when there are values to move.
      const size_t width = static_cast<size_t>(data.ValueWidth);
      size_t kept = 0;
      for (size_t i = 0; i < n; ++i) {
        newIndex[i] = static_cast<uint32_t>(kept);
        if (bad[i]) continue;
        for (int a = 0; a < 3; ++a) pts[3 * kept + a] = pts[3 * i + a];
        if (data.ValueCount > 0)
          for (size_t k = 0; k < width; ++k) data.Values[kept * width + k] = data.Values[i * width + k];
        ++kept;
      }
      data.Points.resize(kept * 3);
      data.PointCount = static_cast<int32_t>(kept);
      if (data.ValueCount > 0) {
        data.Values.resize(kept * width);
        data.ValueCount = static_cast<int32_t>(kept);
      }
      for (int32_t e = 0; e < data.ElementCount; ++e) {
        GraphElement& el = data.Elements[static_cast<size_t>(e)];
        // Every element's corners are renumbered through newIndex; ElementPointCount says how many
        // corners each type has.
        for (int k = 0; k < ElementPointCount(el.Type); ++k) el.Index[k] = newIndex[el.Index[k]];
      }
      data.LoadNotes.push_back("PLY: " + std::to_string(badCount) + " of " + std::to_string(n) +
                               (n == 1 ? " vertex" : " vertices") +
                               " left out, a coordinate not a finite number (the first: " + VertexName(firstBad) + ")" +
                               (coloured ? "" : "; no face uses them"));
    }
    // Bounds are computed after the removal, so only finite coordinates enter them.
    data.ComputeBounds();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// The Messages argument is not used; notes go into data.LoadNotes.
bool ReadPly(std::string_view bytes, CGraphDataSet& data, Messages&) {
  bool coloured = false;
  if (!ReadPlyBytes(bytes, data, coloured)) return false;
  // Coloured points and meshes get different structure and format types; a mesh is marked as
  // sections.
  data.StructureType = coloured ? kStructureColorPoints : kStructureMesh;
  data.FormatType = coloured ? kFormatColorPoints : kFormatSections;
  return true;
}

}  // namespace tarvex
