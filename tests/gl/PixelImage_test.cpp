// CPixelImage: buffer rules, picture files in all five formats (orientation, colours, A = 255),
// failures that must leave files alone, and rendering a frame into a saved picture.
#include "gl/PixelImage.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/PixelProbe.h"
#include "../support/TestFolder.h"
#include "gl/OffscreenContext.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using testing::ExpectProbes;

class PixelImageTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::FreshTestFolder(); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // 40 x 30 picture in four flat quarters as seen on screen: top left red, top right green,
  // bottom left blue, bottom right white. Alpha is deliberately not 255.
  static CPixelImage Quarters() {
    CPixelImage image;
    EXPECT_TRUE(image.SetSize(40, 30));
    for (int row = 0; row < 30; ++row)
      for (int x = 0; x < 40; ++x) {
        const bool top = row >= 15, left = x < 20;
        std::uint8_t* p = image.At(x, row);
        const int rgb[4][3] = {{255, 255, 255}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
        const int* c = rgb[(top ? 2 : 0) + (left ? 1 : 0)];
        p[0] = std::uint8_t(c[0]);
        p[1] = std::uint8_t(c[1]);
        p[2] = std::uint8_t(c[2]);
        p[3] = 7;
      }
    return image;
  }

  fs::path dir_;
};

TEST_F(PixelImageTest, SetSizeAllocatesZeroFilledOnlyForPositiveSizes) {
  struct Row {
    int w, h;
    bool hasPixels;
  };
  for (const Row& row : {Row{3, 2, true}, Row{1, 1, true}, Row{0, 5, false}, Row{5, 0, false}, Row{-2, 3, false}}) {
    CPixelImage image;
    ASSERT_TRUE(image.SetSize(4, 4));
    image.Pixels()[0] = 99;
    EXPECT_TRUE(image.SetSize(row.w, row.h));
    EXPECT_EQ(image.HasPixels(), row.hasPixels) << row.w << "x" << row.h;
    if (row.hasPixels) {
      EXPECT_EQ(image.Width(), row.w);
      EXPECT_EQ(image.Height(), row.h);
      for (int i = 0; i < row.w * row.h * 4; ++i) ASSERT_EQ(image.Pixels()[i], 0) << i;
    } else {
      EXPECT_EQ(image.Width(), 0);
      EXPECT_EQ(image.Height(), 0);
    }
  }
}

TEST_F(PixelImageTest, RoundTripKeepsSizeOrientationAndColours) {
  struct Row {
    const char* name;
    int tolerance;  // lossy formats
  };
  const Row rows[] = {{"a.png", 0}, {"b.PNG", 0},  {"c.bmp", 0},   {"d.tif", 0}, {"e.tiff", 0},
                      {"f.gif", 0}, {"g.jpg", 12}, {"h.jpeg", 12}, {"i.JPG", 12}};
  const CPixelImage source = Quarters();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPixelImage out = Quarters();
    out.SetPath(PathOf(row.name));
    ASSERT_TRUE(out.Save());

    // The file's first row is the top of the picture.
    const QImage file(QString::fromStdString(out.Path()));
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file.width(), 40);
    EXPECT_EQ(file.height(), 30);
    const QRgb topLeft = file.pixel(5, 5);
    EXPECT_NEAR(qRed(topLeft), 255, row.tolerance);
    EXPECT_NEAR(qGreen(topLeft), 0, row.tolerance);
    EXPECT_NEAR(qBlue(topLeft), 0, row.tolerance);

    CPixelImage in;
    in.SetPath(out.Path());
    ASSERT_TRUE(in.Load());
    ASSERT_EQ(in.Width(), 40);
    ASSERT_EQ(in.Height(), 30);
    ExpectProbes(in,
                 {{"top left red", 5, 24, 255, 0, 0},
                  {"top right green", 34, 24, 0, 255, 0},
                  {"bottom left blue", 5, 5, 0, 0, 255},
                  {"bottom right white", 34, 5, 255, 255, 255}},
                 row.tolerance, std::string("roundtrip_") + row.name);
    for (int i = 0; i < 40 * 30; ++i) ASSERT_EQ(in.Pixels()[i * 4 + 3], 255) << "alpha of pixel " << i;
  }
}

// The PNG writer: whatever the size and content, an independent decoder reads back every pixel
// exactly, top row first, and every chunk carries a correct CRC. Noise does not compress, so it
// spills over several data chunks.
TEST_F(PixelImageTest, PngWriterKeepsEveryPixelInWellFormedChunks) {
  struct Row {
    const char* what;
    int w, h;
    bool noise;
  };
  const Row rows[] = {{"one pixel", 1, 1, false},      {"odd sizes", 3, 5, true},
                      {"one wide row", 4099, 1, true}, {"one tall column", 1, 700, true},
                      {"view size", 775, 560, false},  {"noise over many chunks", 640, 480, true}};
  std::mt19937 random(7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CPixelImage image;
    ASSERT_TRUE(image.SetSize(row.w, row.h));
    for (int r = 0; r < row.h; ++r)
      for (int x = 0; x < row.w; ++x) {
        std::uint8_t* p = image.At(x, r);
        if (row.noise) {
          for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(random());
        } else {  // flat bands with a gradient, as a graph looks
          p[0] = static_cast<std::uint8_t>(x * 255 / row.w);
          p[1] = static_cast<std::uint8_t>(r < row.h / 2 ? 40 : 200);
          p[2] = static_cast<std::uint8_t>((x / 16 + r / 16) % 2 ? 255 : 0);
        }
        p[3] = 9;
      }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));

    // Signature, then length / type / data / CRC chunks from IHDR to IEND.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8));
    std::vector<std::string> types;
    std::size_t at = 8;
    const auto be32 = [&](std::size_t i) {
      return std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16 | std::uint32_t(bytes[i + 2]) << 8 |
             bytes[i + 3];
    };
    while (at + 12 <= bytes.size()) {
      const std::uint32_t length = be32(at);
      ASSERT_LE(at + 12 + length, bytes.size());
      types.emplace_back(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
      EXPECT_EQ(be32(at + 8 + length), crc32(0, bytes.data() + at + 4, length + 4)) << "CRC of " << types.back();
      at += 12 + length;
    }
    EXPECT_EQ(at, bytes.size());
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT");
    if (std::string(row.what) == "noise over many chunks") {
      EXPECT_GT(types.size(), 3u);
    }

    const QImage decoded = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.width(), row.w);
    ASSERT_EQ(decoded.height(), row.h);
    int wrong = 0;
    for (int y = 0; y < row.h; ++y)
      for (int x = 0; x < row.w; ++x) {
        const std::uint8_t* p = image.At(x, row.h - 1 - y);
        const QRgb q = decoded.pixel(x, y);
        wrong += qRed(q) != p[0] || qGreen(q) != p[1] || qBlue(q) != p[2];
      }
    EXPECT_EQ(wrong, 0);
  }
  std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(EncodePng(CPixelImage(), bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(PixelImageTest, GifOfManyColoursIsQuantisedCloseToTheSource) {
  CPixelImage image;
  ASSERT_TRUE(image.SetSize(64, 64));
  for (int row = 0; row < 64; ++row)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = image.At(x, row);
      p[0] = std::uint8_t(x * 4);
      p[1] = std::uint8_t(row * 4);
      p[2] = std::uint8_t(128);
      p[3] = 255;
    }
  image.SetPath(PathOf("gradient.gif"));
  ASSERT_TRUE(image.Save());
  CPixelImage in;
  in.SetPath(image.Path());
  ASSERT_TRUE(in.Load());
  ASSERT_EQ(in.Width(), 64);
  ASSERT_EQ(in.Height(), 64);
  // giflib's median cut works on 5-bit channels, so a smooth gradient comes back in steps; a
  // wrong palette, index or row order would be off by a hundred levels or more.
  int worst = 0;
  double sum = 0;
  for (int i = 0; i < 64 * 64 * 4; ++i)
    if (i % 4 != 3) {
      const int error = std::abs(in.Pixels()[i] - image.Pixels()[i]);
      worst = std::max(worst, error);
      sum += error;
    }
  EXPECT_LE(worst, 40);
  EXPECT_LE(sum / (64 * 64 * 3), 12.0);
}

TEST_F(PixelImageTest, SaveFailuresWriteNothing) {
  struct Row {
    const char* what;
    std::string path;
    bool withPixels;
  };
  const Row rows[] = {
      {"empty path", "", true},
      {"no pixels", PathOf("empty.png"), false},
      {"unknown extension", PathOf("picture.xyz"), true},
      {"no extension", PathOf("picture"), true},
      {"dot in folder only", PathOf("folder.png/picture"), true},
      {"missing folder", PathOf("missing/picture.png"), true},
  };
  for (const Row& row : rows) {
    CPixelImage image = row.withPixels ? Quarters() : CPixelImage();
    image.SetPath(row.path);
    EXPECT_FALSE(image.Save()) << row.what;
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PixelImageTest, FailedSaveLeavesTheOldFileIntact) {
  const fs::path target = dir_ / "keep.gif";
  { std::ofstream(target, std::ios::binary) << "old contents"; }
  CPixelImage image;
  ASSERT_TRUE(image.SetSize(70000, 1));  // wider than a GIF can record
  image.SetPath(target.string());
  EXPECT_FALSE(image.Save());
  EXPECT_EQ(testing::ReadBytes(target), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(PixelImageTest, LoadFailuresLeaveAnEmptyImage) {
  { std::ofstream(dir_ / "garbage.png", std::ios::binary) << "not a picture at all"; }
  { std::ofstream(dir_ / "empty.bmp", std::ios::binary); }
  // Not regular files: a FIFO without a writer would block the open, a device never ends.
  ASSERT_EQ(mkfifo(PathOf("fifo.png").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.png");
  for (const std::string& path : {std::string(), PathOf("missing.png"), PathOf("garbage.png"), PathOf("empty.bmp"),
                                  PathOf("fifo.png"), PathOf("folder.png"), std::string("/dev/zero")}) {
    CPixelImage image = Quarters();
    image.SetPath(path);
    EXPECT_FALSE(image.Load()) << path;
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_FALSE(image.HasPixels());
  }
}

// A PNG file of only a signature and a header chunk declaring width x height: enough for the
// size to be read, nothing to decode.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  auto be32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  std::string chunk = "IHDR";
  be32(chunk, width);
  be32(chunk, height);
  chunk += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  be32(png, 13);
  png += chunk;
  be32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size())));
  return png;
}

TEST_F(PixelImageTest, HugePicturesAreShrunkWhileDecodingOrRefusedBeforeIt) {
  // Decoders that can shrink while decoding (JPEG) give at most the fitting size, and the
  // source size stays the file's.
  QImage photo(3000, 1500, QImage::Format_RGB32);
  photo.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(photo.save(QString::fromStdString(PathOf("photo.jpg"))));
  CPixelImage image;
  image.SetPath(PathOf("photo.jpg"));
  ASSERT_TRUE(image.Load(1024));
  EXPECT_LE(image.Width(), 1024);
  EXPECT_GE(image.Width(), 512);
  EXPECT_NEAR(image.Width(), 2 * image.Height(), 2);
  EXPECT_EQ(image.SourceWidth(), 3000);
  EXPECT_EQ(image.SourceHeight(), 1500);
  EXPECT_NEAR(image.At(10, 10)[1], 200, 4);
  // Without a fitting size the whole picture is decoded.
  ASSERT_TRUE(image.Load());
  EXPECT_EQ(image.Width(), 3000);
  EXPECT_EQ(image.SourceWidth(), 3000);

  // A picture that declares more pixels than can be decoded whole is refused from its header
  // alone when no fitting size is asked, and so is one beyond what even a shrunk read may go
  // through, whatever is asked. (These files hold no pixels: anything else fails later.)
  struct Row {
    const char* what;
    std::uint32_t w, h;
    int fit;
  };
  for (const Row& row : {Row{"one row beyond the whole budget", 8192, 8193, 0}, Row{"16384 x 16384", 16384, 16384, 0},
                         Row{"one row beyond the shrink budget", 16384, 16385, 1024},
                         Row{"largest PNG sides", 0x7FFFFFFF, 0x7FFFFFFF, 1024}}) {
    { std::ofstream(dir_ / "bomb.png", std::ios::binary) << PngHeaderOnly(row.w, row.h); }
    {
      const int fit = row.fit;
      CPixelImage bomb = Quarters();
      bomb.SetPath(PathOf("bomb.png"));
      EXPECT_FALSE(bomb.Load(fit)) << row.what << ", fit " << fit;
      EXPECT_EQ(bomb.Width(), 0);
      EXPECT_EQ(bomb.SourceWidth(), 0);
      EXPECT_FALSE(bomb.HasPixels());
    }
  }
}

TEST_F(PixelImageTest, TransparentPngLoadsOpaqueWithItsColours) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(200, 10, 20, 0));
  picture.setPixel(1, 0, qRgba(0, 250, 0, 128));
  const std::string path = PathOf("alpha.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  CPixelImage image;
  image.SetPath(path);
  ASSERT_TRUE(image.Load());
  ASSERT_EQ(image.Width(), 2);
  const std::uint8_t* p = image.Pixels();
  EXPECT_EQ((std::vector<int>(p, p + 8)), (std::vector<int>{200, 10, 20, 255, 0, 250, 0, 255}));
}

TEST_F(PixelImageTest, RenderedFrameSavesAtTheViewSizeWithItsTopRowOnTop) {
  OffscreenContext context(64, 48);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  glViewport(0, 0, 64, 48);
  glClearColor(0, 0, 0, 1);
  CPixelImage image;
  ASSERT_TRUE(RenderToPixels(
      context,
      [] {
        // A yellow band over the top quarter of the view.
        glColor3f(1, 1, 0);
        glBegin(GL_QUADS);
        glVertex2d(-1, 0.5);
        glVertex2d(1, 0.5);
        glVertex2d(1, 1);
        glVertex2d(-1, 1);
        glEnd();
      },
      image));
  ASSERT_EQ(image.Width(), 64);
  ASSERT_EQ(image.Height(), 48);
  ExpectProbes(image, {{"band", 32, 44, 255, 255, 0}, {"below band", 32, 10, 0, 0, 0}}, 2, "render_band");

  image.SetPath(PathOf("frame.png"));
  ASSERT_TRUE(image.Save());
  const QImage file(QString::fromStdString(image.Path()));
  ASSERT_EQ(file.size(), QSize(64, 48));
  EXPECT_EQ(file.pixel(32, 2), qRgb(255, 255, 0));
  EXPECT_EQ(file.pixel(32, 45), qRgb(0, 0, 0));
}

TEST(PicturePathForFilterTest, ChosenFilterDecidesTheExtension) {
  struct Row {
    const char* path;
    int filter;
    const char* expected;
  };
  const Row rows[] = {
      {"/d/plot", 2, "/d/plot.jpeg"},
      {"/d/plot.png", 5, "/d/plot.tiff"},
      {"/d/graph.txt", 1, "/d/graph.png"},
      {"/d/a.b.c", 3, "/d/a.b.gif"},
      {"/d.x/plot", 4, "/d.x/plot.bmp"},
      {"plot", 1, "plot.png"},
      {"/d/plot.png", 0, ""},
      {"/d/plot.png", 6, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(PicturePathForFilter(row.path, row.filter), row.expected) << row.path;
}

TEST_F(PixelImageTest, RenderAndSaveWritesAPictureOrNothing) {
  OffscreenContext context(12, 10);
  ASSERT_TRUE(context.Valid()) << context.Error();
  ASSERT_TRUE(context.MakeCurrent());
  glClearColor(0, 1, 0, 1);
  ASSERT_TRUE(RenderAndSave(context, {}, PathOf("frame.bmp")));
  const QImage file(QString::fromStdString(PathOf("frame.bmp")));
  ASSERT_EQ(file.size(), QSize(12, 10));
  EXPECT_EQ(file.pixel(11, 9), qRgb(0, 255, 0));
  EXPECT_FALSE(RenderAndSave(context, {}, PathOf("frame.unknown")));
  EXPECT_FALSE(fs::exists(PathOf("frame.unknown")));
}

TEST_F(PixelImageTest, RenderToPixelsFailsWithoutAUsableContext) {
  OffscreenContext broken(0, 0);
  CPixelImage image = Quarters();
  EXPECT_FALSE(RenderToPixels(
      broken, [] {}, image));
  EXPECT_FALSE(image.HasPixels());
}

}  // namespace
}  // namespace tarvex
