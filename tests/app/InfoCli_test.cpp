// `tarvex --info` on graph data files: the built program's JSON and exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// exitCode stays -1 when the pipe cannot be opened or the child does not end by a normal exit.
struct RunResult {
  std::string out;
  int exitCode = -1;
};

// Runs the built program through the shell with the arguments pasted in as given. Stderr is sent
// to /dev/null, so out holds only what the program prints on stdout.
RunResult RunInfo(const std::string& args) {
  RunResult r;
  std::string cmd = std::string(TARVEX_BINARY_DIR) + "/tarvex --info " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  // A status from a signal or other abnormal end maps to -1, which matches no expected exit code.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The test is skipped, not failed, when the program file is absent from the build folder.
bool ProgramBuilt() {
  struct stat st {};
  return stat((std::string(TARVEX_BINARY_DIR) + "/tarvex").c_str(), &st) == 0;
}

TEST(InfoCliTest, GraphDataFiles) {
  if (!ProgramBuilt()) GTEST_SKIP() << "the tarvex program is not part of this build";
  struct Case {
    const char* name;
    std::string args;
    int exitCode;
    // Each text is matched as a substring of the output, so key order and the remaining JSON are
    // not checked.
    std::vector<std::string> keys;  // exact "key": value texts expected in the JSON
  };
  const std::string data = TARVEX_TEST_DATA;
  const Case cases[] = {
      {"numbered sections with a CP932 head",
       data + "/csv/numbered-sections.csv",
       0,
       {"\"ok\": true", "\"messages\": [], \"details\": []", "\"FormatType\": 201", "\"StructureType\": 5", "\"PointCount\": 4",
        "\"ElementCount\": 2", "\"ValueCount\": 4", "\"ValueMax\": 4.0", "\"PointNumberCount\": 4",
        "\"HeaderText1\": \"節点番号つきの面\"", "\"Bounds\": [0.0, 1.0, 0.0, 1.0, 0.0, 0.5]"}},
      {"full listing renumbers elements",
       "--full " + data + "/csv/numbered-sections.csv",
       0,
       {"\"Elements\": [[3, 0, 1, 3, 2], [2, 1, 2, 3]]", "\"Values\": [[1.0], [0.0], [3.0], [4.0]]",
        "\"PointNumbers\": [101, 102, 103, 104]"}},
      {"reader message then Open Error",
       data + "/csv/too-few-points.csv",
       1,
       {"\"ok\": false", "\"messages\": [\"点の数が少ないです\", \"Open Error\"]",
        "\"details\": [\"<point> holds 2 points of 3 fields; a mesh needs at least 3\", \"\"]", "\"PointCount\": 0"}},
      {"missing file",
       data + "/csv/no-such-file.csv",
       1,
       {"\"messages\": [\"ファイルを開けません\\nエクセルなどで使われている可能性があります\", \"Open Error\"]",
        "no-such-file.csv\\\": No such file or directory\"]"}},
      {"bundled example",
       std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv",
       0,
       {"\"FormatType\": 3", "\"StructureType\": 1", "\"GridColumns\": 25", "\"GridRows\": 25"}},
  };
  for (const Case& c : cases) {
    RunResult r = RunInfo(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    // A missing key prints the case name, the key and the whole output.
    for (const std::string& k : c.keys) EXPECT_NE(r.out.find(k), std::string::npos) << c.name << ": " << k << "\n" << r.out;
  }
}

}  // namespace
