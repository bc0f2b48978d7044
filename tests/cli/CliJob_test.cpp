// The command line's one reader: each way of starting the program and each wrong usage.
#include "cli/CliJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex {
namespace {

using K = CliJob::Kind;

// Each row runs ParseCommandLine on its arguments with or without a display; kind, file and output
// must match exactly, and the error must hold the row's fragment. Usage-error rows expect file and
// output left empty.
TEST(CliJobTest, EveryWayIn) {
  struct Case {
    std::vector<std::string> args;
    // Passed as ParseCommandLine's second argument: a lone "a.csv" gives kDesktop with a display
    // and kHeadlessFile without one, while no arguments give kDesktop either way.
    bool display;
    K kind;
    std::string file, output, error;  // error: a part of the reason
  } cases[] = {
      {{}, true, K::kDesktop, "", "", ""},
      {{"a.csv"}, true, K::kDesktop, "a.csv", "", ""},
      {{"a.csv"}, false, K::kHeadlessFile, "a.csv", "", ""},
      {{}, false, K::kDesktop, "", "", ""},
      {{"--help"}, false, K::kHelp, "", "", ""},
      {{"--info", "--version"}, true, K::kVersion, "", "", ""},
      {{"--info", "--full", "a.csv"}, true, K::kInfo, "a.csv", "", ""},
      {{"--save-data", "o.csv", "--columns", "x=1,y=2,z=3", "t.tsv"}, true, K::kSaveData, "t.tsv", "o.csv", ""},
      {{"--save-settings", "s.txt"}, true, K::kSaveSettings, "", "s.txt", ""},
      {{"--render", "p.png", "--size", "400x300", "--view", "2", "--fit", "a.csv"},
       false,
       K::kRender,
       "a.csv",
       "p.png",
       ""},
      {{"--headless", "job.txt"}, false, K::kBatch, "job.txt", "", ""},
      {{"--", "--headless"}, true, K::kDesktop, "--headless", "", ""},
      // Wrong usage.
      {{"--info"}, true, K::kUsageError, "", "", "--info needs a file"},
      {{"--info", "--save-data", "o.csv", "a.csv"}, true, K::kUsageError, "", "", "one at a time"},
      {{"--full", "a.csv"}, true, K::kUsageError, "", "", "--full goes with --info"},
      {{"--settings", "s.txt", "a.csv"}, true, K::kUsageError, "", "", "--settings goes with"},
      {{"--columns", "x=1,y=2,z=3", "a.csv"}, true, K::kUsageError, "", "", "--columns goes with"},
      {{"--info", "--columns", "x=1", "a.csv"}, true, K::kUsageError, "", "", "--columns: "},
      {{"a.csv", "b.csv"}, true, K::kUsageError, "", "", "one file at a time"},
      {{"--frobnicate"}, true, K::kUsageError, "", "", "unknown option --frobnicate"},
      {{"--render", "p.txt", "a.csv"}, true, K::kUsageError, "", "", "must end in .png"},
      {{"--render", "p.png"}, true, K::kUsageError, "", "", "--render needs a data file"},
      {{"--render", "p.png", "--size", "0x10", "a.csv"}, true, K::kUsageError, "", "", "--size wants"},
      {{"--render", "p.png", "--view", "7", "a.csv"}, true, K::kUsageError, "", "", "--view wants"},
      {{"--render", "p.png", "--info", "a.csv"}, true, K::kUsageError, "", "", "unknown option --info with --render"},
      {{"--render"}, true, K::kUsageError, "", "", "--render needs a value"},
      {{"--headless"}, true, K::kUsageError, "", "", "--headless needs one batch command file"},
      {{"--headless", "j.txt", "--render", "p.png"},
       true,
       K::kUsageError,
       "",
       "",
       "unknown option --render with --headless"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The joined argument line is only for failure messages; its trailing space is why "-> "
    // follows it directly.
    for (const std::string& a : c.args) line += a + " ";
    const CliJob job = ParseCommandLine(c.args, c.display);
    EXPECT_EQ(job.kind, c.kind) << line << "-> " << job.error;
    EXPECT_EQ(job.file, c.file) << line;
    EXPECT_EQ(job.output, c.output) << line;
    // An empty fragment is compared exactly, because find("") returns 0 on any string and would
    // pass every error.
    if (c.error.empty()) {
      EXPECT_EQ(job.error, "") << line;
    } else {
      EXPECT_NE(job.error.find(c.error), std::string::npos) << line << "-> " << job.error;
    }
  }
  // Width, height, view and fit are not in the table, so one render row is parsed again to check
  // them: "400x300" must split into width 400 and height 300.
  const CliJob render =
      ParseCommandLine({"--render", "p.png", "--size", "400x300", "--view", "2", "--fit", "a.csv"}, true);
  EXPECT_EQ(render.width, 400);
  EXPECT_EQ(render.height, 300);
  EXPECT_EQ(render.view, 2);
  EXPECT_TRUE(render.fit);
}

}  // namespace
}  // namespace tarvex
