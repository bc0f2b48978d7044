// The load half of a batch command file: inputs in order, the first failure stops the run
// before the output request is raised.
#include "document/BatchRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "document/GraphDocument.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"

namespace tarvex {
namespace {

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test writes its files into the folder that FreshTestFolder returns.
    dir_ = testing::FreshTestFolder().string();
    // The data file's own settings block asks for size 3; the setting file then for 7.
    Write("points.csv",
          "FormatType,2\r\nFour points\r\nx, y, "
          "z\r\n0,0,0\r\n1,0.3,0\r\n0.2,1,1\r\n1,1,1\r\n[GraphPoint]\r\nPointSize=3.000000\r\n");
    Write("look.txt", "[GraphPoint]\r\nPointSize=7.000000\r\n");
  }
  // Writes the text byte for byte, CR LF line ends included.
  void Write(const std::string& name, const std::string& text) { testing::WriteBytes(dir_ + "/" + name, text); }
  // Classifies a batch file naming the given [CommandLine] lines.
  void Classify(CGraphDocument& doc, const std::string& lines) {
    Write("job.txt", "[CommandLine]\r\n" + lines);
    // Classify must accept the file and type it as a batch command file, or the test stops here.
    ASSERT_TRUE(doc.Batch.Classify(dir_ + "/job.txt"));
    ASSERT_EQ(doc.Batch.FileType, kFileBatchCommand);
  }
  std::string dir_;
  RecordingMessageSink sink_;
  // sink_ is declared before scope_, so it is built first and outlives the scope that routes
  // messages to it.
  ScopedMessageSink scope_{&sink_};
};

TEST_F(BatchRunTest, InputsLoadInOrderThenTheRequestIsRaised) {
  CGraphModel graph;
  CGraphDocument doc(graph);
  std::vector<std::string> pictures;
  // The hook records each picture path and reports success.
  doc.Services.LoadBackgroundImage = [&](const std::string& p) {
    pictures.push_back(p);
    return true;
  };
  Classify(doc,
           "GraphFileName=points.csv\r\nSettingFileName=look.txt\r\nBackGroundImageFileName=back.png\r\n"
           "OutputImageFileName=out.png\r\n");
  std::string failure;
  ASSERT_TRUE(LoadBatchInputs(doc, failure)) << failure;
  EXPECT_EQ(graph.DataSet.PointCount, 4);
  EXPECT_EQ(graph.GraphPoint.PointSize, 7);  // the setting file comes after the data's block
  // The picture name from the job file comes back joined to the job file's folder.
  EXPECT_EQ(pictures, std::vector<std::string>{dir_ + "/back.png"});
  EXPECT_TRUE(doc.Batch.OutputPending);
}

TEST_F(BatchRunTest, FirstFailingInputStopsTheRun) {
  // Only two lines, so reading runs out inside the three head lines.
  Write("broken.csv", "FormatType,2\r\n0,0,0\r\n");
  struct Case {
    const char* name;
    std::string lines;
    bool pictureWorks;
    std::string failure;
    double pointSize;  // what the settings reached before the stop
  };
  const Case cases[] = {
      // The reason follows the line.
      {"missing data file stops before the settings", "GraphFileName=absent.csv\r\nSettingFileName=look.txt\r\n", true,
       "cannot read graph data file " + dir_ + "/absent.csv: \"" + dir_ + "/absent.csv\": No such file or directory",
       5},
      {"unreadable data", "GraphFileName=broken.csv\r\nSettingFileName=look.txt\r\n", true,
       "cannot read graph data file " + dir_ + "/broken.csv: the file ends at line 3, inside its three head lines", 5},
      {"missing setting file", "GraphFileName=points.csv\r\nSettingFileName=absent.txt\r\n", true,
       "cannot read setting file " + dir_ + "/absent.txt", 3},
      {"background picture refused", "SettingFileName=look.txt\r\nBackGroundImageFileName=back.png\r\n", false,
       "cannot read background picture " + dir_ + "/back.png", 7},
  };
  for (const Case& tc : cases) {
    // Tags every failure in this iteration with the case name.
    SCOPED_TRACE(tc.name);
    CGraphModel graph;
    CGraphDocument doc(graph);
    doc.Services.LoadBackgroundImage = [&tc](const std::string&) { return tc.pictureWorks; };
    // Every job also asks for output and for closing the application; after a failure the output
    // request must stay down.
    Classify(doc, tc.lines + "OutputImageFileName=out.png\r\nApplicationCloseFlg=1\r\n");
    std::string failure;
    EXPECT_FALSE(LoadBatchInputs(doc, failure));
    EXPECT_EQ(failure, tc.failure);
    // In the first two cases nothing loaded, so 5 is the fresh model's size; it is 3 when only the
    // data loaded, and 7 when the settings loaded before the picture failed.
    EXPECT_EQ(graph.GraphPoint.PointSize, tc.pointSize);
    EXPECT_FALSE(doc.Batch.OutputPending);
  }
}

TEST_F(BatchRunTest, WithoutAPictureHookTheBackgroundNameIsKept) {
  CGraphModel graph;
  CGraphDocument doc(graph);
  Classify(doc, "BackGroundImageFileName=back.png\r\n");
  std::string failure;
  ASSERT_TRUE(LoadBatchInputs(doc, failure));
  // With no hook set, the run still succeeds and the joined name is only kept in the model.
  EXPECT_EQ(graph.BackImage.FileName, dir_ + "/back.png");
  EXPECT_TRUE(doc.Batch.OutputPending);
}

}  // namespace
}  // namespace tarvex
