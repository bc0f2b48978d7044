// Text as textures: the rasteriser's layout rules with real fonts, texture sizes and pads, the
// coloured texels, anchor offsets and directions, and the texture and quad on a real context.
#include "frame/TextureString.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "../support/PixelProbe.h"
#include "gl/OffscreenContext.h"
#include "gl/PixelImage.h"

namespace tarvex {
namespace {

// Uses EXPECT rather than ASSERT, so a failed rasterisation is recorded but the (possibly empty)
// mask is still returned to the caller; the size check enforces that coverage holds exactly width
// × height bytes, stored row by row.
TextMask Raster(const std::string& text, const std::string& font = "DejaVu Sans", int size = 12) {
  TextMask mask;
  EXPECT_TRUE(RasterizeText(text, font, size, mask)) << text;
  EXPECT_EQ(mask.coverage.size(), std::size_t(mask.width) * mask.height);
  return mask;
}

// Total coverage over every texel, used as a measure of how much ink a mask holds, and compared
// against the reference drawing as a ratio.
long Ink(const TextMask& mask) {
  long sum = 0;
  for (std::uint8_t c : mask.coverage) sum += c;
  return sum;
}

// Rows are width bytes apart, so the texel at (x, y) sits at y * width + x; x must lie in 0 ..
// width - 1.
bool ColumnHasInk(const TextMask& mask, int x) {
  for (int y = 0; y < mask.height; ++y)
    if (mask.coverage[std::size_t(y) * mask.width + x] != 0) return true;
  return false;
}

// Coverage-weighted mean row (0 = bottom).
double InkRow(const TextMask& mask) {
  // A mask with no ink gives 0 / 0 here, so callers pass only texts that have ink.
  double sum = 0, weight = 0;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const double c = mask.coverage[std::size_t(y) * mask.width + x];
      sum += c * y;
      weight += c;
    }
  return sum / weight;
}

// Each row gives a mask side, the power-of-two texture side expected for it (never below 8) and
// the pad, which is half the spare texels rounded down: 100 takes 128 with (128 - 100) / 2 = 14,
// 129 takes 256 with 127 / 2 = 63, and 1 takes 8 with 7 / 2 = 3.
TEST(TextureStringTest, TextureSizesAndPads) {
  struct Row {
    int mask, texture, pad;
  };
  const Row rows[] = {{1, 8, 3}, {7, 8, 0}, {8, 8, 0}, {9, 16, 3}, {100, 128, 14}, {128, 128, 0}, {129, 256, 63}};
  for (const Row& row : rows) {
    EXPECT_EQ(TextureSizeFor(row.mask), row.texture) << row.mask;
    EXPECT_EQ(TexturePad(row.texture, row.mask), row.pad) << row.mask;
  }
}

TEST(TextureStringTest, MaskSpansInkPlusOnePixelAndTheLayoutHeight) {
  const TextMask hg = Raster("Hg");
  // At least three columns are needed so that an inner column exists between the two empty margin
  // columns.
  ASSERT_GE(hg.width, 3);
  EXPECT_FALSE(ColumnHasInk(hg, 0));
  EXPECT_TRUE(ColumnHasInk(hg, 1));
  EXPECT_TRUE(ColumnHasInk(hg, hg.width - 2));
  EXPECT_FALSE(ColumnHasInk(hg, hg.width - 1));

  // Em size 0.8 x 12 points at 96 dpi is 12.8 pixels; this face's line is 1.16 em, so 15 or 16
  // rows (12 points at full size would give 19 or more, 72 dpi 12 or less).
  EXPECT_GE(hg.height, 14);
  EXPECT_LE(hg.height, 17);
  // Every text of one font shares the layout height, whatever its ink.
  for (const char* text : {"a", "_", "^", "Wg", "1234567890", " "}) EXPECT_EQ(Raster(text).height, hg.height) << text;
  // Twice the font size, about twice the height.
  EXPECT_NEAR(Raster("Hg", "DejaVu Sans", 24).height, 2 * hg.height, 3);
}

// An underscore sits near the baseline and a caret near the top, so the underscore's mean row must
// be lower when row 0 is the bottom.
TEST(TextureStringTest, RowsAreStoredBottomUp) { EXPECT_LT(InkRow(Raster("_")), InkRow(Raster("^"))); }

// Ink of a text drawn with plenty of room around it, in the same face, size and resolution.
long ReferenceInk(const std::string& text, int size) {
  // The canvas is 40 sizes wide and 6 sizes tall with the baseline 3 sizes down, so no glyph is
  // clipped; 3780 dots per metre is about 96 dpi, the resolution the rasteriser is expected to
  // use.
  QImage canvas(40 * size, 6 * size, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  canvas.setDotsPerMeterX(3780);
  canvas.setDotsPerMeterY(3780);
  QFont font(QStringLiteral("DejaVu Sans"));
  // The same 0.8 scale on the point size as the rasteriser, so both drawings use the same em size.
  font.setPointSizeF(0.8 * size);
  {
    // The painter lives in its own block so painting has ended before the pixels are read.
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(2 * size, 3 * size), QString::fromStdString(text));
  }
  long sum = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) sum += qGreen(canvas.pixel(x, y));
  return sum;
}

TEST(TextureStringTest, DescendersAreNotCutAtAnySize) {
  // They reach the bottom row the layout box touches, which rounding must not drop.
  for (int size = 6; size <= 40; ++size)
    for (const char* text : {"gjpq|", "(Qy)"}) {
      // Any row or column the mask dropped at the bottom would lower this ratio; 2 % allows for
      // rounding differences between the two drawings.
      const double ratio = double(Ink(Raster(text, "DejaVu Sans", size))) / ReferenceInk(text, size);
      EXPECT_NEAR(ratio, 1.0, 0.02) << text << " at " << size << " points";
    }
}

TEST(TextureStringTest, BlankTextKeepsOnlyTheEmptyMargins) {
  const TextMask blank = Raster("   ");
  // Spaces have no ink, so only the two one-pixel margin columns remain.
  EXPECT_EQ(blank.width, 2);
  EXPECT_EQ(Ink(blank), 0);
}

TEST(TextureStringTest, WiderTextGetsAWiderPowerOfTwoTexture) {
  CTextureString record;
  int previous = 0;
  bool saw128 = false;
  // Runs of 1 to 24 eights grow the mask steadily, so the width passes the 64 .. 128 band where a
  // 128 texture is required.
  for (int digits = 1; digits <= 24; ++digits) {
    record.settings.SetText(std::string(digits, '8'));
    ASSERT_TRUE(record.Render());
    EXPECT_GT(record.MaskWidth(), previous) << digits;
    previous = record.MaskWidth();
    EXPECT_GE(record.textureWidth, record.MaskWidth());
    // Half the texture must be narrower than the mask (or than 8), which makes the texture the
    // smallest power of two that fits; the bitwise AND on the next line is zero only for powers of
    // two.
    EXPECT_LT(record.textureWidth / 2, std::max(record.MaskWidth(), 8));
    EXPECT_EQ(record.textureWidth & (record.textureWidth - 1), 0);
    if (record.MaskWidth() > 64 && record.MaskWidth() <= 128) {
      EXPECT_EQ(record.textureWidth, 128) << record.MaskWidth();
      saw128 = true;
    }
    EXPECT_EQ(record.padX, TexturePad(record.textureWidth, record.MaskWidth()));
    // The anchor box is the mask plus one pixel on every side, centred on the anchor: its right
    // edge is half the width plus 1, its bottom edge minus half the height minus 1.
    EXPECT_DOUBLE_EQ(record.anchorBox[2][0], record.MaskWidth() / 2.0 + 1.0);
    EXPECT_DOUBLE_EQ(record.anchorBox[0][1], -(record.MaskHeight() / 2.0 + 1.0));
    // The centring puts the middle of the mask on the anchor.
    EXPECT_DOUBLE_EQ(record.centring[12], -(record.MaskWidth() / 2.0 + record.padX));
  }
  EXPECT_TRUE(saw128);
}

TEST(TextureStringTest, JapaneseAndMissingFontsStillDraw) {
  struct Row {
    const char* what;
    std::string text, font;
  };
  const Row rows[] = {
      {"Japanese in the default font name", "日本語のラベル", kDefaultFontName},
      {"Japanese in a Latin font", "温度 [℃]", "DejaVu Sans"},
      {"missing family", "Hello", "No Such Family 4711"},
      {"no family at all", "Hello", ""},
  };
  // Each case must still draw real ink (more than 20 fully covered texels) and span over 20
  // pixels, whether glyphs come from a fallback or the family is unknown or empty.
  for (const Row& row : rows) {
    const TextMask mask = Raster(row.text, row.font);
    EXPECT_GT(Ink(mask), 255 * 20) << row.what;
    EXPECT_GT(mask.width, 20) << row.what;
  }
  // A missing family draws like the generic sans-serif family, not in some arbitrary face.
  const TextMask missing = Raster("Hello", "No Such Family 4711");
  const TextMask generic = Raster("Hello", "Sans Serif");
  EXPECT_EQ(missing.width, generic.width);
  EXPECT_EQ(missing.coverage, generic.coverage);
}

TEST(TextureStringTest, NothingToRender) {
  struct Row {
    const char* what;
    std::string text;
    int size;
  };
  // Each row must fail; width is preset to 3 so that the check below shows a failing call clears
  // the mask rather than leaving it untouched.
  for (const Row& row : {Row{"empty text", "", 12}, Row{"size 0", "x", 0}, Row{"negative size", "x", -5},
                         Row{"canvas too large", std::string(256, 'W'), 100000},
                         // Sizes whose canvas side product does not fit in 64 bits.
                         Row{"largest size, one character", "x", INT_MAX},
                         Row{"largest size, longest text", std::string(256, 'W'), INT_MAX},
                         Row{"product just past 64 bits", std::string(36, 'T'), 256415958}}) {
    TextMask mask;
    mask.width = 3;
    EXPECT_FALSE(RasterizeText(row.text, "DejaVu Sans", row.size, mask)) << row.what;
    EXPECT_EQ(mask.width, 0) << row.what;
    EXPECT_TRUE(mask.coverage.empty()) << row.what;
  }
  // A default record has no text, so Render fails and leaves an empty mask.
  CTextureString record;
  EXPECT_FALSE(record.Render());
  EXPECT_EQ(record.MaskWidth(), 0);
}

TEST(TextureStringTest, LongTextsAreCutAtTheFilesByteLimit) {
  struct Row {
    const char* what;
    std::string text, expected;
  };
  std::string kana300, kana128;
  for (int i = 0; i < 300; ++i) kana300 += "あ";
  for (int i = 0; i < 128; ++i) kana128 += "あ";
  std::string halfWidth300, halfWidth256;
  for (int i = 0; i < 300; ++i) halfWidth300 += "ｱ";
  for (int i = 0; i < 256; ++i) halfWidth256 += "ｱ";
  // The limit is 256 bytes, with kana counted as two bytes each (128 fit) and half-width katakana
  // as one (256 fit); 255 ASCII bytes plus one kana would need 257, so the kana is dropped whole.
  const Row rows[] = {
      {"short", "abc", "abc"},
      {"300 ASCII", std::string(300, 'a'), std::string(256, 'a')},
      {"double-byte characters", kana300, kana128},
      {"half-width katakana are one byte", halfWidth300, halfWidth256},
      {"never half a character", std::string(255, 'a') + "あ", std::string(255, 'a')},
  };
  for (const Row& row : rows) EXPECT_EQ(CutTextForRaster(row.text), row.expected) << row.what;
  // Rasterising 300 characters gives the same mask as 256, so the cut is applied before
  // rasterising.
  EXPECT_EQ(Raster(std::string(300, 'x')).coverage, Raster(std::string(256, 'x')).coverage);
}

TEST(TextureStringTest, TexelsHoldTheMaskInTheTextColour) {
  TextMask mask{2, 1, {255, 128}};
  // A 2 × 1 mask placed at pad (3, 3) in an 8 × 8 RGBA texture: each colour channel is colour ×
  // coverage and alpha is the coverage, so 0.5 × 255 = 127.5 gives 127 and 0.5 × 128 gives 64.
  const std::vector<std::uint8_t> texels = BuildTextTexels(mask, 8, 8, 3, 3, ColorRGB{1.0, 0.5, 0.0});
  ASSERT_EQ(texels.size(), 8u * 8 * 4);
  auto at = [&](int x, int y) {
    return std::vector<int>(texels.begin() + (y * 8 + x) * 4, texels.begin() + (y * 8 + x) * 4 + 4);
  };
  EXPECT_EQ(at(3, 3), (std::vector<int>{255, 127, 0, 255}));
  EXPECT_EQ(at(4, 3), (std::vector<int>{128, 64, 0, 128}));
  long outside = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (!(y == 3 && (x == 3 || x == 4)))
        for (int v : at(x, y)) outside += v;
  EXPECT_EQ(outside, 0);
}

TEST(TextureStringTest, AnchorOffsetsAroundTheBox) {
  const double w = 10, h = 6, g = 2;
  struct Row {
    double angle, dx, dy;
  };
  // With w = 10, h = 6 and gap 2, the push is w + g = 12 along X at 0° and h + g = 8 along Y at
  // 90°; at angles in between the offset slides along the box edge, so 45° gives (12, 5), and 360°
  // behaves as 0°.
  const Row rows[] = {
      {0, 12, 0},   {45, 12, 5},   {90, 0, 8},      {135, -12, 5},  {180, -12, 0},
      {270, 0, -8}, {315, 12, -5}, {22.5, 12, 2.5}, {67.5, 6, 6.5}, {360, 12, 0},
  };
  for (const Row& row : rows) {
    double dx = 0, dy = 0;
    AnchorOffset(row.angle, w, h, g, dx, dy);
    EXPECT_NEAR(dx, row.dx, 1e-9) << row.angle;
    EXPECT_NEAR(dy, row.dy, 1e-9) << row.angle;
  }
}

TEST(TextureStringTest, DirectionIsNormalisedWithItsAngle) {
  struct Row {
    double x, y, ux, uy, angle;
  };
  // A zero or near-zero vector falls back to straight down, (0, -1) at 270°; other vectors are
  // scaled to unit length, with the angle in degrees counter-clockwise from +X in the range 0 ..
  // 360.
  const Row rows[] = {
      {0, 0, 0, -1, 270},
      {1e-9, -1e-9, 0, -1, 270},
      {3, 0, 1, 0, 0},
      {0, 2, 0, 1, 90},
      {-1, -1, -M_SQRT1_2, -M_SQRT1_2, 225},
      {1, -1, M_SQRT1_2, -M_SQRT1_2, 315},
  };
  for (const Row& row : rows) {
    CTextureString record;
    record.SetDirection(row.x, row.y);
    EXPECT_NEAR(record.direction[0], row.ux, 1e-12) << row.x << "," << row.y;
    EXPECT_NEAR(record.direction[1], row.uy, 1e-12) << row.x << "," << row.y;
    EXPECT_NEAR(record.directionAngle, row.angle, 1e-9) << row.x << "," << row.y;
  }
}

TEST(TextureStringTest, FontListIsSortedUniqueAndHasTheJapaneseFont) {
  const std::vector<std::string> families = InstalledFontFamilies();
  ASSERT_FALSE(families.empty());
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  // Names starting with '@' must be absent, and at least one family whose name contains "IPA" must
  // be present for the Japanese cases above.
  for (const std::string& name : families) EXPECT_NE(name.front(), '@') << name;
  EXPECT_NE(std::find_if(families.begin(), families.end(),
                         [](const std::string& n) { return n.find("IPA") != std::string::npos; }),
            families.end());
}

class TextureStringGlTest : public ::testing::Test {
 protected:
  // A 64 × 48 off-screen context is made current before each test, and the test stops if it cannot
  // be created.
  void SetUp() override {
    ASSERT_TRUE(context_.Valid()) << context_.Error();
    ASSERT_TRUE(context_.MakeCurrent());
  }
  OffscreenContext context_{64, 48};
};

TEST_F(TextureStringGlTest, TextureHoldsTheColouredMask) {
  CTextureString record;
  record.settings.SetText("Tx");
  record.settings.Color = ColorRGB{1, 0, 0};
  ASSERT_TRUE(record.Render());
  ASSERT_TRUE(record.MakeTexture());
  ASSERT_NE(record.texture, 0u);
  std::vector<std::uint8_t> uploaded(std::size_t(record.textureWidth) * record.textureHeight * 4);
  glBindTexture(GL_TEXTURE_2D, record.texture);
  // RGBA rows are always a multiple of 4 bytes, so an alignment of 4 adds no padding and the
  // buffer size above is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  // The read-back must match texels built from the same mask, pads and colour, texel for texel.
  EXPECT_EQ(uploaded, BuildTextTexels(record.mask, record.textureWidth, record.textureHeight, record.padX, record.padY,
                                      record.settings.Color));
  record.Release();
  EXPECT_EQ(record.texture, 0u);
  EXPECT_EQ(record.displayList, -1);
}

TEST_F(TextureStringGlTest, AnchoredTextStandsBesideItsAnchorInThePushDirection) {
  struct Row {
    const char* what;
    double dx, dy;
    // The ink must lie beyond this line: x > minX, x < maxX, row > minRow, row < maxRow.
    int minX, maxX, minRow, maxRow;
  };
  // Anchor (32, 24); box = mask + 1 pixel, gap 2 pixels, so ink starts 3 pixels away at least.
  const Row rows[] = {
      {"right", 1, 0, 34, 64, -1, 48},
      {"left", -1, 0, -1, 30, -1, 48},
      {"up", 0, 1, -1, 64, 26, 48},
      {"down", 0, -1, -1, 64, -1, 22},
  };
  // A one-to-one orthographic projection makes one unit one pixel, so the scale of 1.0 and gap of
  // 2.0 given to DrawAtAnchor are in pixels.
  glViewport(0, 0, 64, 48);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 48, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0, 0, 0, 1);
  for (const Row& row : rows) {
    CTextureString record;
    record.settings.SetText("8");
    record.settings.Color = ColorRGB{1, 1, 1};
    ASSERT_TRUE(record.Render());
    ASSERT_TRUE(record.MakeList());
    record.position[0] = 32;
    record.position[1] = 24;
    // The direction is set after the position; each row uses a fresh record and releases it before
    // the next row.
    record.SetDirection(row.dx, row.dy);
    CPixelImage image;
    ASSERT_TRUE(RenderToPixels(
        context_, [&] { record.DrawAtAnchor(1.0, 2.0); }, image));
    int ink = 0, misplaced = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        if (image.At(x, y)[0] > 0) {
          ++ink;
          // Any lit pixel on the anchor's side of its row's bounding line counts as misplaced.
          if (!(x > row.minX && x < row.maxX && y > row.minRow && y < row.maxRow)) ++misplaced;
        }
    EXPECT_GT(ink, 10) << row.what;
    EXPECT_EQ(misplaced, 0) << row.what;
    record.Release();
  }
}

TEST_F(TextureStringGlTest, ChildrenTakeTheFormatAndAreReleasedWithTheParent) {
  CTextureString parent;
  parent.settings.SetText("axis");
  parent.settings.SetFontName("DejaVu Serif");
  parent.settings.FontSize = 20;
  parent.settings.Color = ColorRGB{0, 0.5, 1};
  parent.settings.HorizontalAlign = 2;
  parent.settings.PrintValueType = kPrintExponent;
  parent.settings.PrintValueFigures = 5;
  // The child copies the parent's font, size, colour, alignment and number format, but not its
  // text.
  CTextureString& child = parent.AddChild();
  EXPECT_FALSE(child.settings.Text.has_value());
  EXPECT_EQ(child.settings.FontName, parent.settings.FontName);
  EXPECT_EQ(child.settings.FontSize, 20);
  EXPECT_EQ(child.settings.Color, parent.settings.Color);
  EXPECT_EQ(child.settings.HorizontalAlign, 2);
  EXPECT_EQ(child.settings.PrintValueType, kPrintExponent);
  EXPECT_EQ(child.settings.PrintValueFigures, 5);

  // The number is formatted with the inherited exponent format and 5 figures before it is
  // rendered.
  child.SetNumber(1234.5);
  ASSERT_TRUE(child.Render());
  ASSERT_TRUE(child.MakeList());
  const GLuint list = GLuint(child.displayList), texture = child.texture;
  ASSERT_TRUE(glIsList(list));
  ASSERT_TRUE(glIsTexture(texture));
  // Releasing the parent must empty its children and delete the child's list and texture, which
  // glIsList and glIsTexture then no longer recognise.
  parent.Release();
  EXPECT_TRUE(parent.children.empty());
  EXPECT_FALSE(glIsList(list));
  EXPECT_FALSE(glIsTexture(texture));
}

TEST_F(TextureStringGlTest, TextureTooLargeForTheImplementationLeavesNone) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  CTextureString record;
  // The mask is twice the implementation's largest texture side, so the upload must fail and leave
  // no texture, and building the list must fail as well.
  record.mask = TextMask{2 * maxSize, 1, std::vector<std::uint8_t>(std::size_t(2) * maxSize, 255)};
  record.textureWidth = TextureSizeFor(record.mask.width);
  record.textureHeight = 8;
  EXPECT_FALSE(record.MakeTexture());
  EXPECT_EQ(record.texture, 0u);
  EXPECT_FALSE(record.MakeList());
  EXPECT_EQ(record.displayList, -1);
}

TEST_F(TextureStringGlTest, QuadDrawsTheTextCentredAndBlended) {
  CTextureString record;
  record.settings.SetText("MMMM");
  record.settings.FontSize = 16;
  record.settings.Color = ColorRGB{1, 1, 0};
  ASSERT_TRUE(record.Render());
  ASSERT_TRUE(record.MakeList());
  ASSERT_GE(record.displayList, 0);

  glViewport(0, 0, 64, 48);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 48, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0, 0, 1, 1);
  CPixelImage image;
  ASSERT_TRUE(RenderToPixels(
      context_,
      [&] {
        // The origin moves to the window's middle so the aligned quad is centred at (32, 24).
        glTranslated(32, 24, 0);
        record.DrawAligned(1.0);
      },
      image));
  // Drawing must switch texturing and blending off again afterwards, so later drawing is
  // unaffected.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  // The text lies within its mask centred on (32, 24); blending shows the blue clear colour
  // wherever coverage is 0.
  int yellow = 0;
  bool outsideClean = true;
  // The accepted region is the mask centred on (32, 24) plus one pixel of slack on each side;
  // everything outside it must be exactly the blue clear colour.
  const int left = 32 - record.MaskWidth() / 2 - 1, right = 32 + record.MaskWidth() / 2 + 1;
  const int bottom = 24 - record.MaskHeight() / 2 - 1, top = 24 + record.MaskHeight() / 2 + 1;
  for (int row = 0; row < 48; ++row)
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t* p = image.At(x, row);
      const bool inside = x >= left && x <= right && row >= bottom && row <= top;
      if (p[0] > 240 && p[1] > 240 && p[2] < 15) ++yellow;
      if (!inside && !(p[0] == 0 && p[1] == 0 && p[2] == 255)) outsideClean = false;
    }
  EXPECT_GT(yellow, 20);
  EXPECT_TRUE(outsideClean);
  // The picture is saved only when a check fails, to show what was drawn.
  if (yellow <= 20 || !outsideClean) {
    image.SetPath(std::string(TARVEX_BINARY_DIR) + "/texture_string_quad.png");
    image.Save();
  }
  record.Release();
}

}  // namespace
}  // namespace tarvex
