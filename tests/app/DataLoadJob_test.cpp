// A load asked to stop: the graph data reader's line loops and the triangulation stop at their
// next look at the request, and a job given up leaves no data behind.
#include "app/DataLoadJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "data/Triangulation.h"
#include "io/CsvReader.h"
#include "platform/LoadControl.h"
#include "platform/Messages.h"
#include "../support/FileBytes.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

// Writes FormatType 102 followed by two text lines and then one point per row. For i = 70000 the
// row is x = i % 400, y = i / 400, value = i % 7, so 70000 rows cover 175 full lines of 400
// points.
std::string PointList(int rows) {
  std::string s = "FormatType,102\nt\ns\n";
  for (int i = 0; i < rows; ++i) s += std::to_string(i % 400) + "," + std::to_string(i / 400) + "," + std::to_string(i % 7) + "\n";
  return s;
}

// Writes FormatType 1 with a header row of column keys 0, 1, 2. Each following row holds a label i
// and the values 1, 2, 3.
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
      // The same bytes must first read in full with no request set, so the later throw comes from
      // the stop request and not from the input.
      EXPECT_TRUE(ReadCsv(row.bytes, data, messages)) << "the same bytes read whole without a request";
    }
    // The request is already set before the call, so the reader's first look at it throws
    // LoadCancelled.
    std::atomic<bool> cancel{true};
    ScopedLoadControl control(&cancel, nullptr);
    CGraphDataSet data;
    Messages messages;
    EXPECT_THROW(ReadCsv(row.bytes, data, messages), LoadCancelled);
  }
  std::vector<double> xy;
  // Builds 100000 points on a grid 317 wide, with x shifted by 0.001 × (i % 11). Row count is i /
  // 317, so rows 0 to 315 are used.
  for (int i = 0; i < 100000; ++i) xy.insert(xy.end(), {double(i % 317) + 0.001 * (i % 11), double(i / 317)});
  EXPECT_GT(Triangulate(xy.data(), 100000, 2).size(), 0u);
  std::atomic<bool> cancel{true};
  ScopedLoadControl control(&cancel, nullptr);
  EXPECT_THROW(Triangulate(xy.data(), 100000, 2), LoadCancelled);
}

TEST(DataLoadJobTest, AJobGivenUpLeavesNothingAndAFinishedOneItsData) {
  const std::string path =
      testing::WriteBytes(testing::FreshTestFolder() / "job.csv", PointList(2000) + "\n[GraphPoint]\nPointSize=9\n");
  // Runs the job once without cancelling and once with it. Only the first run may report Ok, hold
  // points, keep the [GraphPoint] settings file and end at the preparing stage.
  for (bool cancel : {false, true}) {
    CDataLoadJob job;
    job.Data.FilePath = path;
    job.ReadSettingsBlock = true;
    job.Cancel = cancel;
    job.Run();
    EXPECT_EQ(job.Ok, !cancel);
    EXPECT_EQ(job.Data.PointCount > 0, !cancel);
    EXPECT_EQ(job.SettingsFile != nullptr, !cancel);
    if (!cancel) EXPECT_EQ(job.CurrentStage(), LoadStage::kPreparing);
  }
}

}  // namespace
}  // namespace tarvex
