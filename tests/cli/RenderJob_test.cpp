// The built program draws pictures without a display: --render with its options and usage
// errors, and `tarvex DATA` writing DATA's name with .png.
#include "cli/RenderJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

using testing::RunResult;

// Unlike the other tests here, SetUp fails instead of skipping when the program is not built, and
// prints where it was looked for.
class RenderCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::FreshTestFolder();
    ASSERT_TRUE(testing::TarvexBuilt()) << "build the tarvex target first: " << testing::TarvexProgram();
  }

  static std::string Example(const char* name) { return std::string(TARVEX_SOURCE_DIR) + "/examples/" + name; }

  // Runs tarvex with args and no display; env adds NAME=VALUE settings.
  static RunResult Run(const std::vector<std::string>& args, const std::string& env = "") {
    // kNoDisplay and env are joined with a space; an empty env only leaves a trailing space.
    return testing::RunTarvex(args, std::string(testing::kNoDisplay) + " " + env);
  }

  std::string Out(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Each row renders one example and checks the picture's size and that something other than
// background was drawn.
TEST_F(RenderCliTest, WritesPictureOfRequestedSize) {
  struct Row {
    const char* name;
    std::vector<std::string> options;
    const char* output;
    const char* data;
    int width, height;
  };
  const Row rows[] = {
      {"grid surface, given size", {"--size", "320x200"}, "grid.png", "grid-surface.csv", 320, 200},
      {"default window size, view from +Z", {"--view", "4"}, "grid.bmp", "grid-surface.csv", 775, 560},
      {"scattered points as a triangulated mesh", {"--size", "200x300"}, "mesh.png", "scattered-points.csv", 200, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Arguments are built as --render OUTPUT, then the row's options, with the data file last.
    std::vector<std::string> args = {"--render", Out(row.output)};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(Example(row.data));
    const RunResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    CPixelImage image;
    image.SetPath(Out(row.output));
    ASSERT_TRUE(image.Load());
    EXPECT_EQ(image.Width(), row.width);
    EXPECT_EQ(image.Height(), row.height);
    // The graph was drawn: some pixel differs from the white background.
    bool drawn = false;
    // Both loops stop at the first pixel with any channel below 200.
    for (int y = 0; y < image.Height() && !drawn; ++y)
      for (int x = 0; x < image.Width() && !drawn; ++x) {
        const uint8_t* p = image.At(x, y);
        drawn = p[0] < 200 || p[1] < 200 || p[2] < 200;
      }
    EXPECT_TRUE(drawn);
  }
}

// Bounding box of the strongly coloured pixels (the surface; scales are grey and black).
struct Box {
  // The start values are chosen so that an image with no coloured pixel gives a negative Width: -1
  // - 2^30 + 1 = -2^30.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};
Box ColouredBox(const CPixelImage& image) {
  Box b;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const uint8_t* p = image.At(x, y);
      // A pixel counts only when its channels spread by 100 or more, so grey (120,120,120) with
      // spread 0 is skipped and (200,30,40) with spread 170 is kept. The uint8 results are
      // promoted to int before subtracting, so the difference cannot wrap.
      if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 100) continue;
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
  return b;
}

// --fit (and FitToWindowFlg in a batch file) fits the graph to the picture as the window's F
// does, so a picture of any size is filled alike; without it the graph keeps its pixel size.
TEST_F(RenderCliTest, FitFillsPicturesOfAnySizeAlike) {
  // The setting file turns off contour and axis drawing for all four pictures, so they differ only
  // in size and in --fit.
  std::ofstream(Out("plain.txt"), std::ios::binary) << "[ContourDraw]\r\nDrawFlg=0\r\n[AxisDraw]\r\nDrawFlg=0\r\n";
  // The lambda uses EXPECT rather than ASSERT because gtest's ASSERT needs a void return and the
  // lambda returns the image.
  auto render = [&](const char* name, const char* size, bool fit) {
    std::vector<std::string> args = {"--render", Out(name), "--size", size, "--settings", Out("plain.txt")};
    if (fit) args.push_back("--fit");
    args.push_back(Example("grid-surface.csv"));
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    CPixelImage image;
    image.SetPath(Out(name));
    EXPECT_TRUE(image.Load()) << name;
    return image;
  };
  const Box smallFit = ColouredBox(render("s.png", "400x300", true));
  const Box bigFit = ColouredBox(render("b.png", "1200x900", true));
  const Box smallKept = ColouredBox(render("sk.png", "400x300", false));
  const Box bigKept = ColouredBox(render("bk.png", "1200x900", false));
  // These catch an empty box, whose width is -2^30, before the ratios below divide by a width.
  ASSERT_GT(smallFit.Width(), 0);
  ASSERT_GT(smallKept.Width(), 0);
  // Three times the picture, three times the graph (thin slivers of the small surface fall
  // between pixels), centred alike.
  EXPECT_NEAR(double(bigFit.Width()) / smallFit.Width(), 3.0, 0.15);
  EXPECT_NEAR(double(bigFit.Height()) / smallFit.Height(), 3.0, 0.15);
  // Small pixel i becomes big pixels 3i to 3i+2, whose middle is 3i+1. For example, a small centre
  // of 100 should land near 301, within 6 pixels.
  EXPECT_NEAR((bigFit.x0 + bigFit.x1) / 2.0, 3 * (smallFit.x0 + smallFit.x1) / 2.0 + 1, 6);
  EXPECT_NEAR((bigFit.y0 + bigFit.y1) / 2.0, 3 * (smallFit.y0 + smallFit.y1) / 2.0 + 1, 6);
  // Without the fit the graph keeps its pixel size.
  EXPECT_NEAR(bigKept.Width(), smallKept.Width(), 2);

  // The batch file's key does the same.
  std::ofstream(Out("job.txt"), std::ios::binary)
      << "[CommandLine]\r\nGraphFileName=" << Example("grid-surface.csv") << "\r\nSettingFileName=plain.txt\r\n"
      << "OutputImageFileName=job.png\r\nFitToWindowFlg=1\r\n[Window]\r\nWindowSize=1200 900\r\n";
  // WindowSize is given in both the batch file and plain.txt, because the batch job takes the
  // setting file's window size. plain.txt is named without a folder and is found beside job.txt.
  std::ofstream(Out("plain.txt"), std::ios::app | std::ios::binary) << "[Window]\r\nWindowSize=1200 900\r\n";
  const RunResult r = Run({"--headless", Out("job.txt")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  CPixelImage job;
  job.SetPath(Out("job.png"));
  ASSERT_TRUE(job.Load());
  const Box jobBox = ColouredBox(job);
  // FitToWindowFlg must reproduce the --fit picture at 1200x900 exactly, so the box edges are
  // compared with no tolerance.
  EXPECT_EQ(jobBox.x0, bigFit.x0);
  EXPECT_EQ(jobBox.x1, bigFit.x1);
  EXPECT_EQ(jobBox.y0, bigFit.y0);
  EXPECT_EQ(jobBox.y1, bigFit.y1);
}

TEST_F(RenderCliTest, WrongUsageAndFailedJobs) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // part of the one stderr line
  };
  const std::string data = Example("grid-surface.csv");
  const std::string out = Out("never.png");
  const Row rows[] = {
      {"size without height", {"--render", out, "--size", "12x", data}, 2, "--size"},
      {"zero size", {"--render", out, "--size", "0x10", data}, 2, "--size"},
      {"view out of range", {"--render", out, "--view", "7", data}, 2, "--view"},
      {"no data file", {"--render", out}, 2, "data file"},
      {"two data files", {"--render", out, data, data}, 2, "one data file"},
      {"unknown picture type", {"--render", Out("never.xyz"), data}, 2, ".png"},
      {"unknown option", {"--render", out, "--fast", data}, 2, "--fast"},
      {"missing value", {"--render"}, 2, "needs a value"},
      {"missing data file", {"--render", out, Out("absent.csv")}, 1, "absent.csv"},
      {"missing setting file", {"--render", out, "--settings", Out("absent.txt"), data}, 1, "absent.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const RunResult r = Run(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode);
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    // Neither output name may exist after any row, including the .xyz one.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(Out("never.xyz")));
  }
}

// Whatever failed and whichever headless command ran, every message is exactly one stderr line
// starting "tarvex: " (the reader's two-line message included).
TEST_F(RenderCliTest, EveryHeadlessMessageIsOneLine) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the expected stderr, line by line
  };
  const std::string absent = Out("nosuch.csv");
  // The reader's two-line message is expected joined by a space on one line.
  const std::string opened = "tarvex: ファイルを開けません エクセルなどで使われている可能性があります";
  const std::string badPly = Out("bad.ply");
  {
    // The vertex element declares only x, so the PLY reader refuses it with the noVertex reason.
    std::ofstream(badPly, std::ios::binary)
        << "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n1\n";
  }
  const std::string table = std::string(TARVEX_TEST_DATA) + "/table/quakes.csv";
  const std::string batch = Out("bad-batch.txt");
  {
    // This batch file uses bare \n line ends and has no ApplicationCloseFlg.
    std::ofstream(batch, std::ios::binary)
        << "[CommandLine]\nGraphFileName=" << badPly << "\nOutputImageFileName=o.png\n";
  }
  const std::string noVertex = "PLY \"vertex\" element lacks one of the scalar properties x, y, z";
  const Row rows[] = {
      // The reason follows the line, as after the messages of --info and --save-data.
      {"render of a missing file",
       {"--render", Out("o.png"), absent},
       {opened, "tarvex: cannot read data file " + absent + ": \"" + absent + "\": No such file or directory"}},
      {"render of a refused PLY",
       {"--render", Out("o.png"), badPly},
       {"tarvex: cannot read data file " + badPly + ": " + noVertex}},
      {"batch naming a refused PLY",
       {"--headless", batch},
       {"tarvex: cannot read graph data file " + badPly + ": " + noVertex}},
      // A table read without --columns: how to name its columns follows.
      {"render of a table without columns",
       {"--render", Out("o.png"), table},
       {"tarvex: cannot read data file " + table +
            ": line 1 \"id,place,lat,lon,depth,mag\" gives FormatType 0 (from \"place\"), which is no layout; expected "
            "1-6, "
            "23, 32, 33, 52, 102, 103, 112, 113, 200 or 201",
        "tarvex: hint: quakes.csv looks like an ordinary table; name its columns with --columns such as "
        "x=lon,y=lat,z=depth,v=mag"}},
      {"save of a missing file",
       {"--save-data", Out("o.csv"), absent},
       {opened, "tarvex: Open Error: \"" + absent + "\": No such file or directory"}},
      {"batch file missing",
       {"--headless", Out("nosuch.txt")},
       {"tarvex: cannot read batch command file " + Out("nosuch.txt")}},
      {"usage error",
       {"--render", Out("o.png"), "--size", "0x1", Example("grid-surface.csv")},
       {"tarvex: --size wants WIDTHxHEIGHT, each 1..16384 (see tarvex --help)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const RunResult r = Run(row.args);
    // The lines are compared exactly, so a split, extra or missing line fails the row.
    EXPECT_NE(r.exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream in(r.err);
    // getline splits at \n, and a final newline adds no empty last entry.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, row.lines) << r.err;
  }
}

// The stage trace is for finding where a picture's time goes: only when asked, every stage once
// and in order, and the picture is the same job's.
TEST_F(RenderCliTest, StageTraceOnlyWhenAsked) {
  struct Row {
    const char* env;
    bool traced;
  };
  const std::vector<std::string> stages = {"start",       "data loaded",     "context made",
                                           "graph built", "frame read back", "picture written"};
  // Tracing must appear only for the value 1, not when the variable is unset or set to 0.
  for (const Row& row : {Row{"", false}, Row{"TARVEX_RENDER_TRACE=0", false}, Row{"TARVEX_RENDER_TRACE=1", true}}) {
    SCOPED_TRACE(row.env);
    // The old picture is removed so the exists check below sees this run's output.
    fs::remove(Out("traced.png"));
    const RunResult r = Run({"--render", Out("traced.png"), "--size", "64x48", Example("grid-surface.csv")}, row.env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(Out("traced.png")));
    if (!row.traced) {
      // An untraced run must write nothing at all on stderr.
      EXPECT_EQ(r.err, "");
      continue;
    }
    std::size_t at = 0;
    for (const std::string& stage : stages) {
      // Each search starts at the previous stage's position, so the stages must appear in order.
      // The trailing space keeps one stage from matching a longer name.
      const std::size_t found = r.err.find("tarvex trace: " + stage + " ", at);
      ASSERT_NE(found, std::string::npos) << stage << " missing or out of order in:\n" << r.err;
      // Searching again from one past the match catches a second line for the same stage.
      EXPECT_EQ(r.err.find("tarvex trace: " + stage + " ", found + 1), std::string::npos) << stage << " twice";
      at = found;
    }
  }
}

TEST_F(RenderCliTest, SettingFileChangesThePicture) {
  // A black background from a setting file; the corner shows it.
  {
    std::ofstream s(Out("black.txt"), std::ios::binary);
    s << "[Window]\r\nBackColor=0.000000 0.000000 0.000000\r\n";
  }
  const RunResult r = Run(
      {"--render", Out("black.png"), "--settings", Out("black.txt"), "--size", "400x300", Example("grid-surface.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  CPixelImage image;
  image.SetPath(Out("black.png"));
  ASSERT_TRUE(image.Load());
  // The corner pixel (0,0) shows the background; a channel sum under 10 means near black.
  const uint8_t* corner = image.At(0, 0);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
}

// With only a data file and no display, the picture is written as hill.png beside it at 775x560,
// and its path appears on stdout.
TEST_F(RenderCliTest, DataAloneWithoutDisplayWritesPngBesideIt) {
  const fs::path data = dir_ / "hill.csv";
  // The example is copied so the picture lands in the test folder.
  fs::copy_file(Example("grid-surface.csv"), data);
  const RunResult r = Run({data.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const fs::path picture = dir_ / "hill.png";
  EXPECT_NE(r.out.find(picture.string()), std::string::npos) << r.out;
  CPixelImage image;
  image.SetPath(picture.string());
  ASSERT_TRUE(image.Load());
  EXPECT_EQ(image.Width(), 775);
  EXPECT_EQ(image.Height(), 560);
}

TEST(HeadlessPicturePathTest, ReplacesOnlyTheFileNamesExtension) {
  struct Row {
    const char* data;
    const char* picture;
  };
  const Row rows[] = {
      {"examples/grid-surface.csv", "examples/grid-surface.png"},
      {"part.stl", "part.png"},
      {"dir.v2/noext", "dir.v2/noext.png"},
      {"dir/.hidden", "dir/.hidden.png"},
  };
  // "dir.v2/noext" shows that a dot in a folder name is no extension. ".hidden" shows that a
  // leading dot is part of the name, so .png is added after it.
  for (const Row& row : rows) EXPECT_EQ(HeadlessPicturePath(row.data), row.picture) << row.data;
}

}  // namespace
}  // namespace tarvex
