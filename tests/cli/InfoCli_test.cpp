// `tarvex --info` on graph data files: the built program's JSON and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/RunTarvex.h"

namespace {

using tarvex::testing::RunResult;

// Whether text is well-formed UTF-8 (no stray byte, no overlong or cut sequence).
bool ValidUtf8(const std::string& text) {
  // The lead byte sets the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
  // 11110xxx is 4. Anything else, such as a stray continuation byte or 0xF8 and above, gives 0 and
  // fails.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // For example, 0xE3 >> 4 is 14, so 0xE3 starts a three-byte sequence.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence that runs past the end fails. Leads 0xC0 and 0xC1 are refused because every
    // two-byte sequence they start encodes a value below 0x80.
    if (n == 0 || i + n > text.size() || (n == 2 && c < 0xC2)) return false;
    // Every byte after the lead must have the form 10xxxxxx.
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// --info with args; the JSON comes on stdout.
RunResult RunInfo(std::vector<std::string> args) {
  // args is taken by value so that this copy can have --info put in front; options such as --full
  // and --columns then follow it.
  args.insert(args.begin(), "--info");
  return tarvex::testing::RunTarvex(args);
}

TEST(InfoCliTest, GraphDataFiles) {
  // An unbuilt program skips the test rather than failing it.
  if (!tarvex::testing::TarvexBuilt()) GTEST_SKIP() << "the tarvex program is not part of this build";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // Each key text is searched as a substring of the whole stdout, so their order is not checked.
    // The texts carry JSON's escaping as printed, such as \\n and \\\".
    std::vector<std::string> keys;  // exact "key": value texts expected in the JSON
  };
  const std::string data = TARVEX_TEST_DATA;
  const Case cases[] = {
      {"numbered sections with a CP932 head",
       {data + "/csv/numbered-sections.csv"},
       0,
       {"\"ok\": true", "\"messages\": [], \"details\": []", "\"FormatType\": 201", "\"StructureType\": 5",
        "\"PointCount\": 4", "\"ElementCount\": 2", "\"ValueCount\": 4", "\"ValueMax\": 4.0", "\"PointNumberCount\": 4",
        "\"HeaderText1\": \"節点番号つきの面\"", "\"Bounds\": [0.0, 1.0, 0.0, 1.0, 0.0, 0.5]"}},
      {"full listing renumbers elements",
       {"--full", data + "/csv/numbered-sections.csv"},
       0,
       {"\"Elements\": [[3, 0, 1, 3, 2], [2, 1, 2, 3]]", "\"Values\": [[1.0], [0.0], [3.0], [4.0]]",
        "\"PointNumbers\": [101, 102, 103, 104]"}},
      {"reader message then Open Error",
       {data + "/csv/too-few-points.csv"},
       1,
       {"\"ok\": false", "\"messages\": [\"点の数が少ないです\", \"Open Error\"]",
        "\"details\": [\"<point> holds 2 points of 3 fields; a mesh needs at least 3\", \"\"]", "\"PointCount\": 0"}},
      {"missing file",
       {data + "/csv/no-such-file.csv"},
       1,
       {"\"messages\": [\"ファイルを開けません\\nエクセルなどで使われている可能性があります\", \"Open Error\"]",
        "no-such-file.csv\\\": No such file or directory\"]"}},
      {"bundled example",
       {std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv"},
       0,
       {"\"FormatType\": 3", "\"StructureType\": 1", "\"GridColumns\": 25", "\"GridRows\": 25"}},
      // A refused CP932 table: its line quoted in UTF-8, then how to name its columns.
      {"CP932 table without columns",
       {data + "/table/quakes-cp932.csv"},
       1,
       {"\"details\": [\"line 1 \\\"番号,地名,緯度,経度,深さ,規模\\\" gives FormatType 0 (from \\\"地名\\\")",
        "\"hint: quakes-cp932.csv looks like an ordinary table; name its columns with --columns such as "
        "x=経度,y=緯度,z=深さ,v=規模\"]"}},
      {"CP932 table by its Japanese names",
       {"--columns", "x=経度,y=緯度,z=深さ,v=規模", data + "/table/quakes-cp932.csv"},
       0,
       {"\"PointCount\": 5", "\"HeaderText2\": \"経度,緯度,深さ,規模\"",
        "\"Bounds\": [135.1, 136.5, 33.1, 35.0, 8.0, 20.25]"}},
      // Notes of a load that worked follow in "details": the block never inserted.
      {"DXF with a block never inserted",
       {data + "/mesh/blocks.dxf"},
       0,
       {"\"messages\": [], \"details\": [\"DXF: 1 block of 1 face never inserted, not drawn\"]", "\"PointCount\": 43",
        "\"ElementCount\": 11"}},
  };
  // Each case checks the exit code, that stdout is valid UTF-8, and that every key text is
  // present. A failed key prints the whole output.
  for (const Case& c : cases) {
    RunResult r = RunInfo(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    // Several inputs hold CP932 text, so this fails if any of their bytes reach stdout
    // unconverted.
    EXPECT_TRUE(ValidUtf8(r.out)) << c.name;
    for (const std::string& k : c.keys)
      EXPECT_NE(r.out.find(k), std::string::npos) << c.name << ": " << k << "\n" << r.out;
  }
}

}  // namespace
