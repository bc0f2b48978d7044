// The real program on a real (virtual) display: `tarvex FILE` under xvfb-run opens its window,
// draws the file and, asked through TARVEX_SCREENSHOT, saves what the view shows on the screen
// (and, through TARVEX_SAVE_PICTURE, what the picture command writes).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../support/PixelProbe.h"
#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestFolder;
using testing::OnRealDisplay;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunTarvex;
using testing::ShellQuoted;
using testing::TarvexProgram;

// Pixels of two pictures of the same size that differ by more than a few levels.
long CountDiffering(const CPixelImage& a, const CPixelImage& b) {
  long n = 0;
  for (int row = 0; row < a.Height(); ++row)
    for (int x = 0; x < a.Width(); ++x) {
      const std::uint8_t* p = a.At(x, row);
      const std::uint8_t* q = b.At(x, row);
      if (std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8) ++n;
    }
  return n;
}

CPixelImage LoadPicture(const fs::path& path) {
  CPixelImage image;
  image.SetPath(path.string());
  image.Load();
  return image;
}

// The data file's settings block asks for a 600 x 400 view on a light yellow background.
TEST(DesktopTest, WindowDrawsTheFileItWasGiven) {
  ASSERT_TRUE(testing::TarvexBuilt()) << "build the tarvex target first: " << TarvexProgram();
  ASSERT_TRUE(testing::ToolsInstalled({"xvfb-run"})) << "xvfb-run is missing (scripts/deps.sh)";
  const fs::path dir = FreshTestFolder();
  const fs::path shot = dir / "view.png";
  const fs::path saved = dir / "saved.bmp";
  const std::string data = std::string(TARVEX_TEST_DATA) + "/desktop/hill-600x400.csv";

  // The program itself gives up after 30 s without a frame.
  const testing::RunResult run = RunProgram(TarvexProgram(), {data},
                                            OnRealDisplay("TARVEX_INI=" + ShellQuoted((dir / "t.ini").string()) +
                                                              " TARVEX_SCREENSHOT=" + ShellQuoted(shot.string()) +
                                                              " TARVEX_SAVE_PICTURE=" + ShellQuoted(saved.string()) +
                                                              " TARVEX_SAVE_JOB=" + ShellQuoted((dir / "job").string()),
                                                          90, dir));
  ASSERT_EQ(run.exitCode, 0) << run.Output();

  CPixelImage image;
  image.SetPath(shot.string());
  ASSERT_TRUE(image.Load()) << run.Output();
  // The frame was resized so that the view has the stored window size.
  ASSERT_EQ(image.Width(), 600);
  ASSERT_EQ(image.Height(), 400);

  // The hill in the middle, the stored background colour where nothing is drawn.
  const std::uint8_t* centre = image.At(300, 200);
  EXPECT_FALSE(std::abs(centre[0] - 255) <= 8 && std::abs(centre[1] - 255) <= 8 && std::abs(centre[2] - 204) <= 8)
      << "nothing drawn in the middle";
  testing::ExpectProbes(image,
                        {{"top left corner", 5, 394, 255, 255, 204},
                         {"top right corner", 594, 394, 255, 255, 204},
                         {"bottom edge, middle", 300, 3, 255, 255, 204}},
                        3, "desktop_e2e_view");

  // The window shows what the headless picture of the same file shows: the same start view,
  // the same settings, the same lists and text scale.
  const fs::path reference = dir / "reference.png";
  const testing::RunResult render =
      RunTarvex({"--render", reference.string(), data},
                std::string(testing::kNoDisplay) + " TARVEX_INI=" + ShellQuoted((dir / "r.ini").string()));
  ASSERT_EQ(render.exitCode, 0) << render.Output();
  const CPixelImage expected = LoadPicture(reference);
  ASSERT_EQ(expected.Width(), 600);
  ASSERT_EQ(expected.Height(), 400);
  EXPECT_LT(CountDiffering(image, expected), 600 * 400 / 200) << "window " << shot << " vs headless " << reference;

  // The picture command renders the view itself: the same picture, the same way up.
  const CPixelImage command = LoadPicture(saved);
  ASSERT_EQ(command.Width(), 600);
  ASSERT_EQ(command.Height(), 400);
  EXPECT_LT(CountDiffering(image, command), 600 * 400 / 200) << "window " << shot << " vs saved " << saved;

  // The view saved as a batch job redraws the window's picture headless.
  const testing::RunResult job =
      RunTarvex({"--headless", "job.txt"},
                std::string(testing::kNoDisplay) + " TARVEX_INI=" + ShellQuoted((dir / "j.ini").string()), dir);
  ASSERT_EQ(job.exitCode, 0) << ReadBytes(dir / "job.txt") << job.Output();
  const CPixelImage fromJob = LoadPicture(dir / "job.png");
  ASSERT_EQ(fromJob.Width(), 600);
  ASSERT_EQ(fromJob.Height(), 400);
  EXPECT_LT(CountDiffering(image, fromJob), 600 * 400 / 200) << "window " << shot << " vs job " << dir / "job.png";

  // The system settings were written back when the window closed.
  EXPECT_TRUE(fs::exists(dir / "t.ini"));
}

// A batch command file opened in the window loads what it names, writes its picture after the
// first paint and ends the program when it asks to, leaving the system settings unwritten; the
// picture is the one the headless run of the same file writes.
TEST(DesktopTest, BatchFileInTheWindow) {
  ASSERT_TRUE(testing::TarvexBuilt());
  const fs::path dir = FreshTestFolder();
  const std::string data = std::string(TARVEX_TEST_DATA) + "/desktop/hill-600x400.csv";
  auto writeJob = [&](const char* name, const char* picture) {
    std::ofstream(dir / name) << "[CommandLine]\nGraphFileName=" << data << "\nOutputImageFileName=" << picture
                              << "\nApplicationCloseFlg=1\n";
  };
  writeJob("window-job.txt", "window.png");
  writeJob("headless-job.txt", "headless.png");
  const testing::RunResult run =
      RunProgram(TarvexProgram(), {"window-job.txt"},
                 OnRealDisplay("TARVEX_INI=" + ShellQuoted((dir / "t.ini").string()), 90, dir));
  ASSERT_EQ(run.exitCode, 0) << run.Output();
  EXPECT_FALSE(fs::exists(dir / "t.ini")) << "a batch close writes no system settings";

  const testing::RunResult headless =
      RunTarvex({"--headless", "headless-job.txt"},
                std::string(testing::kNoDisplay) + " TARVEX_INI=" + ShellQuoted((dir / "r.ini").string()), dir);
  ASSERT_EQ(headless.exitCode, 0) << headless.Output();
  const CPixelImage window = LoadPicture(dir / "window.png");
  const CPixelImage expected = LoadPicture(dir / "headless.png");
  ASSERT_EQ(window.Width(), 600);
  ASSERT_EQ(window.Height(), 400);
  ASSERT_EQ(expected.Width(), 600);
  EXPECT_LT(CountDiffering(window, expected), 600 * 400 / 200);
}

// With TARVEX_RENDER_TRACE the window reports its load stages in order and one line per frame
// that reaches the screen (numbered from 1, with the detail it was drawn at and a clock that
// never runs back); the live-window benchmark reads these lines. Without it the window is silent.
TEST(DesktopTest, TraceReportsTheLoadAndEveryFrame) {
  ASSERT_TRUE(testing::TarvexBuilt());
  const fs::path dir = FreshTestFolder();
  const std::string data = std::string(TARVEX_TEST_DATA) + "/desktop/hill-600x400.csv";
  for (const char* trace : {"0", "1"}) {
    SCOPED_TRACE(std::string("TARVEX_RENDER_TRACE=") + trace);
    const testing::RunResult run =
        RunProgram(TarvexProgram(), {data},
                   OnRealDisplay(std::string("TARVEX_RENDER_TRACE=") + trace +
                                     " TARVEX_INI=" + ShellQuoted((dir / "t.ini").string()) +
                                     " TARVEX_SCREENSHOT=" + ShellQuoted((dir / "view.png").string()),
                                 90, dir));
    ASSERT_EQ(run.exitCode, 0) << run.Output();
    const std::string& out = run.err;
    if (std::string(trace) == "0") {
      EXPECT_EQ(out.find("tarvex trace"), std::string::npos) << out;
      continue;
    }
    std::size_t at = 0;
    for (const char* stage : {"load start", "data read", "data prepared", "lists built", "first frame"}) {
      const std::size_t found = out.find(std::string("tarvex trace: ") + stage + " ", at);
      ASSERT_NE(found, std::string::npos) << stage << " missing or out of order in:\n" << out;
      at = found;
    }
    // The frame that follows "first frame" carries the rebuild's list time.
    const std::regex frame(
        R"(tarvex trace: frame (\d+) (\w+) lists ([\d.]+) ms  draw ([\d.]+) ms  wall \+([\d.]+) ms)");
    long expected = 1;
    double lastWall = -1;
    bool firstAfterRebuild = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, frame)) {
        firstAfterRebuild = line.rfind("tarvex trace: first frame ", 0) == 0;
        continue;
      }
      EXPECT_EQ(std::stol(m[1]), expected++) << line;
      EXPECT_EQ(m[2], "full") << line;
      const double wall = std::stod(m[5]);
      EXPECT_GE(wall, lastWall) << line;
      lastWall = wall;
      if (firstAfterRebuild) {
        EXPECT_GT(std::stod(m[3]), 0.0) << line;
      }
      firstAfterRebuild = false;
    }
    EXPECT_GE(expected, 3) << "a frame before the load and one after it:\n" << out;
  }
}

}  // namespace
}  // namespace tarvex
