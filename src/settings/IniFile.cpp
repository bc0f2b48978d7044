// The application INI file: parsing and writing its text, locating it, and the safe rewrite
// (temporary file in the same folder, flushed to disk, renamed over the old file).
#include "settings/IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/AtomicFile.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace tarvex {
namespace {

// Only spaces and tabs count as blanks. Line breaks never reach here, because Parse splits the
// text on them first.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the same bytes, so the text it came from must outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Case folding covers ASCII letters only. Other bytes, including every byte of a multi-byte UTF-8
// character, must match exactly. All section and key lookups compare names this way.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A section, key or value holding CR or LF would split into extra lines when the file is read
// again, so Set refuses them.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Values with blanks at either end, or that look quoted, are written in double quotes so they
// read back unchanged.
std::string QuoteIfNeeded(std::string_view v) {
  // For example, " a" is written as "\" a\"". A value already wrapped in quotes, such as "\"x\"",
  // gets a second pair, which Unquote strips, so it reads back as "\"x\"". A lone quote character
  // is shorter than two bytes and is left bare.
  bool quote =
      !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || (v.size() >= 2 && v.front() == '"' && v.back() == '"'));
  std::string out;
  if (quote) out += '"';
  out += v;
  if (quote) out += '"';
  return out;
}

// Exactly one pair of surrounding quotes is removed, with no escapes. Parse calls this after
// trimming, so blanks inside the quotes survive.
std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

// ---- CIniDocument ----------------------------------------------------------------------------

CIniDocument CIniDocument::Parse(std::string_view bytes) {
  CIniDocument doc;
  std::string text;
  // Every leading byte order mark goes: one left in the first line would turn that line into a
  // section header when the edited text is read again.
  while (HasUtf8Bom(bytes)) bytes.remove_prefix(3);
  text = DecodeText(bytes, DetectEncoding(bytes));

  size_t pos = 0;
  // Every line is stored with its original text, including comments, blanks and unrecognised
  // lines, so Text() writes untouched lines back unchanged.
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    Line line;
    line.text = text.substr(pos, end - pos);
    pos = end;
    // A CRLF pair counts as one break, and a lone CR or LF as one break each. A final break adds
    // no empty line, because the loop ends once pos reaches the end.
    if (pos < text.size()) pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;

    std::string_view t = Trim(line.text);
    // The name is the trimmed text between '[' and the first ']'. For example, "[ System ]" gives
    // "System". Without a ']', the rest of the line is the name: "[Draw" gives "Draw".
    if (!t.empty() && t.front() == '[') {
      size_t bracket = t.find(']');
      line.kind = kSectionLine;
      line.name =
          std::string(Trim(t.substr(1, bracket == std::string_view::npos ? std::string_view::npos : bracket - 1)));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
      size_t eq = t.find('=');
      // The key is the text before the first '=', so values may contain '='. A line starting with
      // '=' has no key and is never found.
      if (eq != std::string_view::npos && eq > 0) {
        line.kind = kKeyLine;
        line.name = std::string(Trim(t.substr(0, eq)));
        line.value = Unquote(Trim(t.substr(eq + 1)));
      }
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

// Only the first header matching the section is searched, up to the next header. A key under a
// repeated section later in the file is not found. The pointer refers into lines_ and stays valid
// only until the document changes.
const std::string* CIniDocument::Find(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  size_t i = 0;
  while (i < lines_.size() && !(lines_[i].kind == kSectionLine && EqualNoCase(lines_[i].name, section))) ++i;
  // When no header matched, i is already past the end, and the increment leaves the loop empty, so
  // the result is nullptr.
  for (++i; i < lines_.size() && lines_[i].kind != kSectionLine; ++i)
    if (lines_[i].kind == kKeyLine && EqualNoCase(lines_[i].name, key)) return &lines_[i].value;
  return nullptr;
}

bool CIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Each refusal prevents a line that would not parse back as the same section and key: an empty
  // name, ']' inside a section name, '=' inside a key, or a line break anywhere.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || section.empty() || key.empty() ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
    return false;

  Line line;
  line.kind = kKeyLine;
  line.name = std::string(key);
  line.value = std::string(value);
  // The stored value stays unquoted for Find; only the written text carries the quotes.
  line.text = line.name + "=" + QuoteIfNeeded(value);

  size_t header = 0;
  while (header < lines_.size() && !(lines_[header].kind == kSectionLine && EqualNoCase(lines_[header].name, section)))
    ++header;
  // A section not yet in the document is appended at the end, together with its key.
  if (header == lines_.size()) {
    Line h;
    h.kind = kSectionLine;
    h.name = std::string(section);
    h.text = "[" + h.name + "]";
    lines_.push_back(std::move(h));
    lines_.push_back(std::move(line));
    return true;
  }
  size_t insertAt = header + 1;
  // The first matching key in the section is replaced in place. Otherwise the key goes after the
  // section's last non-blank line. Example: with lines "[A]", "x=1", "", "[B]", a new key in A
  // lands after "x=1", ahead of the blank line that separates the sections.
  for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != kSectionLine; ++i) {
    if (lines_[i].kind == kKeyLine && EqualNoCase(lines_[i].name, key)) {
      lines_[i] = std::move(line);
      return true;
    }
    if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
  return true;
}

// Every line, the last included, ends in a single LF, so CRLF files are written back with LF
// breaks.
std::string CIniDocument::Text() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.text;
    out += '\n';
  }
  return out;
}

// ---- CIniFile --------------------------------------------------------------------------------

std::string DefaultIniPath() {
  // Lookup order: a non-empty TARVEX_INI, then XDG_CONFIG_HOME (only when absolute), then HOME,
  // then the password database. With no home found, the path is empty and Load fails.
  if (const char* p = std::getenv("TARVEX_INI"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') return std::string(x) + "/tarvex/tarvex.ini";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/.config/tarvex/tarvex.ini";
}

// Counts UTF-8 characters by skipping continuation bytes and cuts only at a lead byte, so no
// character is split. Example: "éa" with maxChars 1 returns the two bytes of "é".
std::string CutToChars(std::string_view text, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == maxChars) return std::string(text.substr(0, i));
    ++chars;
  }
  return std::string(text);
}

CIniFile::CIniFile() : path_(DefaultIniPath()) {}
CIniFile::CIniFile(std::string path) : path_(std::move(path)) {}

// An absent file is a success: missing is set and the document is empty. Every other open error,
// an empty path, a non-regular or oversized file, or an allocation failure returns false.
bool CIniFile::Load(CIniDocument& doc, bool& missing) const {
  missing = false;
  if (path_.empty()) return false;
  try {
    // Non-blocking so that a FIFO in the INI's place cannot hang the program.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) {
        missing = true;
        doc = CIniDocument();
        return true;
      }
      return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= kIniMaxFileBytes;
    std::string bytes;
    if (ok) {
      bytes.resize(static_cast<size_t>(st.st_size));
      size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // EINTR is retried. End of file or an error stops the loop, and whatever was read is
        // parsed.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      bytes.resize(done);
    }
    ::close(fd);
    if (!ok) return false;
    doc = CIniDocument::Parse(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CIniFile::Store(const CIniDocument& doc) const {
  try {
    return ReplaceFile(path_, doc.Text(), /*createFolders=*/true);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Every call reads and parses the whole file again. Both the found value and the default are cut
// to kIniMaxValueChars characters.
std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  CIniDocument doc;
  bool missing = false;
  if (Load(doc, missing))
    if (const std::string* v = doc.Find(section, key)) return CutToChars(*v, kIniMaxValueChars);
  return CutToChars(defaultValue, kIniMaxValueChars);
}

// No length cut is applied. When the file cannot be read or the key is absent, the result is false
// and value is left as it was.
bool CIniFile::GetRaw(std::string_view section, std::string_view key, std::string& value) const {
  CIniDocument doc;
  bool missing = false;
  if (!Load(doc, missing)) return false;
  const std::string* v = doc.Find(section, key);
  if (!v) return false;
  value = *v;
  return true;
}

bool CIniFile::SetStrings(const std::vector<IniValue>& values) {
  CIniDocument doc;
  bool missing = false;
  // A file that exists but cannot be read is never replaced: its contents would be lost.
  if (!Load(doc, missing)) return false;
  bool all = true;
  // Set comes before "&& all" so that one refused pair still lets the rest be applied. All of them
  // are written in one Store, and the result is false if any pair was refused.
  for (const IniValue& v : values) all = doc.Set(v.section, v.key, v.value) && all;
  try {
    return Store(doc) && all;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  return SetStrings({{std::string(section), std::string(key), std::string(value)}});
}

std::string CIniFile::FormatInt(int32_t v) { return FormatC("%d", static_cast<int>(v)); }
// "%.5f" gives five decimals: 2.0 becomes "2.00000". "%f" gives six per colour part:
// "1.000000,0.000000,0.000000".
std::string CIniFile::FormatReal(double v) { return FormatC("%.5f", v); }
std::string CIniFile::FormatFlag(bool v) { return v ? "1" : "0"; }
std::string CIniFile::FormatColour(const ColorRGB& c) { return FormatC("%f,%f,%f", c.r, c.g, c.b); }

int32_t CIniFile::GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
  return ParseInt(GetString(section, key, FormatInt(defaultValue)));
}
bool CIniFile::SetInt(std::string_view section, std::string_view key, int32_t value) {
  return SetString(section, key, FormatInt(value));
}
double CIniFile::GetReal(std::string_view section, std::string_view key, double defaultValue) const {
  return ParseDouble(GetString(section, key, FormatReal(defaultValue)));
}
bool CIniFile::SetReal(std::string_view section, std::string_view key, double value) {
  return SetString(section, key, FormatReal(value));
}
// Any non-zero integer reads as true.
bool CIniFile::GetFlag(std::string_view section, std::string_view key, bool defaultValue) const {
  return ParseInt(GetString(section, key, FormatFlag(defaultValue))) != 0;
}
bool CIniFile::SetFlag(std::string_view section, std::string_view key, bool value) {
  return SetString(section, key, FormatFlag(value));
}

ColorRGB CIniFile::GetColour(std::string_view section, std::string_view key, const ColorRGB& defaultValue) const {
  std::string text = GetString(section, key, FormatColour(defaultValue));
  std::string_view parts[3];
  size_t count = 0, start = 0;
  // The text must have exactly three comma-separated parts. "1,0,0" gives {1,0,0}, while "1,0" or
  // "1,0,0,0" returns the default.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',') continue;
    if (count == 3) return defaultValue;  // a fourth part
    parts[count++] = std::string_view(text).substr(start, i - start);
    start = i + 1;
  }
  if (count != 3) return defaultValue;
  return {ParseDouble(parts[0]), ParseDouble(parts[1]), ParseDouble(parts[2])};
}
bool CIniFile::SetColour(std::string_view section, std::string_view key, const ColorRGB& value) {
  return SetString(section, key, FormatColour(value));
}

}  // namespace tarvex
