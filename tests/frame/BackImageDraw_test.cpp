// The background picture and the picture loading shared with the scale planes: texture sizes, the
// search beside a data or setting file, and the picture drawn off-screen at the window centre at
// its own pixel size behind the data, whatever the texture size.
#include "frame/BackImageDraw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../graph/SceneFixture.h"
#include "../support/ParamName.h"
#include "../support/PixelProbe.h"
#include "../support/TestFolder.h"

namespace tarvex {
namespace {

using testing::ExpectProbes;
using testing::FixRange;
using testing::kSceneSize;
using testing::SceneTest;
using testing::SetSceneData;

// Each case gives a picture's size, whether the context can take textures of any size, and the
// texture size expected. Capable cases keep the proportions within 512 pixels: 1024 × 768 becomes
// 512 × 384, and 4000 × 3 becomes 512 × 1, its height kept at one pixel rather than zero.
// Power-of-two cases always expect a square.
struct ExtentCase {
  int w, h;
  bool capable;
  int tw, th;
};

class ImageTextureExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ImageTextureExtentTest, Size) {
  const ExtentCase& tc = GetParam();
  const TextureExtent t = ImageTextureExtent(tc.w, tc.h, tc.capable);
  EXPECT_EQ(t.width, tc.tw);
  EXPECT_EQ(t.height, tc.th);
}

// 1024 × 768 appears twice, so the suffix from the capable flag is what keeps the generated test
// names unique.
INSTANTIATE_TEST_SUITE_P(Cases, ImageTextureExtentTest,
                         ::testing::Values(ExtentCase{1024, 768, true, 512, 384},
                                           ExtentCase{1024, 768, false, 512, 512},
                                           ExtentCase{256, 256, false, 128, 128}, ExtentCase{257, 10, false, 256, 256},
                                           ExtentCase{300, 40, false, 256, 256}, ExtentCase{4, 3, false, 8, 8},
                                           ExtentCase{100, 60, true, 100, 60}, ExtentCase{512, 512, true, 512, 512},
                                           ExtentCase{4000, 3, true, 512, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                  (info.param.capable ? "_capable" : "_power_of_two");
                         });

// Each case gives a base path (a data or setting file, or a folder), a stored picture name, and
// the path PathBeside should give.
struct BesideCase {
  const char* basePath;
  const char* fileName;
  const char* want;
};

class PathBesideTest : public ::testing::TestWithParam<BesideCase> {};

TEST_P(PathBesideTest, FolderOfTheBasePathWithThePicturesName) {
  const BesideCase& tc = GetParam();
  EXPECT_EQ(PathBeside(tc.basePath, tc.fileName), tc.want);
}

// The cases expect the folder of the base path joined with the last part of the picture name,
// split at either slash or backslash. "/data/folder" is kept whole, and "//" folds into one
// separator. An empty base, an empty name, or a name ending in a separator all give "". Names use
// the index because three cases share the want "".
INSTANTIATE_TEST_SUITE_P(Cases, PathBesideTest,
                         ::testing::Values(BesideCase{"/data/graph.csv", "/home/someone/pics/bg.png", "/data/bg.png"},
                                           BesideCase{"/data/set.txt", "C:\\Users\\someone\\bg.jpg", "/data/bg.jpg"},
                                           BesideCase{"/data/folder", "pics/bg.png", "/data/folder/bg.png"},
                                           BesideCase{"/data/folder//", "bg.png", "/data/folder/bg.png"},
                                           BesideCase{"/graph.csv", "x/bg.png", "/bg.png"},
                                           BesideCase{"graph.csv", "/elsewhere/bg.png", "bg.png"},
                                           BesideCase{"", "bg.png", ""}, BesideCase{"/data/graph.csv", "", ""},
                                           BesideCase{"/data/graph.csv", "C:\\pics\\", ""}),
                         [](const auto& info) { return testing::IndexedName(info.index, info.param.want); });

// Writes a w × h PNG: the left half red, the right half blue.
std::string WritePicture(const std::filesystem::path& path, int w, int h) {
  CPixelImage image;
  EXPECT_TRUE(image.SetSize(w, h));
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.At(x, row);
      // For w = 100, columns 0..49 are red and 50..99 blue, so the probes can tell which half
      // lands where.
      p[0] = x < w / 2 ? 255 : 0;
      p[1] = 0;
      p[2] = x < w / 2 ? 0 : 255;
      // Full alpha keeps the picture opaque, so probes read its colours unmixed with the white
      // background.
      p[3] = 255;
    }
  image.SetPath(path.string());
  // The save failure is only recorded: the path is returned either way and the later load reports
  // the problem.
  EXPECT_TRUE(image.Save());
  return path.string();
}

class BackImageTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Each test gets its own folder from FreshTestFolder, into which it writes its pictures.
    dir_ = testing::FreshTestFolder();
  }
  // A single green Z bar, 20 pixels square, at the window centre seen from above.
  static void SetCentreBar(CGraphDraw& g) {
    SetSceneData(g, kStructureScatter, 3, {{5, 5, 10}});
    // With every scale fixed to 0..10, the point (5, 5) lands at the window centre, over the
    // picture.
    for (auto& s : g.Scales) FixRange(s, 0, 10);
    g.GraphLine.LineType = kLineBarFixedColor;
    g.GraphLine.BarFrameFlg = false;
    g.GraphLine.BarColor = {0, 1, 0};
  }
  std::filesystem::path dir_;
};

// The parameter is copied into TextureCapableFlg before loading.
class BackImageCapabilityTest : public BackImageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackImageCapabilityTest, CentredAtItsPixelSizeBehindTheData) {
  const bool capable = GetParam();
  const std::string picture = WritePicture(dir_ / "back.png", 100, 60);
  CGraphDraw g;
  SetCentreBar(g);
  g.TextureCapableFlg = capable;
  // The texture queries below need a loaded picture, so a failed load ends the test here.
  ASSERT_TRUE(LoadBackgroundImage(g, picture));
  EXPECT_EQ(g.BackImage.FileName, picture);
  EXPECT_EQ(g.BackImageDrawer.ImageWidth, 100);
  EXPECT_EQ(g.BackImageDrawer.ImageHeight, 60);
  GLint tw = 0, th = 0;
  // This reads the level-0 size of the texture the loader made, then unbinds it so drawing starts
  // from no bound texture.
  glBindTexture(GL_TEXTURE_2D, g.BackImageDrawer.Texture());
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A 100 × 60 picture gets a 64 × 64 texture without the capability, yet must still draw at 100 ×
  // 60 pixels.
  EXPECT_EQ(tw, capable ? 100 : 64);
  EXPECT_EQ(th, capable ? 60 : 64);

  const CPixelImage image = Render(g);
  const int c = kSceneSize / 2;  // the picture spans columns c-50 .. c+49 and rows c-30 .. c+29
  const std::string name = capable ? "backimage_capable" : "backimage_small_texture";
  // The bar spans about c-10..c+9, so the probe at c+5 lies over the blue half: seeing green there
  // shows the data is drawn in front. Each probe allows 3 levels per channel.
  ExpectProbes(image,
               {{"left half", c - 47, c, 255, 0, 0},
                {"right half", c + 47, c, 0, 0, 255},
                {"top left corner", c - 48, c + 28, 255, 0, 0},
                {"bottom right corner", c + 48, c - 29, 0, 0, 255},
                {"left of the picture", c - 52, c, 255, 255, 255},
                {"above the picture", c - 20, c + 32, 255, 255, 255},
                {"bar in front of it", c + 5, c, 0, 255, 0}},
               3, name);

  g.BackImage.DrawFlg = false;  // loaded but not shown
  ExpectProbes(Redraw(g), {{"left half without DrawFlg", c - 47, c, 255, 255, 255}}, 3, name + "_hidden");
}

INSTANTIATE_TEST_SUITE_P(Capability, BackImageCapabilityTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "texture_capable" : "power_of_two_only"; });

TEST_F(BackImageTest, ReloadFindsPicturesBesideTheSettingFile) {
  WritePicture(dir_ / "back.png", 16, 16);
  WritePicture(dir_ / "wall.png", 16, 16);
  CGraphDraw g;
  // This folder does not exist, so "back.png" can only be found by its name beside the setting
  // file.
  g.BackImage.FileName = "/no/such/folder/back.png";
  // The backslash path still yields the name "wall.png" for the search.
  g.ScalePlanes[kPlaneXZ].ImageFileName = "C:\\pictures\\wall.png";
  g.ScalePlanes[kPlaneYZ].ImageFileName = "/no/such/folder/missing.png";
  // The setting file itself is never written; only its path is passed to ReloadImages.
  ReloadImages(g, (dir_ / "settings.txt").string());

  EXPECT_EQ(g.BackImage.FileName, (dir_ / "back.png").string());
  EXPECT_TRUE(g.BackImageDrawer.HasTexture());
  // A successful load also builds the drawer's lists; the failing load below leaves them empty.
  EXPECT_FALSE(g.BackImageDrawer.Lists.empty());
  EXPECT_EQ(g.ScalePlanes[kPlaneXZ].ImageFileName, (dir_ / "wall.png").string());
  EXPECT_TRUE(g.ScaleDrawer.Planes[kPlaneXZ].HasTexture());
  // Not found anywhere: the stored name stays and there is no texture.
  EXPECT_EQ(g.ScalePlanes[kPlaneYZ].ImageFileName, "/no/such/folder/missing.png");
  EXPECT_FALSE(g.ScaleDrawer.Planes[kPlaneYZ].HasTexture());
  // The XY plane had no picture name, so it gets no texture.
  EXPECT_FALSE(g.ScaleDrawer.Planes[kPlaneXY].HasTexture());
}

TEST_F(BackImageTest, AFileThatIsNoPictureLoadsNothing) {
  const auto bogus = dir_ / "notes.png";
  // The file carries a picture extension but holds plain text, so decoding must fail.
  std::ofstream(bogus) << "not a picture";
  CGraphDraw g;
  EXPECT_FALSE(LoadBackgroundImage(g, bogus.string()));
  // The name is stored even though loading failed.
  EXPECT_EQ(g.BackImage.FileName, bogus.string());
  EXPECT_FALSE(g.BackImageDrawer.HasTexture());
  EXPECT_TRUE(g.BackImageDrawer.Lists.empty());
  // A file that does not exist also makes the scale-plane load return false and leaves no texture.
  EXPECT_FALSE(LoadScalePlaneImage(g, kPlaneXY, (dir_ / "absent.png").string()));
  EXPECT_FALSE(g.ScaleDrawer.Planes[kPlaneXY].HasTexture());
}

}  // namespace
}  // namespace tarvex
