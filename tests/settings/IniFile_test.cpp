// The application INI: reading any bytes, the typed value forms, editing without disturbing
// other lines, where the file lives, and rewrites that never damage the old file.
#include "settings/IniFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Each object takes its folder from testing::FreshTestFolder once, at construction. File only
// joins a name to it with a slash, so a name such as "a/b/t.ini" points into subfolders that do
// not exist yet.
class TempDir {
 public:
  TempDir() : path(testing::FreshTestFolder().string()) {}
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

using testing::ReadBytes;
using testing::WriteBytes;

// ---- reading any bytes --------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string bytes;
  const char* section;
  const char* key;
  // For a nullopt case, the test requires Find to give back nullptr.
  std::optional<std::string> expected;  // nullopt: the key counts as missing
};

// Every case is parsed on its own, so the rows share no state. Only the section and key named in a
// row are looked up.
std::vector<ReadCase> ReadCases() {
  std::string binary;
  // Byte i is (i * 131 + 7) & 0xFF, so i = 0 gives 7 and i = 1 gives 138. Because 131 is odd, each
  // run of 256 bytes holds every byte value once, and the 4096 bytes hold each value 16 times.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  return {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"no final line break", "[A]\nk=v", "A", "k", "v"},
      {"CR LF lines", "[A]\r\nk=v\r\nj=w\r\n", "A", "j", "w"},
      {"CR lines", "[A]\rk=v\rj=w", "A", "j", "w"},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
      {"repeated byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
      {"names ignore case", "[SimpleDraw]\nPointSize=3\n", "simpledraw", "POINTSIZE", "3"},
      {"blanks around names and value", "  [ A ]  \n  k  =  v w  \n", "A", "k", "v w"},
      {"quoted value", "[A]\nk=\" v \"\n", "A", "k", " v "},
      {"value holding =", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"empty value", "[A]\nk=\n", "A", "k", ""},
      {"first of duplicate keys", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first of duplicate sections", "[A]\nj=1\n[B]\n[A]\nk=2\n", "A", "k", std::nullopt},
      {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
      {"key before any section", "k=1\n[A]\n", "A", "k", std::nullopt},
      {"line without =", "[A]\nk\nk v\n", "A", "k", std::nullopt},
      {"line starting with =", "[A]\n=v\n", "A", "", std::nullopt},
      {"comment lines", "[A]\n;k=1\n#k=2\nk=3\n", "A", "k", "3"},
      {"header without ]", "[A\nk=v\n", "A", "k", "v"},
      {"NUL bytes", std::string("[A]\nk=a\0b\n", 10), "A", "k", std::string("a\0b", 3)},
      {"CP932 value", "[A]\nk=\x83\x65\x83\x58\x83\x67\n", "A", "k", "テスト"},
      {"binary noise", binary, "A", "k", std::nullopt},
      {"empty file", "", "A", "k", std::nullopt},
  };
}

// ASSERT_NE ends the whole test at the first missing key, so later rows are not checked after it.
// Streaming c.name labels each failure with its row.
TEST(IniDocument, ReadsAnyBytes) {
  for (const ReadCase& c : ReadCases()) {
    CIniDocument doc = CIniDocument::Parse(c.bytes);
    const std::string* v = doc.Find(c.section, c.key);
    if (c.expected) {
      ASSERT_NE(v, nullptr) << c.name;
      EXPECT_EQ(*v, *c.expected) << c.name;
    } else {
      EXPECT_EQ(v, nullptr) << c.name;
    }
  }
}

// The expected text shows that CR LF line ends come out as LF. It also shows that a replaced key
// is written with the caller's spelling ("K=2"), and that untouched lines such as "x = 5" keep
// their spacing.
TEST(IniDocument, EditsKeepEveryOtherLine) {
  CIniDocument doc = CIniDocument::Parse("; kept comment\r\n[A]\r\nk=1\r\nother line\r\n\r\n[B]\r\nx = 5\r\n");
  EXPECT_TRUE(doc.Set("a", "K", "2"));         // replaces, in place
  EXPECT_TRUE(doc.Set("A", "n", "new"));       // joins its section before the blank line
  EXPECT_TRUE(doc.Set("C", "y", " padded "));  // new section at the end, quoted
  // The new key "n" follows "other line", the last non-blank line of [A]. [C] is appended after
  // the last line of the file.
  EXPECT_EQ(doc.Text(), "; kept comment\n[A]\nK=2\nother line\nn=new\n\n[B]\nx = 5\n[C]\ny=\" padded \"\n");
  // A value that would split its line is refused and changes nothing.
  EXPECT_FALSE(doc.Set("A", "k", "one\ntwo"));
  // A lone CR is refused just like LF, because the parser also ends lines at CR.
  EXPECT_FALSE(doc.Set("A", "k", "one\rtwo"));
  // The refused calls left the "2" stored by the first Set.
  EXPECT_EQ(*doc.Find("A", "k"), "2");
}

// Each value is chosen to look like something else to a parser: blanks that would be trimmed,
// quotes, comment signs, an '=', a section header and a tab. Each must survive Text followed by
// Parse.
TEST(IniDocument, StoredValuesReadBackUnchanged) {
  const std::vector<std::string> values = {
      "", " lead", "trail ", "\"quoted\"", "a=b;c#d", "[not a section]", "/home/ユーザー/データ/", "\t"};
  CIniDocument doc;
  // The first Set on an empty document creates section S. The later calls add keys k0 to k7 under
  // it.
  for (size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(doc.Set("S", "k" + std::to_string(i), values[i]));
  CIniDocument back = CIniDocument::Parse(doc.Text());
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string* v = back.Find("S", "k" + std::to_string(i));
    ASSERT_NE(v, nullptr) << i;
    EXPECT_EQ(*v, values[i]) << i;
  }
}

// An edited document reads back with the value where it was stored, whatever the first line
// held (found by fuzzing: a second byte order mark hid the first section until the next read).
TEST(IniDocument, EditedTextKeepsItsSections) {
  // Two inputs start with two byte order marks. The third holds the same section twice, so Set and
  // Find must agree on which [OpenGraph] counts.
  const std::vector<std::string> inputs = {
      "\xEF\xBB\xBF\xEF\xBB\xBF[OpenGraph]\ril\n[A]\nxta]/B\nz\xBFH\t\xA2\xFF",
      "\xEF\xBB\xBF\xEF\xBB\xBF[OpenGraph]\nInitialDir=old\n",
      "[OpenGraph]\n[OpenGraph]\nInitialDir=second\n",
  };
  // The value is checked in a fresh parse of the edited text, not in the edited document.
  for (const std::string& in : inputs) {
    CIniDocument doc = CIniDocument::Parse(in);
    ASSERT_TRUE(doc.Set("OpenGraph", "InitialDir", "/data"));
    const CIniDocument back = CIniDocument::Parse(doc.Text());
    const std::string* v = back.Find("OpenGraph", "InitialDir");
    ASSERT_NE(v, nullptr) << in;
    EXPECT_EQ(*v, "/data") << in;
  }
}

// ---- the file -------------------------------------------------------------------------------------

TEST(IniFile, MissingFileGivesDefaults) {
  TempDir dir;
  CIniFile ini(dir.File("none.ini"));
  EXPECT_EQ(ini.GetString("A", "k", "dflt"), "dflt");
  EXPECT_EQ(ini.GetInt("A", "k", 7), 7);
  // A missing file is only read, so GetString and GetInt must not create it.
  EXPECT_FALSE(fs::exists(dir.File("none.ini")));  // reading creates nothing
}

// The ASCII value is 1 << 20 = 1048576 bytes. Each "あ" is 3 bytes in UTF-8, so the cut kana value
// must be exactly three bytes per character and end on a whole "あ".
TEST(IniFile, LongValuesAreCutToWholeCharacters) {
  TempDir dir;
  std::string ascii(1 << 20, 'x');
  std::string kana;
  for (int i = 0; i < 300; ++i) kana += "あ";
  WriteBytes(dir.File("t.ini"), "[A]\nascii=" + ascii + "\nkana=" + kana + "\n");
  CIniFile ini(dir.File("t.ini"));
  EXPECT_EQ(ini.GetString("A", "ascii", ""), std::string(kIniMaxValueChars, 'x'));
  std::string cut = ini.GetString("A", "kana", "");
  EXPECT_EQ(cut.size(), kIniMaxValueChars * 3);
  EXPECT_EQ(cut.substr(cut.size() - 3), "あ");
  // Defaults obey the same limit.
  EXPECT_EQ(ini.GetString("A", "none", ascii).size(), kIniMaxValueChars);
  std::string raw;
  // GetRaw is exempt from the limit: it gives back all 1048576 bytes.
  ASSERT_TRUE(ini.GetRaw("A", "ascii", raw));
  EXPECT_EQ(raw.size(), ascii.size());
}

// dflt is a double so that a single field can seed every kind. For 'i' it is cast to int32_t, and
// for 'f' any nonzero value means true.
struct TypedCase {
  const char* stored;  // nullptr: key missing
  char kind;           // i int, r real, f flag, c colour
  double dflt;         // default (colour: red part of (dflt, 0, 0))
  std::string expected;
};

// Each expectation follows from the rows. Trailing junk is ignored, as in "-7xyz" giving -7, and
// text that is not a number gives 0 rather than the default. 99999999999 is clamped to 2147483647.
// A colour needs exactly three comma-separated parts, with any part that is not a number read as
// 0. Otherwise the default (dflt, 0, 0) is used.
TEST(IniFile, TypedFormsParseLikeTheCLibrary) {
  const std::vector<TypedCase> cases = {
      {"42", 'i', 0, "42"},
      {"-7xyz", 'i', 0, "-7"},
      {"word", 'i', 5, "0"},
      {" 12", 'i', 0, "12"},
      {"99999999999", 'i', 0, "2147483647"},
      {nullptr, 'i', 5, "5"},
      {"2.5e1x", 'r', 0, "25"},
      {"abc", 'r', 3, "0"},
      {nullptr, 'r', 2.1234567, "2.12346"},  // a missing key reads its default as if written "%.5f"
      {"2", 'f', 0, "1"},
      {"0", 'f', 1, "0"},
      {"word", 'f', 1, "0"},
      {"-1", 'f', 0, "1"},
      {nullptr, 'f', 1, "1"},
      {nullptr, 'f', 0, "0"},
      {"0,1,0", 'c', 1, "0 1 0"},
      {"0.5,abc,1", 'c', 1, "0.5 0 1"},
      {"0,1", 'c', 1, "1 0 0"},
      {"0,1,0,0", 'c', 1, "1 0 0"},
      {"0,1,0,", 'c', 1, "1 0 0"},
      {"", 'c', 1, "1 0 0"},
      {nullptr, 'c', 0.25, "0.25 0 0"},
  };
  TempDir dir;
  const std::string path = dir.File("t.ini");
  for (const TypedCase& c : cases) {
    // The file is rewritten and a new CIniFile built for every row, so no value leaks from one
    // case into the next.
    WriteBytes(path, c.stored ? std::string("[S]\nK=") + c.stored + "\n" : "[S]\n");
    CIniFile ini(path);
    std::string got;
    char buf[128];
    switch (c.kind) {
      case 'i':
        got = std::to_string(ini.GetInt("S", "K", static_cast<int32_t>(c.dflt)));
        break;
      case 'r':
        // %g prints at most six significant digits and drops trailing zeros, so 25.0 prints as
        // "25".
        snprintf(buf, sizeof buf, "%g", ini.GetReal("S", "K", c.dflt));
        got = buf;
        break;
      case 'f':
        got = ini.GetFlag("S", "K", c.dflt != 0) ? "1" : "0";
        break;
      case 'c': {
        ColorRGB col = ini.GetColour("S", "K", ColorRGB{c.dflt, 0, 0});
        snprintf(buf, sizeof buf, "%g %g %g", col.r, col.g, col.b);
        got = buf;
        break;
      }
    }
    EXPECT_EQ(got, c.expected) << (c.stored ? c.stored : "(missing)") << " as " << c.kind;
  }
}

// ReadBytes straight after the setters shows that each Set writes the file at once. A real is
// stored with five decimals (0.123456789 becomes 0.12346), a colour as three %f numbers.
TEST(IniFile, TypedValuesRoundTrip) {
  TempDir dir;
  CIniFile ini(dir.File("t.ini"));
  ASSERT_TRUE(ini.SetInt("S", "i", -123));
  ASSERT_TRUE(ini.SetReal("S", "r", 0.123456789));
  ASSERT_TRUE(ini.SetFlag("S", "f", true));
  ASSERT_TRUE(ini.SetColour("S", "c", ColorRGB{0.25, 0.5, 1}));
  EXPECT_EQ(ReadBytes(dir.File("t.ini")), "[S]\ni=-123\nr=0.12346\nf=1\nc=0.250000,0.500000,1.000000\n");
  EXPECT_EQ(ini.GetInt("S", "i", 0), -123);
  // The read-back value is the rounded 0.12346, not the value that was set.
  EXPECT_DOUBLE_EQ(ini.GetReal("S", "r", 0), 0.12346);
  EXPECT_TRUE(ini.GetFlag("S", "f", false));
  EXPECT_EQ(ini.GetColour("S", "c", ColorRGB{}), (ColorRGB{0.25, 0.5, 1}));
}

// b is built before a writes "one". The test only passes if b's SetString keeps "one" and a sees
// "two", so neither object may write from a copy of the file made before the other's write.
TEST(IniFile, ObjectsDoNotLoseEachOthersValues) {
  TempDir dir;
  CIniFile a(dir.File("t.ini")), b(dir.File("t.ini"));
  ASSERT_TRUE(a.SetString("S", "one", "1"));
  ASSERT_TRUE(b.SetString("S", "two", "2"));
  EXPECT_EQ(a.GetString("S", "two", ""), "2");
  EXPECT_EQ(b.GetString("S", "one", ""), "1");
}

TEST(IniFile, CreatesMissingFoldersAndKeepsLinks) {
  TempDir dir;
  CIniFile nested(dir.File("a/b/t.ini"));
  ASSERT_TRUE(nested.SetString("S", "k", "v"));
  EXPECT_EQ(ReadBytes(dir.File("a/b/t.ini")), "[S]\nk=v\n");

  WriteBytes(dir.File("real.ini"), "[S]\nk=old\n");
  // The link is relative to nothing: it holds the full path of real.ini.
  fs::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
  CIniFile linked(dir.File("link.ini"));
  ASSERT_TRUE(linked.SetString("S", "k", "new"));
  // The rewrite goes through the link: the link itself stays and real.ini receives the new text.
  EXPECT_TRUE(fs::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(ReadBytes(dir.File("real.ini")), "[S]\nk=new\n");
  // No temporary file is left behind.
  int entries = 0;
  // Only names starting with a dot are counted, taken here as the form a leftover temporary would
  // have. The expected entries "a", "real.ini" and "link.ini" do not count.
  for (const auto& e : fs::directory_iterator(dir.path)) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
}

// What cannot be read as an INI file is never replaced: its contents would be lost.
TEST(IniFile, UnreadableFilesAreNeverReplaced) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.ini"), folder = dir.File("folder.ini"), huge = dir.File("huge.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  WriteBytes(huge, "[S]\nk=1\n");
  // The extra length is a hole in the file, so the size exceeds kIniMaxFileBytes without writing
  // that many bytes.
  fs::resize_file(huge, kIniMaxFileBytes + 1);  // sparse: costs no disk
  for (const std::string& path : {fifo, folder, huge}) {
    CIniFile ini(path);
    // Opening a FIFO for reading would block until a writer appears, so the read must give the
    // default without waiting on it.
    EXPECT_EQ(ini.GetInt("S", "k", 3), 3) << path;  // and no hang on the FIFO
    EXPECT_FALSE(ini.SetString("S", "k", "v")) << path;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::file_size(huge), kIniMaxFileBytes + 1);
  // An empty path names no file, so storing must fail.
  EXPECT_FALSE(CIniFile("").SetString("S", "k", "v"));
}

// A write that fails half way (here: the file size limit) leaves the old file as it was.
TEST(IniFile, FailedWriteLeavesOldFileIntact) {
  TempDir dir;
  const std::string path = dir.File("t.ini");
  // The 64 KiB comment makes the rewritten text far larger than the 4096-byte limit set below, so
  // the write must fail part way.
  const std::string old = "[S]\nk=old\n; " + std::string(64 * 1024, 'c') + "\n";
  WriteBytes(path, old);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, passing the limit makes the write fail (EFBIG) instead of ending the
  // test process.
  void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool stored = CIniFile(path).SetString("S", "k", "new");
  // The limit and the handler are restored before any check, so gtest's own output is not cut
  // short by the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedHandler);

  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(CIniFile(path).GetString("S", "k", ""), "old");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
  // Only t.ini may remain in the folder.
  EXPECT_EQ(entries, 1);  // the temporary file was removed
}

// ---- location -------------------------------------------------------------------------------------

class ScopedEnv {
 public:
  // name_ keeps the pointer it is given, so the name must outlive the object. String literals do.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  // Restores the value seen at construction, or unsets the variable if it had none.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A null value unsets the variable, which is how the table marks "not set".
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The rows show the order of choice. A non-empty TARVEX_INI is used as given. Then comes
// XDG_CONFIG_HOME, but only when it is absolute. Then HOME/.config. An empty or relative value
// counts as absent.
TEST(IniFile, DefaultLocationFollowsTheEnvironment) {
  struct Case {
    const char* ini;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/my.ini", "/cfg", "/home/u", "/x/my.ini"},
      {"", "/cfg", "/home/u", "/cfg/tarvex/tarvex.ini"},
      {nullptr, "/cfg", "/home/u", "/cfg/tarvex/tarvex.ini"},
      {nullptr, "relative", "/home/u", "/home/u/.config/tarvex/tarvex.ini"},
      {nullptr, "", "/home/u", "/home/u/.config/tarvex/tarvex.ini"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/tarvex/tarvex.ini"},
  };
  // The three guards are made before the loop, so the environment is restored once, when the test
  // ends, whatever the last row set.
  ScopedEnv ini("TARVEX_INI"), xdg("XDG_CONFIG_HOME"), home("HOME");
  for (const Case& c : cases) {
    ini.Set(c.ini);
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(DefaultIniPath(), c.expected) << (c.ini ? c.ini : "-") << " " << (c.xdg ? c.xdg : "-");
    // A default-constructed CIniFile must use the same path DefaultIniPath gives back.
    EXPECT_EQ(CIniFile().Path(), c.expected);
  }
}

}  // namespace
}  // namespace tarvex
