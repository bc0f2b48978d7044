// Batch command files run by the built program without a display: the picture is written where
// the file says, at the setting file's window size; a missing or failing input exits 1 and
// writes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

using testing::kNoDisplay;
using testing::RunResult;
using testing::RunTarvex;

// Each test gets a fresh folder holding a four-point data file and a setting file, and is skipped
// when the program is not built.
class RenderBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TarvexBuilt()) GTEST_SKIP() << "the tarvex program is not part of this build";
    // A fresh folder per test means no picture or batch file from another test can be found.
    dir_ = testing::FreshTestFolder().string();
    // Four scattered points (no grid), drawn as big black points on a white background.
    Write("points.csv", "FormatType,2\r\nFour points\r\nx, y, z\r\n0,0,0\r\n1,0.3,0\r\n0.2,1,1\r\n1,1,1\r\n");
    // These are the numbers the first test measures: 12-pixel black points, scales and axes off,
    // and a 640x480 white window.
    Write("look.txt",
          "[GraphPoint]\r\nPointType=1\r\nPointSize=12\r\nPointColor=0.000000 0.000000 0.000000\r\n"
          "[ScaleDraw]\r\nDrawFlg=0\r\n[AxisDraw]\r\nDrawFlg=0\r\n"
          "[Window]\r\nWindowSize=640 480\r\nBackColor=1.000000 1.000000 1.000000\r\n");
  }
  // The returned value of WriteBytes is passed on and used below as the path of the written batch
  // file.
  std::string Write(const std::string& name, const std::string& text) {
    return testing::WriteBytes(dir_ + "/" + name, text);
  }
  std::string dir_;
};

// The same batch file is run two ways: as the only argument with no display, and after --headless
// with a display set.
TEST_F(RenderBatchTest, WritesThePictureBesideTheBatchFile) {
  struct Case {
    const char* name;
    std::string env;
    std::vector<std::string> args;  // before the batch file
  };
  const Case cases[] = {
      {"batch file alone without a display", kNoDisplay, {}},
      {"--headless even with a display", "DISPLAY=:97", {"--headless"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Names that do not exist where given are looked for beside the batch file.
    const std::string batch = Write("job.txt",
                                    "[CommandLine]\r\nGraphFileName=points.csv\r\nSettingFileName=/gone/look.txt\r\n"
                                    "OutputImageFileName=out.png\r\nApplicationCloseFlg=1\r\n");
    ::unlink((dir_ + "/out.png").c_str());
    std::vector<std::string> args = tc.args;
    args.push_back(batch);
    const RunResult r = RunTarvex(args, tc.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    CPixelImage image;
    image.SetPath(dir_ + "/out.png");
    ASSERT_TRUE(image.Load());
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
    // The four points were drawn in the setting file's size and colour on its background.
    int black = 0, white = 0;
    for (int row = 0; row < image.Height(); ++row)
      for (int x = 0; x < image.Width(); ++x) {
        const std::uint8_t* p = image.At(x, row);
        if (p[0] < 40 && p[1] < 40 && p[2] < 40) ++black;
        if (p[0] > 215 && p[1] > 215 && p[2] > 215) ++white;
      }
    // Four 12x12 points are 576 pixels. The lower bound, 5184 * 9 / 10, is 518 in integer
    // division. The upper bound, 4 * 13 * 13 = 676, allows one extra row and column per point.
    EXPECT_GE(black, 4 * 12 * 12 * 9 / 10);
    EXPECT_LE(black, 4 * 13 * 13);
    // At least 90% of the 307200 pixels, that is more than 276480, must be the white background.
    EXPECT_GT(white, 640 * 480 * 9 / 10);
  }
}

TEST_F(RenderBatchTest, FailingInputsExitOneAndWriteNothing) {
  struct Case {
    const char* name;
    std::string lines;
    std::string message;  // a part of the stderr line
  };
  // broken.csv has a single data row, so its reader refuses it. not-a-picture.png exists but holds
  // no image, which keeps "undecodable" apart from "missing".
  Write("broken.csv", "FormatType,2\r\n0,0,0\r\n");  // too few points
  Write("not-a-picture.png", "no picture here");
  const Case cases[] = {
      {"missing graph data file", "GraphFileName=absent.csv\r\n", "absent.csv"},
      {"unreadable graph data", "GraphFileName=broken.csv\r\n", "broken.csv"},
      {"missing setting file", "GraphFileName=points.csv\r\nSettingFileName=absent.txt\r\n", "absent.txt"},
      {"missing background picture", "GraphFileName=points.csv\r\nBackGroundImageFileName=absent.png\r\n",
       "absent.png"},
      {"undecodable background picture", "GraphFileName=points.csv\r\nBackGroundImageFileName=not-a-picture.png\r\n",
       "not-a-picture.png"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each case's own [CommandLine] lines overwrite job.txt, followed by the same output and close
    // keys.
    const std::string batch =
        Write("job.txt", "[CommandLine]\r\n" + tc.lines + "OutputImageFileName=out.png\r\nApplicationCloseFlg=1\r\n");
    const RunResult r = RunTarvex({"--headless", batch}, kNoDisplay);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(tc.message), std::string::npos) << r.err;
    // No failing case may leave a picture behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.png"));
  }
}

TEST_F(RenderBatchTest, PictureThatCannotBeWrittenOrNoBatchFileFails) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
  };
  // The output path is absolute, into folders that do not exist.
  const std::string unwritable =
      Write("job.txt", "[CommandLine]\r\nGraphFileName=points.csv\r\nOutputImageFileName=" + dir_ +
                           "/no/such/folder/out.png\r\nApplicationCloseFlg=1\r\n");
  // look.txt has no [CommandLine] section, so handing it to --headless must fail.
  const std::string settings = dir_ + "/look.txt";
  const Case cases[] = {
      {"output folder missing", {"--headless", unwritable}, 1},
      {"a setting file is no batch command file", {"--headless", settings}, 1},
      {"unreadable batch file", {"--headless", dir_ + "/absent.txt"}, 1},
      {"--headless without a file", {"--headless"}, 2},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const RunResult r = RunTarvex(tc.args, kNoDisplay);
    EXPECT_EQ(r.exitCode, tc.exitCode) << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  // The program must not create the missing folders to write the picture.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/no"));
}

}  // namespace
}  // namespace tarvex
