// `tarvex --info` on graph data files: the built program's JSON and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/RunTarvex.h"

namespace {

using tarvex::testing::RunResult;

// --info with args; the JSON comes on stdout.
RunResult RunInfo(std::vector<std::string> args) {
  args.insert(args.begin(), "--info");
  return tarvex::testing::RunTarvex(args);
}

TEST(InfoCliTest, GraphDataFiles) {
  if (!tarvex::testing::TarvexBuilt()) GTEST_SKIP() << "the tarvex program is not part of this build";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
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
  };
  for (const Case& c : cases) {
    RunResult r = RunInfo(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    for (const std::string& k : c.keys)
      EXPECT_NE(r.out.find(k), std::string::npos) << c.name << ": " << k << "\n" << r.out;
  }
}

}  // namespace
