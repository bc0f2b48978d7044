// The built program's --save-data, --save-settings and --settings: files written, messages on
// stderr, exit codes and wrong usage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "platform/TextCodec.h"

namespace {

using tarvex::testing::ReadBytes;

class SaveCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tarvex::testing::TarvexBuilt()) GTEST_SKIP() << "the tarvex program is not part of this build";
    dir_ = tarvex::testing::FreshTestFolder().string();
    tarvex::testing::WriteBytes(Path("look.txt"), "[GraphPoint]\r\nPointSize=9\r\n[TitleDraw]\r\nTitle=Hill\r\n");
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs tarvex with args (split at spaces) in the test's folder, with an INI of its own there.
  int Run(const std::string& args) {
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    const tarvex::testing::RunResult r =
        tarvex::testing::RunTarvex(words, "TARVEX_INI=" + tarvex::testing::ShellQuoted(Path("t.ini")), dir_);
    out_ = r.out;
    err_ = r.err;
    return r.exitCode;
  }

  std::string dir_, out_, err_;
  const std::string example_ = std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv";
};

TEST_F(SaveCliTest, DefaultSettingsFile) {
  ASSERT_EQ(Run("--save-settings s.txt"), 0) << err_;
  std::string expected;
  std::ifstream in(std::string(TARVEX_TEST_DATA) + "/settings/defaults.txt");
  for (std::string line; std::getline(in, line);) expected += tarvex::EncodeCp932(line) + "\r\n";
  EXPECT_EQ(ReadBytes(Path("s.txt")), expected);
  EXPECT_NE(::access(Path("t.ini").c_str(), F_OK), 0) << "headless jobs leave the INI alone";
}

TEST_F(SaveCliTest, SettingsAppliedAfterTheData) {
  ASSERT_EQ(Run("--save-data out.csv --settings look.txt " + example_), 0) << err_;
  std::string saved = ReadBytes(Path("out.csv"));
  EXPECT_EQ(saved.rfind("FormatType,3\r\nA smooth hill\r\n", 0), 0u);
  EXPECT_NE(saved.find("\r\n\r\n[GraphData]\r\n"), std::string::npos);
  EXPECT_NE(saved.find("PointSize=9.000000\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Title=Hill\r\n"), std::string::npos);

  // The saved file carries its settings into the next job.
  ASSERT_EQ(Run("--save-settings again.txt out.csv"), 0) << err_;
  EXPECT_NE(ReadBytes(Path("again.txt")).find("PointSize=9.000000\r\n"), std::string::npos);
  ASSERT_EQ(Run("--info out.csv"), 0) << err_;
  EXPECT_NE(out_.find("\"PointCount\": 625"), std::string::npos) << out_;
}

// A month x day table loads as loose points; --save-data writes them all (exit 0 only then)
// and the saved file opens with the same point count.
TEST_F(SaveCliTest, LoosePointsOfAMatrixAreAllSaved) {
  tarvex::testing::WriteBytes(Path("rain.csv"), "FormatType,1\nA\nB\n,1,2,3\n1,5,6,7\n2,8,9\n");
  ASSERT_EQ(Run("--save-data out.csv rain.csv"), 0) << err_;
  ASSERT_EQ(Run("--info out.csv"), 0) << err_;
  EXPECT_NE(out_.find("\"PointCount\": 5,"), std::string::npos) << out_;
  // Data that cannot be saved whole fails with the reason on the error line.
  tarvex::testing::WriteBytes(Path("one.csv"), "FormatType,32\nA\nB\n0,0,0,1,1,1\n");
  EXPECT_EQ(Run("--save-data one-saved.csv one.csv"), 1);
  EXPECT_EQ(err_.rfind("tarvex: Save Error: ", 0), 0u) << err_;
  EXPECT_NE(::access(Path("one-saved.csv").c_str(), F_OK), 0);
}

// An ordinary table with a row of column names converts through --columns; the saved graph
// data file holds every row (missing cells as missing values).
TEST_F(SaveCliTest, TableColumnsBecomePoints) {
  const std::string table = std::string(TARVEX_TEST_DATA) + "/table/quakes.csv";
  EXPECT_EQ(Run("--info " + table), 1) << "without --columns a table is no graph data file";
  ASSERT_EQ(Run("--save-data out.csv --columns x=lon,y=lat,z=depth,v=mag " + table), 0) << err_;
  ASSERT_EQ(Run("--info out.csv"), 0) << err_;
  EXPECT_NE(out_.find("\"PointCount\": 5,"), std::string::npos) << out_;
  EXPECT_NE(out_.find("\"FormatType\": 3,"), std::string::npos) << out_;
  EXPECT_EQ(Run("--info --columns x=lon,y=lat,z=nowhere " + table), 1);
  EXPECT_NE(out_.find("no column \\\"nowhere\\\""), std::string::npos) << out_;
  EXPECT_EQ(Run("--info --columns x=lon,y=lat " + table), 2);
  EXPECT_EQ(Run("--save-settings s.txt --columns x=1,y=2,z=3"), 2);
}

TEST_F(SaveCliTest, FailuresAndUsage) {
  struct Case {
    const char* name;
    std::string args;
    int exitCode;
    std::string stderrHas;  // empty: not checked
    std::string stdoutHas;
  } cases[] = {
      {"unwritable target", "--save-data no-such-folder/x.csv " + example_, 1, "tarvex: Save Error\n", ""},
      {"missing data", "--save-data x.csv missing.csv", 1, "Open Error: \"missing.csv\": No such file or directory\n",
       ""},
      {"missing setting file", "--save-settings x.txt --settings missing.txt", 1, "tarvex: Open Error\n", ""},
      {"info with a missing setting file", "--info --settings missing.txt " + example_, 1, "",
       "\"messages\": [\"Open Error\"]"},
      {"save-data without data", "--save-data x.csv", 2, "needs a data file", ""},
      {"option without its file", "--save-settings", 2, "needs a file name", ""},
      {"two jobs", "--info --save-data x.csv " + example_, 2, "one at a time", ""},
      {"settings without a job", "--settings look.txt " + example_, 2, "--settings goes with", ""},
      {"full without info", "--full --save-data x.csv " + example_, 2, "--full goes with --info", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.exitCode) << c.name << "\n" << err_;
    if (!c.stderrHas.empty()) {
      EXPECT_NE(err_.find(c.stderrHas), std::string::npos) << c.name << ": " << err_;
    }
    if (!c.stdoutHas.empty()) {
      EXPECT_NE(out_.find(c.stdoutHas), std::string::npos) << c.name << ": " << out_;
    }
  }
  EXPECT_NE(::access(Path("x.csv").c_str(), F_OK), 0) << "nothing is written when the data did not load";
  EXPECT_NE(::access(Path("x.txt").c_str(), F_OK), 0);
}

}  // namespace
