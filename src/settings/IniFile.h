// The application INI file: a tiny INI text model (CIniDocument) and CIniFile, which reads the
// file afresh on every call and rewrites it through a temporary file in the same folder, so
// short-lived objects never lose each other's values and a failed write leaves the old file as
// it was. Text is UTF-8 inside; the file is written in UTF-8 and read as UTF-8, or as CP932 when
// its bytes are not valid UTF-8. Two programs writing at once leave one whole file (each write
// replaces the file by a rename; the last writer wins). The first write of a run that fails
// shows kMsgIniNotWritten with the reason; nothing else here reports to the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingTypes.h"

namespace tarvex {

// Shown once a run, the first time the INI file cannot be written.
inline constexpr const char* kMsgIniNotWritten = "設定をINIファイルに保存できません";

// Longest value GetString returns, in characters.
inline constexpr size_t kIniMaxValueChars = 259;
// Bigger files are not read (and therefore never rewritten).
inline constexpr size_t kIniMaxFileBytes = 16u << 20;

// The lines of an INI text. Section and key names compare without regard to ASCII case and to
// the blanks around them; the first matching section and the first matching key in it win.
// Lines that are neither a section header nor a key line are kept as they are.
class CIniDocument {
 public:
  // Any bytes; never fails. Invalid UTF-8 is decoded as CP932.
  static CIniDocument Parse(std::string_view bytes);

  // The stored value (blanks around it removed, one pair of enclosing double quotes removed),
  // or nullptr when the section or key is missing.
  const std::string* Find(std::string_view section, std::string_view key) const;
  // Replaces the first matching key line, or adds one at the end of the section, or adds the
  // section at the end of the text. A value with a line break is not stored (returns false).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // The whole text, one "\n" after every line.
  std::string Text() const;

 private:
  enum LineKind { kOtherLine, kSectionLine, kKeyLine };
  struct Line {
    std::string text;
    LineKind kind = kOtherLine;
    std::string name;   // section or key name, trimmed
    std::string value;  // key lines: the value as Find returns it
  };
  std::vector<Line> lines_;
};

struct IniValue {
  std::string section, key, value;
};

class CIniFile {
 public:
  // The default location: $TARVEX_INI, else $XDG_CONFIG_HOME/tarvex/tarvex.ini, else
  // ~/.config/tarvex/tarvex.ini.
  CIniFile();
  explicit CIniFile(std::string path);

  const std::string& Path() const { return path_; }

  // The stored value, or defaultValue when the file, section or key is missing; at most
  // kIniMaxValueChars characters either way.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Stores the value; false when it could not be kept (the first failure of the run is shown,
  // callers stay silent about it).
  bool SetString(std::string_view section, std::string_view key, std::string_view value);
  // Several values in one rewrite of the file.
  bool SetStrings(const std::vector<IniValue>& values);

  // The typed forms format their default like a stored value and parse the result, so a missing
  // key reads exactly as if its default had been written ("%d", "%.5f", "1"/"0", "%f,%f,%f").
  int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
  bool SetInt(std::string_view section, std::string_view key, int32_t value);
  double GetReal(std::string_view section, std::string_view key, double defaultValue) const;
  bool SetReal(std::string_view section, std::string_view key, double value);
  bool GetFlag(std::string_view section, std::string_view key, bool defaultValue) const;
  bool SetFlag(std::string_view section, std::string_view key, bool value);
  // A value without exactly three comma-separated parts gives defaultValue.
  ColorRGB GetColour(std::string_view section, std::string_view key, const ColorRGB& defaultValue) const;
  bool SetColour(std::string_view section, std::string_view key, const ColorRGB& value);

  // The next failed write shows its message again (for tests).
  static void ResetWriteFailureReport();

  // True with the whole stored value (no length limit) when the key exists.
  bool GetRaw(std::string_view section, std::string_view key, std::string& value) const;

  // Value texts of the typed forms.
  static std::string FormatInt(int32_t v);
  static std::string FormatReal(double v);
  static std::string FormatFlag(bool v);
  static std::string FormatColour(const ColorRGB& c);

 private:
  // Reads the file: true with the document when it exists and is readable (or is missing,
  // then empty and `missing` set); false when it exists but cannot be read as an INI file.
  bool Load(CIniDocument& doc, bool& missing) const;
  bool Store(const CIniDocument& doc) const;

  std::string path_;
};

// The default location (see CIniFile()); empty when no home folder can be found.
std::string DefaultIniPath();

// Cuts text to at most maxChars UTF-8 characters without splitting one.
std::string CutToChars(std::string_view text, size_t maxChars);

}  // namespace tarvex
