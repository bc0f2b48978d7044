// The real program on a real (virtual) display: `tarvex FILE` under xvfb-run opens its window,
// draws the file and, asked through TARVEX_SCREENSHOT, saves what the view shows on the screen
// (and, through TARVEX_SAVE_PICTURE, what the picture command writes).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "../view/PixelProbe.h"
#include "view/PixelImage.h"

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
  const testing::RunResult run = RunProgram(
      TarvexProgram(), {data},
      OnRealDisplay("TARVEX_INI=" + ShellQuoted((dir / "t.ini").string()) + " TARVEX_SCREENSHOT=" +
                        ShellQuoted(shot.string()) + " TARVEX_SAVE_PICTURE=" + ShellQuoted(saved.string()) +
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
  const testing::RunResult render = RunTarvex({"--render", reference.string(), data},
                                             std::string(testing::kNoDisplay) + " TARVEX_INI=" +
                                                 ShellQuoted((dir / "r.ini").string()));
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
  const testing::RunResult job = RunTarvex(
      {"--headless", "job.txt"}, std::string(testing::kNoDisplay) + " TARVEX_INI=" + ShellQuoted((dir / "j.ini").string()),
      dir);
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
  const testing::RunResult run = RunProgram(
      TarvexProgram(), {"window-job.txt"}, OnRealDisplay("TARVEX_INI=" + ShellQuoted((dir / "t.ini").string()), 90, dir));
  ASSERT_EQ(run.exitCode, 0) << run.Output();
  EXPECT_FALSE(fs::exists(dir / "t.ini")) << "a batch close writes no system settings";

  const testing::RunResult headless = RunTarvex(
      {"--headless", "headless-job.txt"},
      std::string(testing::kNoDisplay) + " TARVEX_INI=" + ShellQuoted((dir / "r.ini").string()), dir);
  ASSERT_EQ(headless.exitCode, 0) << headless.Output();
  const CPixelImage window = LoadPicture(dir / "window.png");
  const CPixelImage expected = LoadPicture(dir / "headless.png");
  ASSERT_EQ(window.Width(), 600);
  ASSERT_EQ(window.Height(), 400);
  ASSERT_EQ(expected.Width(), 600);
  EXPECT_LT(CountDiffering(window, expected), 600 * 400 / 200);
}

}  // namespace
}  // namespace tarvex
