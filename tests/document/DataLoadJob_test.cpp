// A load asked to stop: the graph data reader's line loops and the triangulation stop at their
// next look at the request, and a job given up leaves no data behind.
#include "document/DataLoadJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "data/Triangulation.h"
#include "io/CsvReader.h"
#include "platform/LoadControl.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace tarvex {
namespace {

std::string PointList(int rows) {
  std::string s = "FormatType,102\nt\ns\n";
  for (int i = 0; i < rows; ++i)
    s += std::to_string(i % 400) + "," + std::to_string(i / 400) + "," + std::to_string(i % 7) + "\n";
  return s;
}

std::string Matrix(int rows) {
  std::string s = "FormatType,1\nt\ns\n,0,1,2\n";
  for (int i = 0; i < rows; ++i) s += std::to_string(i) + ",1,2,3\n";
  return s;
}

TEST(DataLoadJobTest, ReadersStopInsideTheirLoopsWhenAskedTo) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  const Row rows[] = {{"point list", PointList(70000)}, {"matrix", Matrix(40000)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    {
      CGraphDataSet data;
      Messages messages;
      EXPECT_TRUE(ReadCsv(row.bytes, data, messages)) << "the same bytes read whole without a request";
    }
    std::atomic<bool> cancel{true};
    ScopedLoadControl control(&cancel, nullptr);
    CGraphDataSet data;
    Messages messages;
    EXPECT_THROW(ReadCsv(row.bytes, data, messages), LoadCancelled);
  }
  std::vector<double> xy;
  for (int i = 0; i < 100000; ++i) xy.insert(xy.end(), {double(i % 317) + 0.001 * (i % 11), double(i / 317)});
  EXPECT_GT(Triangulate(xy.data(), 100000, 2).size(), 0u);
  std::atomic<bool> cancel{true};
  ScopedLoadControl control(&cancel, nullptr);
  EXPECT_THROW(Triangulate(xy.data(), 100000, 2), LoadCancelled);
}

TEST(DataLoadJobTest, AJobGivenUpLeavesNothingAndAFinishedOneItsData) {
  const std::string path =
      testing::WriteBytes(testing::FreshTestFolder() / "job.csv", PointList(2000) + "\n[GraphPoint]\nPointSize=9\n");
  for (bool cancel : {false, true}) {
    CDataLoadJob job;
    job.Data.FilePath = path;
    job.ReadSettingsBlock = true;
    job.Cancel = cancel;
    job.Run();
    EXPECT_EQ(job.Ok, !cancel);
    EXPECT_EQ(job.Data.PointCount > 0, !cancel);
    EXPECT_EQ(job.SettingsFile != nullptr, !cancel);
    if (!cancel) {
      EXPECT_EQ(job.CurrentStage(), LoadStage::kPreparing);
    }
  }
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

// What a job ends with, for comparing a job that read the file with one that took an early read.
struct JobResult {
  bool ok;
  int32_t points;
  std::vector<double> xyz;
  bool settingsFile;
  std::vector<std::string> messages;
  std::string reason;
};

JobResult Finish(CDataLoadJob& job, CEarlyLoad* early) {
  ClearFailureReason();
  job.Early = early;
  job.Run();
  JobResult r{
      job.Ok, job.Data.PointCount, {}, job.SettingsFile != nullptr, job.Reported.Texts(), PendingFailureReason()};
  r.xyz.assign(job.Data.Points.begin(), job.Data.Points.end());
  ClearFailureReason();
  return r;
}

// A file read since the start gives the first job of the same file what reading it would have
// given (data, settings block, messages, the reason of a failure); another file, a second job or a
// job with a column mapping reads for itself; a job given up while it waits gets nothing.
TEST(DataLoadJobTest, AnEarlyReadServesTheFirstJobOfItsFileAlone) {
  const std::filesystem::path dir = testing::FreshTestFolder();
  const std::string good = testing::WriteBytes(dir / "good.csv", PointList(3000) + "\n[GraphPoint]\nPointSize=9\n");
  // An element naming a point that is not there: refused with a message that carries its
  // reason; a layout that does not exist: refused with a reason for the caller's message.
  const std::string bad =
      testing::WriteBytes(dir / "bad.csv", "FormatType,200\nt\ns\n<point>\n0,0,0\n1,0,0\n0,1,0\n<element>\n0,1,3\n");
  const std::string unknown = testing::WriteBytes(dir / "unknown.csv", "FormatType,999\nt\ns\n1,2,3\n");
  for (const std::string& path : {good, bad, unknown}) {
    SCOPED_TRACE(path);
    CDataLoadJob alone;
    alone.Data.FilePath = path;
    alone.ReadSettingsBlock = true;
    const JobResult expected = Finish(alone, nullptr);
    EXPECT_EQ(expected.ok, path == good);
    EXPECT_EQ(expected.messages.empty(), path != bad);
    EXPECT_EQ(expected.reason.empty(), path != unknown);

    CEarlyLoad early;
    early.Start(path);
    CDataLoadJob first;
    first.Data.FilePath = path;
    first.ReadSettingsBlock = true;
    const JobResult taken = Finish(first, &early);
    EXPECT_EQ(taken.ok, expected.ok);
    EXPECT_EQ(taken.points, expected.points);
    EXPECT_EQ(taken.xyz, expected.xyz);
    EXPECT_EQ(taken.settingsFile, expected.settingsFile);
    EXPECT_EQ(taken.messages, expected.messages);
    EXPECT_EQ(taken.reason, expected.reason);

    CDataLoadJob second;
    second.Data.FilePath = path;
    EXPECT_FALSE(early.TakeInto(second)) << "the early read serves one job only";
  }

  CEarlyLoad early;
  early.Start(good);
  CDataLoadJob other;
  other.Data.FilePath = bad;
  EXPECT_FALSE(early.TakeInto(other)) << "another file";
  CDataLoadJob mapped;
  mapped.Data.FilePath = good;
  mapped.Data.TableColumns.x = "A";
  EXPECT_FALSE(early.TakeInto(mapped)) << "a column mapping reads the file another way";

  CEarlyLoad late;
  late.Start(good);
  CDataLoadJob givenUp;
  givenUp.Data.FilePath = good;
  givenUp.Cancel = true;
  EXPECT_TRUE(late.TakeInto(givenUp));
  EXPECT_TRUE(givenUp.Cancelled());
  EXPECT_FALSE(givenUp.Ok);
  EXPECT_EQ(givenUp.Data.PointCount, 0);
}

}  // namespace
}  // namespace tarvex
