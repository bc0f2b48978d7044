// Setting file writer and reader (see SettingFile.h).
#include "schema/SettingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "io/TextFileBuffer.h"
#include "model/GraphModel.h"
#include "platform/AtomicFile.h"
#include "platform/MessageSink.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "schema/SettingSchema.h"

namespace tarvex {

// ==== writing ===================================================================================

std::string FormatSettingReal(double v) {
  double a = std::fabs(v);
  return a >= 1e-5 && a <= 100000.0 ? FormatF(v) : FormatE(v);
}

namespace {

// A line break inside a text would end the line early and turn the rest into a line of its own
// (possibly a section header or another key), so breaks are written as spaces.
std::string OneLine(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

std::string JoinedReals(const double* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    AppendF(s, v[i]);
  }
  return s;
}

// The value text of one key line. Only single reals switch to the exponent form.
std::string FormatValue(SettingForm form, const SettingValue& v) {
  switch (form) {
    case SettingForm::Int:
      return FormatC("%d", v.Ints[0]);
    case SettingForm::Flag:
      return v.Flag ? "1" : "0";
    case SettingForm::Real:
      return FormatSettingReal(v.Reals[0]);
    case SettingForm::Pair:
      return JoinedReals(v.Reals, 2);
    case SettingForm::Reals3:
    case SettingForm::Colour:
      return JoinedReals(v.Reals, 3);
    case SettingForm::Reals4:
      return JoinedReals(v.Reals, 4);
    case SettingForm::Ints2:
      return FormatC("%d %d", v.Ints[0], v.Ints[1]);
    case SettingForm::Text:
    case SettingForm::Bound:
    case SettingForm::AxisRotate:
      return OneLine(v.Text);
  }
  return {};
}

}  // namespace

void WriteSettings(const CGraphModel& g, CTextLineList& list) {
  list.Lines.clear();
  for (const SettingSection& section : AppearanceSchema()) {
    list.Lines.push_back(std::string("[") + section.Name + "]");
    for (const SettingRow& row : section.Rows)
      list.Lines.push_back(std::string(row.Key) + "=" + FormatValue(row.Form, row.Get(g, section.Instance)));
  }
}

std::vector<std::string> SettingLines(const CGraphModel& graph) {
  CTextLineList list;
  WriteSettings(graph, list);
  return std::move(list.Lines);
}

// ==== saving ====================================================================================

std::string SettingFileBytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += EncodeCp932(line);
    out += "\r\n";
  }
  return out;
}

bool SaveTextLines(const CTextLineList& list) {
  if (list.Lines.empty() || list.Path.empty()) return false;
  try {
    return ReplaceFile(list.Path, SettingFileBytes(list.Lines));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// ==== reading ===================================================================================

namespace {

constexpr size_t kMaxPart = TextFileBuffer::kMaxField;  // key, value and header limit in bytes

// A value with its tokens (cut at tab, space and comma; runs cut once).
class Value {
 public:
  explicit Value(std::string text) : text_(std::move(text)) {
    const char* p = text_.data();
    const char* end = p + text_.size();
    while (p < end) {
      while (p < end && IsSep(*p)) ++p;
      if (p == end) break;
      const char* f = p;
      while (p < end && !IsSep(*p)) ++p;
      if (static_cast<size_t>(p - f) >= kMaxPart) {
        // One overlong token spoils the whole value.
        tokens_.clear();
        spoiled_ = true;
        return;
      }
      tokens_.emplace_back(f, static_cast<size_t>(p - f));
    }
  }

  const std::string& Text() const { return text_; }

  bool Int(int32_t& out) const {
    if (!Has(1)) return false;
    out = ParseInt(tokens_[0]);
    return true;
  }
  // Only the value 1 is true; anything unreadable is false.
  bool Flag() const {
    int32_t v = 0;
    return Int(v) && v == 1;
  }
  // A value of separators only reads as 0; an empty one is unreadable.
  bool Real(double& out) const {
    if (text_.empty() || spoiled_) return false;
    out = tokens_.empty() ? 0.0 : ParseDouble(tokens_[0]);
    return true;
  }
  bool Reals(double* out, int n) const {
    if (!Has(static_cast<size_t>(n))) return false;
    for (int i = 0; i < n; ++i) out[i] = ParseDouble(tokens_[static_cast<size_t>(i)]);
    return true;
  }
  bool Ints(int32_t* out, int n) const {
    if (!Has(static_cast<size_t>(n))) return false;
    for (int i = 0; i < n; ++i) out[i] = ParseInt(tokens_[static_cast<size_t>(i)]);
    return true;
  }

 private:
  static bool IsSep(char c) { return c == ' ' || c == '\t' || c == ','; }
  bool Has(size_t n) const { return !spoiled_ && tokens_.size() >= n; }

  std::string text_;
  std::vector<std::string_view> tokens_;
  bool spoiled_ = false;
};

// The value in the row's form; false when it cannot be read (the setting then keeps its value).
// A flag is always readable: anything but 1 is false.
bool ParseValue(SettingForm form, const Value& v, SettingValue& out) {
  switch (form) {
    case SettingForm::Int:
      return v.Int(out.Ints[0]);
    case SettingForm::Flag:
      out.Flag = v.Flag();
      return true;
    case SettingForm::Real:
      return v.Real(out.Reals[0]);
    case SettingForm::Pair:
      return v.Reals(out.Reals, 2);
    case SettingForm::Reals3:
    case SettingForm::Colour:
    case SettingForm::AxisRotate:
      return v.Reals(out.Reals, 3);
    case SettingForm::Reals4:
      return v.Reals(out.Reals, 4);
    case SettingForm::Ints2:
      return v.Ints(out.Ints, 2);
    case SettingForm::Text:
      out.Text = v.Text();
      return true;
    case SettingForm::Bound:
      // The first token's number, and the whole value as the typed text.
      if (!v.Real(out.Reals[0])) return false;
      out.Text = v.Text();
      return true;
  }
  return false;
}

// Start of the first line at or after the line start pos that begins with '[' (bytes.size()
// when there is none). Outside a known section every other line is ignored, so the data of a
// graph data file is skipped at memchr speed.
size_t NextHeaderLine(std::string_view bytes, size_t pos) {
  const char* data = bytes.data();
  const size_t size = bytes.size();
  while (pos < size) {
    const void* hit = std::memchr(data + pos, '[', size - pos);
    if (!hit) return size;
    size_t p = static_cast<size_t>(static_cast<const char*>(hit) - data);
    if (p == pos || data[p - 1] == '\n' || data[p - 1] == '\r') return p;
    pos = p + 1;
  }
  return size;
}

// The schema section a header line names exactly ("[Name]"), or null.
const SettingSection* SectionNamed(std::string_view header) {
  if (header.size() < 2 || header.front() != '[' || header.back() != ']') return nullptr;
  const std::string_view name = header.substr(1, header.size() - 2);
  for (const SettingSection& s : AppearanceSchema())
    if (name == s.Name) return &s;
  return nullptr;
}

void ReadLines(const TextFileBuffer& buf, CGraphModel& g) {
  const std::string_view bytes = buf.Bytes();
  const SettingSection* current = nullptr;
  size_t pos = buf.ContentStart();
  while (pos < bytes.size()) {
    if (!current) {
      pos = NextHeaderLine(bytes, pos);
      if (pos >= bytes.size()) break;
    }
    LineSpan line = buf.NextLine(pos);
    pos = line.next;
    std::string_view text = bytes.substr(line.start, line.end - line.start);
    if (!text.empty() && text[0] == '[') {
      std::string header;
      header.reserve(text.size());
      for (char c : text)
        if (c != ',') header += c;
      // Section names are ASCII, so a header with other bytes can never match one.
      current = header.size() < kMaxPart ? SectionNamed(header) : nullptr;
      continue;
    }
    if (!current) continue;
    size_t eq = text.size() > 1 ? text.find('=', 1) : std::string_view::npos;
    if (eq == std::string_view::npos) continue;
    size_t valueStart = line.start + eq + 1;
    // Picture paths may be as long as the system allows, other values stay below kMaxPart. A
    // line dropped for its length is reported: its setting would silently keep its old value.
    const std::string_view keyBytes = text.substr(0, eq);
    const size_t valueLimit =
        keyBytes == "FileName" || keyBytes == "ImageFileName" ? TextFileBuffer::kMaxPathLine - kMaxPart : kMaxPart;
    if (eq >= kMaxPart || line.end - valueStart >= valueLimit) {
      ShowWarning("長すぎる行を読み飛ばしました: " + std::string(keyBytes.substr(0, 64)));
      continue;
    }
    const SettingRow* row = current->Find(buf.LineText(line.start, line.start + eq));
    if (!row) continue;
    SettingValue value;
    if (ParseValue(row->Form, Value(buf.LineText(valueStart, line.end, valueLimit)), value))
      row->Set(g, current->Instance, value);
  }
}

}  // namespace

void ReadSettingsFromBytes(std::string_view bytes, CGraphModel& graph) {
  TextFileBuffer buf;
  buf.SetBytes(bytes);
  ReadLines(buf, graph);
}

bool ReadSettings(const TextFileBuffer& file, CGraphModel& graph) {
  try {
    ReadLines(file, graph);
  } catch (const std::bad_alloc&) {
    // Keys already applied stay applied, like a file that ends early.
  }
  return true;
}

bool ReadSettings(const std::string& path, CGraphModel& graph) {
  TextFileBuffer buf(path);
  if (!buf.LoadWholeFile()) return false;
  return ReadSettings(buf, graph);
}

}  // namespace tarvex
