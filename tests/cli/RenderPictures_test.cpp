// The built program's headless pictures carry the scale-plane pictures that a setting file names,
// found beside the setting file when the stored path is from another computer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/RunTarvex.h"
#include "../support/TestFolder.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// Pixels of the picture that are pure magenta (the plane picture's colour).
int MagentaPixels(const CPixelImage& image) {
  // A pixel counts when red and blue are above 245 and green is below 10.
  int count = 0;
  for (int row = 0; row < image.Height(); ++row)
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t* p = image.At(x, row);
      // The bool adds 0 or 1.
      count += p[0] > 245 && p[1] < 10 && p[2] > 245;
    }
  return count;
}

TEST(RenderPictures, PlanePictureNamedByTheSettingFile) {
  const fs::path dir = testing::FreshTestFolder();
  ASSERT_TRUE(testing::TarvexBuilt()) << "build the tarvex target first: " << testing::TarvexProgram();

  // A 16x16 opaque magenta picture is saved as wall.png in the test folder, beside the setting
  // file written below.
  CPixelImage wall;
  ASSERT_TRUE(wall.SetSize(16, 16));
  for (int i = 0; i < 16 * 16; ++i) {
    // Four bytes per pixel, written in R, G, B, A order.
    std::uint8_t* p = wall.Pixels() + i * 4;
    p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
  }
  wall.SetPath((dir / "wall.png").string());
  ASSERT_TRUE(wall.Save());

  struct Row {
    const char* name;
    const char* imageFileName;
    bool shown;
  } rows[] = {
      {"path from another computer, picture beside the setting file", "C:\\Users\\someone\\wall.png", true},
      {"picture nowhere to be found", "/no/such/folder/absent.png", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path settings = dir / "look.txt", out = dir / "out.png";
    // The setting file gives the XY plane PlaneType=2, turns its plane scale off, and names the
    // row's picture.
    std::ofstream(settings) << "[ScalePlaneDrawXY]\nPlaneType=2\nPlaneScaleDrawFlg=0\nImageFileName="
                            << row.imageFileName << "\n";
    fs::remove(out);
    const testing::RunResult r =
        testing::RunTarvex({"--render", out.string(), "--size", "300x300", "--settings", settings.string(),
                            std::string(TARVEX_SOURCE_DIR) + "/examples/spiral-points.csv"},
                           testing::kNoDisplay);
    // A plane picture that cannot be found does not fail the render; both rows exit 0.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    CPixelImage image;
    image.SetPath(out.string());
    ASSERT_TRUE(image.Load());
    const int magenta = MagentaPixels(image);
    if (row.shown)
      EXPECT_GT(magenta, 300 * 300 / 20) << "the XY wall should carry the picture";
    else
      EXPECT_EQ(magenta, 0);
  }
}

}  // namespace
}  // namespace tarvex
