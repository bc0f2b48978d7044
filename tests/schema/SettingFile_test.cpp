// Setting file: the defaults' file against a hand-written fixture, the real-number forms, the
// reader's rules line by line, failures, and round trips of non-default states through a file.
#include "schema/SettingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/FileBytes.h"
#include "../support/TestFolder.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"
#include "platform/TextCodec.h"

namespace tarvex {
namespace {

using testing::ReadBytes;

// Reads a fixture from the test data's settings folder, one entry per line without its newline, so
// it compares directly with SettingLines. A missing file gives an empty vector, which the callers
// guard against.
std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream in(std::string(TARVEX_TEST_DATA) + "/settings/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A fresh test folder held as a string; File joins a name onto it with '/'.
class TempDir {
 public:
  TempDir() : path_(testing::FreshTestFolder().string()) {}
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The sizes are checked first so that a differing line count stops the test before the loop
// indexes past either vector; the reported line number counts from 1.
TEST(SettingFileWriteTest, DefaultsMatchTheHandWrittenFile) {
  auto g = std::make_unique<CGraphModel>();
  std::vector<std::string> expected = FixtureLines("defaults.txt");
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> lines = SettingLines(*g);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

// Drives the whole save path, WriteSettings then SaveTextLines, and checks the bytes on disk
// rather than the lines in memory.
TEST(SettingFileWriteTest, SavedFileIsCp932WithCrLf) {
  TempDir dir;
  auto g = std::make_unique<CGraphModel>();
  g->Title.Title = "温度分布";
  CTextLineList list;
  WriteSettings(*g, list);
  list.Path = dir.File("s.txt");
  ASSERT_TRUE(SaveTextLines(list));
  std::string bytes = ReadBytes(list.Path);
  // 温度分布 and ＭＳ Ｐゴシック in CP932.
  EXPECT_NE(bytes.find("Title=\x89\xB7\x93\x78\x95\xAA\x95\x7A\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("FontName=\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"), std::string::npos);
  // "[GraphData]" is 11 bytes plus CR LF, making 13, so the file starts directly with this header
  // and carries no byte order mark.
  EXPECT_EQ(bytes.substr(0, 13), "[GraphData]\r\n");
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lf;
      if (i > 0 && bytes[i - 1] == '\r') ++crlf;
    }
  // Newlines equal to the line count, each preceded by CR, means every line ends in CR LF, the
  // last included, and no text inside a line adds a line break.
  EXPECT_EQ(lf, list.Lines.size());
  EXPECT_EQ(crlf, lf);
}

// The switch to exponent form falls between 9.9e-6 and 1e-5 at the small end and between 100000
// and 100000.5 at the large end; zero takes the exponent form.
TEST(SettingFileWriteTest, RealForms) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0.000000e+00"},       {0.5, "0.500000"},        {250000.0, "2.500000e+05"},   {1e-5, "0.000010"},
      {100000.0, "100000.000000"}, {9.9e-6, "9.900000e-06"}, {-100000.5, "-1.000005e+05"}, {-2.25, "-2.250000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSettingReal(c.v), c.text) << c.v;

  // Only single reals switch to the exponent form; pairs and colours stay "%f".
  auto g = std::make_unique<CGraphModel>();
  g->GraphPoint.PointSize = 250000;
  g->Title.DrawPosition = {250000, -100};
  std::vector<std::string> lines = SettingLines(*g);
  // Matches whole lines only, so a key written with extra text after its value does not count.
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("PointSize=2.500000e+05"));
  EXPECT_TRUE(has("DrawPosition=250000.000000 -100.000000"));
}

// Keys whose written form does not follow FormatSettingReal: the rotation line, axis bounds, the
// legend bound, an empty font name and a text holding a line break.
TEST(SettingFileWriteTest, SpecialForms) {
  auto g = std::make_unique<CGraphModel>();
  g->View.MouseRotateType = kRotateAxisXZ;
  g->View.SetAxisRotate(30, 45);
  // A bound set from text is written back as that text, "2.5e-3", not reformatted from its value.
  g->Scales[kAxisX].SetScaleMinText("2.5e-3");
  g->Scales[kAxisY].ScaleMax = 12.5;
  g->Scales[kAxisY].ValueFont.PrintValueType = kPrintFixed;
  // With the fixed format and one figure, the axis maximum 12.5 is written as "12.5".
  g->Scales[kAxisY].SetFigures(1);
  g->ColorMap.ScaleMax = 1500;
  g->Title.Text.SetFontName("");
  g->Title.Title = "two\r\nlines";
  std::vector<std::string> lines = SettingLines(*g);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("DrawAxisRotate=1,30.000000,45.000000"));
  EXPECT_TRUE(has("ScaleMin=2.5e-3"));
  EXPECT_TRUE(has("ScaleMax=12.5"));
  EXPECT_TRUE(has("ScaleMax=1.500e+3"));  // the legend's automatic format
  EXPECT_TRUE(has("FontName="));
  // A line break in a text must not start a line of its own.
  EXPECT_TRUE(has("Title=two  lines"));
  // Proves the break became spaces inside the title line: "two\r\nlines" turns into "two  lines",
  // one space each for the CR and the LF.
  EXPECT_FALSE(has("lines"));
}

// ---- reading ------------------------------------------------------------------------------

struct ReadCase {
  // Names the case in the failure output.
  const char* name;
  std::string text;
  // When set, it changes the fresh model before reading, so a case can show that a line leaves a
  // non-default value alone or replaces it.
  std::function<void(CGraphModel&)> before;  // may be null
  // Returns true when the model read from text is as the case expects.
  std::function<bool(const CGraphModel&)> check;
};

// Where a check expects 100 for the zoom, 5 for the point size, 2 for the surface type or 775 by
// 560 for the window, the line had to have no effect. A real that fails to parse reads as 0, but
// an empty one is ignored. DrawPosition 400 -800 reads as translation 1 and -2 on either side of
// DrawScale, and a rotation mode of 0.4 reads as mode 0.
TEST(SettingFileReadTest, LineRules) {
  using G = const CGraphModel&;
  // 600 bytes is enough to take a Title line past the length the reader keeps.
  const std::string longText(600, 'a');
  const ReadCase cases[] = {
      {"byte order mark skipped", "\xEF\xBB\xBF[GraphPoint]\r\nPointSize=7\r\n", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 7; }},
      {"commas removed from a header", "[GraphData],,,\nDrawScale=200", nullptr,
       [](G g) { return g.View.DrawScale() == 200; }},
      {"header with a trailing space", "[GraphData] \nDrawScale=200", nullptr,
       [](G g) { return g.View.DrawScale() == 100; }},
      {"header in lower case", "[graphdata]\nDrawScale=200", nullptr, [](G g) { return g.View.DrawScale() == 100; }},
      {"key with a space", "[GraphData]\nDrawScale = 200", nullptr, [](G g) { return g.View.DrawScale() == 100; }},
      {"first token of a real", "[GraphData]\nDrawScale=200 300", nullptr,
       [](G g) { return g.View.DrawScale() == 200; }},
      {"zoom clamped", "[GraphData]\nDrawScale=1", nullptr, [](G g) { return g.View.DrawScale() == 10; }},
      {"real that is not a number", "[GraphPoint]\nPointSize=abc", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 0; }},
      {"empty real", "[GraphPoint]\nPointSize=", nullptr, [](G g) { return g.GraphPoint.PointSize == 5; }},
      {"real of separators only", "[GraphPoint]\nPointSize= ,\t", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 0; }},
      {"real with trailing text", "[GraphPoint]\nPointSize=2.5mm", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 2.5; }},
      {"empty flag", "[TitleDraw]\nDrawFlg=", nullptr, [](G g) { return !g.Title.DrawFlg; }},
      {"flag 2", "[TitleDraw]\nDrawFlg=2", nullptr, [](G g) { return !g.Title.DrawFlg; }},
      {"flag 1", "[GraphContour]\nSurfaceShadeFlg=1", nullptr, [](G g) { return g.GraphContour.SurfaceShadeFlg; }},
      {"empty int", "[GraphContour]\nSurfaceType=", nullptr, [](G g) { return g.GraphContour.SurfaceType == 2; }},
      {"int of separators only", "[GraphContour]\nSurfaceType=,,", nullptr,
       [](G g) { return g.GraphContour.SurfaceType == 2; }},
      {"colour with two numbers", "[GraphContour]\nContourLineColor=1 0", nullptr,
       [](G g) {
         // The red of 0 shows that the leading 1 was not applied: a colour with fewer than three
         // numbers is dropped whole.
         return g.GraphContour.ContourLineColor == ColorRGB{0, 0, 0};
       }},
      {"colour with commas", "[GraphContour]\nContourLineColor=1,0,0", nullptr,
       [](G g) {
         // Commas separate colour components just as spaces do.
         return g.GraphContour.ContourLineColor == ColorRGB{1, 0, 0};
       }},
      {"colour with tabs and runs", "[GraphContour]\nContourLineColor=\t0.5 ,, 0.25\t1", nullptr,
       [](G g) {
         // Tabs, spaces and runs of commas mix freely as separators: "\t0.5 ,, 0.25\t1" gives 0.5,
         // 0.25 and 1.
         return g.GraphContour.ContourLineColor == ColorRGB{0.5, 0.25, 1};
       }},
      {"colour count clamped", "[ContourDraw]\nColorCount=1000", nullptr,
       [](G g) { return g.ColorMap.ColorCount == 512; }},
      {"colour count low", "[ContourDraw]\nColorCount=1", nullptr, [](G g) { return g.ColorMap.ColorCount == 2; }},
      {"legend tick count", "[ContourDraw]\nContourBarValueMax=0", nullptr,
       [](G g) { return g.ColorMap.ContourBarValueMax == 1; }},
      {"legend sizes at least 1", "[ContourDraw]\nHeight=0\nWidth=-3\nFrequencyGraphSize=0.5\nSize=5000", nullptr,
       [](G g) {
         // Each size is raised to at least 1 (0 to 1, -3 to 1, 0.5 to 1), and Size is also capped:
         // 5000 comes out as 999.
         return g.ContourBar.Height == 1 && g.ContourBar.Width == 1 && g.ContourBar.FrequencyGraphSize == 1 &&
                g.ContourBar.Size == 999;
       }},
      {"bubble rules", "[GraphPoint]\nBubbleSizeMin=0\nBubbleSubdivNumber=3", nullptr,
       [](G g) { return g.GraphPoint.BubbleSizeMin == 1 && g.GraphPoint.BubbleSubdivNumber == 8; }},
      {"bar direction out of range", "[GraphLine]\nBarDirectionType=7",
       [](CGraphModel& g) { g.GraphLine.BarDirectionType = kDirectionX; },
       [](G g) { return g.GraphLine.BarDirectionType == kDirectionZ; }},
      {"title above the window", "[TitleDraw]\nDrawPosition=10 10", nullptr,
       [](G g) {
         // The x of 10 is kept, while a y of 10 is replaced by -100.
         return g.Title.DrawPosition == Pair2{10, -100};
       }},
      {"title font size", "[TitleDraw]\nFontSize=30\nFontSize=-5", nullptr,
       [](G g) { return g.Title.Text.FontSize == 12; }},
      {"title text in CP932", "[TitleDraw]\nTitle=\x83\x5E\x83\x43\x83\x67\x83\x8B", nullptr,
       [](G g) { return g.Title.Title == "タイトル"; }},
      {"value keeps further '=' and spaces", "[TitleDraw]\nTitle= a=b ", nullptr,
       [](G g) { return g.Title.Title == " a=b "; }},
      {"value of 512 bytes ignored", "[TitleDraw]\nTitle=" + longText, nullptr,
       [](G g) { return g.Title.Title.empty(); }},
      {"picture path of 4095 bytes read", "[BackImageDraw]\nFileName=/" + std::string(4094, 'p'), nullptr,
       [](G g) { return g.BackImage.FileName.size() == 4095; }},
      {"plane picture path of 3000 bytes read", "[ScalePlaneDrawXY]\nImageFileName=" + std::string(3000, 'p'), nullptr,
       [](G g) { return g.ScalePlanes[kPlaneXY].ImageFileName.size() == 3000; }},
      {"picture path of 4096 bytes ignored", "[BackImageDraw]\nFileName=" + std::string(4096, 'p'), nullptr,
       [](G g) { return g.BackImage.FileName.empty(); }},
      {"line starting with '='", "[TitleDraw]\n=Title=x", nullptr, [](G g) { return g.Title.Title.empty(); }},
      {"axis position kept at the origin", "[AxisDraw]\nPositionType=1\nDrawPosition=5 5", nullptr,
       [](G g) {
         // With PositionType 1 read first, the DrawPosition line that follows is not applied and
         // the position stays at -150, -150.
         return g.AxisDraw.DrawPosition == Pair2{-150, -150};
       }},
      {"axis position applied", "[AxisDraw]\nPositionType=0\nDrawPosition=5 6", nullptr,
       [](G g) {
         // With PositionType 0 the position is taken exactly as written.
         return g.AxisDraw.DrawPosition == Pair2{5, 6};
       }},
      {"axis font on all labels", "[AxisDraw]\nFontName=Serif\nFontSize=0\nLabelColor=0 0 1", nullptr,
       [](G g) {
         // One FontName, FontSize and LabelColor key sets every axis label text; a font size of 0
         // comes out as 12.
         for (const auto& t : g.AxisDraw.LabelText)
           if (t.FontNameOrEmpty() != "Serif" || t.FontSize != 12 || !(t.Color == ColorRGB{0, 0, 1})) return false;
         return true;
       }},
      {"empty font name is absent", "[AxisDraw]\nFontName=", nullptr,
       [](G g) { return !g.AxisDraw.LabelText[2].FontName.has_value(); }},
      {"scale value font on all axes", "[ScaleDraw]\nValueFontSize=20\nValueFontColor=1 0 0", nullptr,
       [](G g) {
         // The ScaleDraw value font keys reach the value font of every axis.
         for (const auto& s : g.Scales)
           if (s.ValueFont.FontSize != 20 || !(s.ValueFont.Color == ColorRGB{1, 0, 0})) return false;
         return true;
       }},
      {"scale unit font on all axes", "[ScaleDraw]\nUnitFontName=Mono", nullptr,
       [](G g) {
         // The single unit font name key sets the unit texts of both axes checked here.
         return g.ScaleDraw.UnitText[1].FontNameOrEmpty() == "Mono" &&
                g.ScaleDraw.UnitText[2].FontNameOrEmpty() == "Mono";
       }},
      {"legend fonts", "[ContourDraw]\nValueFontPrintValueFiguret=-1\nValueFontPrintValueType=3\nLabelFontSize=14",
       nullptr,
       [](G g) {
         // The key is read under the spelling "Figuret"; a figure count of -1 comes out as 0.
         return g.ContourBar.ValueFont.PrintValueFigures == 0 && g.ContourBar.ValueFont.PrintValueType == 3 &&
                g.ContourBar.LabelFont.FontSize == 14;
       }},
      {"axis bound in exponent form", "[ScaleX]\nScaleMin=2.5e-3", nullptr,
       [](G g) { return g.Scales[0].ScaleMin == 2.5e-3 && g.Scales[0].ScaleMinText == "2.5e-3"; }},
      {"negative axis bound keeps no text", "[ScaleY]\nScaleMax=-5", nullptr,
       [](G g) { return g.Scales[1].ScaleMax == -5 && g.Scales[1].ScaleMaxText.empty(); }},
      {"axis size at least 1", "[ScaleZ]\nSize=0.5\nValueFontPrintValueFiguret=-2", nullptr,
       [](G g) { return g.Scales[2].Size == 1 && g.Scales[2].ValueFont.PrintValueFigures == 0; }},
      {"legend bound keeps its text", "[ContourDraw]\nScaleMin=1.5e2 x", nullptr,
       [](G g) { return g.ColorMap.ScaleMin == 150 && g.ColorMap.ScaleMinText == "1.5e2 x"; }},
      {"legend colour", "[ContourColor]\nColor05=1 1 1\nColor21=1 1 1\ncolor06=1 1 1\nColor6=1 1 1", nullptr,
       [](G g) {
         // Colour keys carry a two-digit number counted from 1, so Color05 sets LegendColors[4].
         // The lower-case color06 and the one-digit Color6 leave index 5 at its default.
         return g.ColorMap.LegendColors[4] == ColorRGB{1, 1, 1} &&
                g.ColorMap.LegendColors[5] == CContourColorMap::DefaultLegendColor(5);
       }},
      {"graph position", "[GraphData]\nDrawPosition=400 -800", nullptr,
       [](G g) { return g.View.TranslationX() == 1 && g.View.TranslationY() == -2; }},
      {"zoom after position keeps the position", "[GraphData]\nDrawPosition=400 -800\nDrawScale=300", nullptr,
       [](G g) { return g.View.TranslationX() == 1 && g.View.TranslationY() == -2 && g.View.DrawScale() == 300; }},
      {"zoom before position", "[GraphData]\nDrawScale=300\nDrawPosition=400 -800", nullptr,
       [](G g) { return g.View.TranslationX() == 1 && g.View.DrawScale() == 300; }},
      {"rotation needs four numbers", "[GraphData]\nDrawRotate=1 0 0", nullptr,
       [](G g) { return g.View.Rotation() == MatIdentity(); }},
      {"axis rotation mode 1", "[GraphData]\nDrawAxisRotate=1,30,45", nullptr,
       [](G g) {
         // The first number is the rotation mode; the next two are the X and Z angles.
         return g.View.MouseRotateType == kRotateAxisXZ && g.View.AxisAngleX() == 30 && g.View.AxisAngleZ() == 45;
       }},
      {"axis rotation mode 0 keeps angles", "[GraphData]\nDrawAxisRotate=0.4,30,45",
       [](CGraphModel& g) { g.View.MouseRotateType = kRotateAxisXZ; },
       [](G g) { return g.View.MouseRotateType == kRotateView && g.View.AxisAngleX() == 0; }},
      {"window size of 0 and below", "[Window]\nWindowSize=0 -3", nullptr,
       [](G g) { return g.View.WindowWidth() == 1 && g.View.WindowHeight() == 1; }},
      {"window size needs two numbers", "[Window]\nWindowSize=800", nullptr,
       [](G g) { return g.View.WindowWidth() == 775 && g.View.WindowHeight() == 560; }},
      {"plane keys", "[ScalePlaneDrawXZ]\nPlaneType=2\nImageFileName=a b.png\nImagePosition1=3 4", nullptr,
       [](G g) {
         // The section name chooses the plane: only XZ changes, and XY keeps PlaneType 0.
         const auto& p = g.ScalePlanes[kPlaneXZ];
         // The image file name keeps its space, so values are not split at separators the way
         // numbers are.
         return p.PlaneType == 2 && p.ImageFileName == "a b.png" && p.ImagePosition1 == Pair2{3, 4} &&
                g.ScalePlanes[kPlaneXY].PlaneType == 0;
       }},
      {"lines before the first header", "PointSize=9\n[GraphPoint]\n", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 5; }},
      {"unknown section stops a known one", "[GraphPoint]\n[Other]\nPointSize=9", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 5; }},
      {"bracket inside a line is no header", "1,[GraphPoint]\nPointSize=9", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 5; }},
      {"header after a lone carriage return", "1,2,3\r[GraphPoint]\rPointSize=9", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 9; }},
      {"known section after an unknown one", "[Other]\nPointSize=1\n[GraphPoint]\nPointSize=9", nullptr,
       [](G g) { return g.GraphPoint.PointSize == 9; }},
      {"key of another section", "[GraphPoint]\nDrawScale=300", nullptr, [](G g) { return g.View.DrawScale() == 100; }},
      {"carriage returns alone end lines", "[GraphPoint]\rPointSize=8\rPointColor=1 1 0", nullptr,
       [](G g) {
         // A lone CR ends a line just as LF does, so PointColor is read on a line of its own.
         return g.GraphPoint.PointSize == 8 && g.GraphPoint.PointColor == ColorRGB{1, 1, 0};
       }},
      {"data lines before the block", "FormatType,2\r\nhead\r\n\r\n1,2,3\r\n\r\n[GraphLine]\r\nLineType=3\r\n", nullptr,
       [](G g) { return g.GraphLine.LineType == 3; }},
  };
  // Each case gets its own fresh model, so nothing set by one case can satisfy another's check.
  for (const ReadCase& c : cases) {
    auto g = std::make_unique<CGraphModel>();
    if (c.before) c.before(*g);
    ReadSettingsFromBytes(c.text, *g);
    EXPECT_TRUE(c.check(*g)) << c.name;
  }
}

// Lines that are too long are dropped and reported one message each: the 600-byte title, the
// 5000-byte path and the 700-byte key make 3.
TEST(SettingFileReadTest, LinesDroppedForTheirLengthAreReported) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  auto g = std::make_unique<CGraphModel>();
  ReadSettingsFromBytes("[TitleDraw]\nTitle=" + std::string(600, 't') + "\nFontSize=20\n[BackImageDraw]\nFileName=" +
                            std::string(5000, 'p') + "\n[GraphPoint]\n" + std::string(700, 'k') + "=1\nPointSize=7\n",
                        *g);
  // Only the first two messages are checked for their key names; the long-key line is checked only
  // by the count.
  ASSERT_EQ(sink.messages.size(), 3u);
  EXPECT_NE(sink.messages[0].find("Title"), std::string::npos) << sink.messages[0];
  EXPECT_NE(sink.messages[1].find("FileName"), std::string::npos) << sink.messages[1];
  // The lines around them still count.
  EXPECT_EQ(g->Title.Text.FontSize, 20);
  EXPECT_EQ(g->GraphPoint.PointSize, 7);
}

// Each path must fail and leave the model as a fresh one would write it; a file with no bytes is
// still readable and succeeds.
TEST(SettingFileReadTest, UnreadableFilesFailAndChangeNothing) {
  TempDir dir;
  // Not regular files: a FIFO without a writer would block, a device would never end.
  ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
  const std::string paths[] = {"", dir.File("missing.txt"), dir.Path(), dir.File("fifo.txt"), "/dev/zero"};
  for (const std::string& p : paths) {
    auto g = std::make_unique<CGraphModel>();
    EXPECT_FALSE(ReadSettings(p, *g)) << p;
    // Comparing the written lines catches a change to any key without listing every field.
    EXPECT_EQ(SettingLines(*g), SettingLines(CGraphModel()));
  }
  std::ofstream(dir.File("empty.txt")).close();
  auto g = std::make_unique<CGraphModel>();
  EXPECT_TRUE(ReadSettings(dir.File("empty.txt"), *g));
}

// Every failing save must leave the target's old bytes in place; only the last save, made once the
// file is writable again, may replace them.
TEST(SettingFileSaveTest, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  const std::string target = dir.File("keep.txt");
  { std::ofstream(target) << "old"; }
  CTextLineList list;
  list.Path = target;
  // The list has no lines yet; WriteSettings fills it just below.
  EXPECT_FALSE(SaveTextLines(list)) << "empty list";
  auto g = std::make_unique<CGraphModel>();
  WriteSettings(*g, list);
  list.Path = "";
  EXPECT_FALSE(SaveTextLines(list)) << "empty path";
  list.Path = dir.File("no-such-folder/s.txt");
  EXPECT_FALSE(SaveTextLines(list));
  ::chmod(target.c_str(), 0444);
  list.Path = target;
  // A user who may still write a 0444 file, such as root, would see the save succeed, so the check
  // runs only when writing is refused.
  if (::access(target.c_str(), W_OK) != 0) {
    EXPECT_FALSE(SaveTextLines(list)) << "read-only file";
  }
  EXPECT_EQ(ReadBytes(target), "old");
  ::chmod(target.c_str(), 0644);
  EXPECT_TRUE(SaveTextLines(list));
  // The saved file must match SettingFileBytes for the same lines byte for byte.
  EXPECT_EQ(ReadBytes(target), SettingFileBytes(list.Lines));
}

// ---- round trips --------------------------------------------------------------------------

// Every value a non-default state can hold, chosen so that the file's number forms keep them
// exactly (eighths print exactly with six decimals).
void Randomise(CGraphModel& g, unsigned seed) {
  // A fixed seed gives the same state on every run with the same standard library, so a failing
  // seed can be rerun.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Picks a whole number of eighths: real(1, 80) gives 0.125 to 10 in steps of 0.125.
  auto real = [&](int lo8, int hi8) { return pick(lo8, hi8) / 8.0; };
  auto flag = [&] { return pick(0, 1) == 1; };
  auto color = [&] { return ColorRGB{pick(0, 8) / 8.0, pick(0, 8) / 8.0, pick(0, 8) / 8.0}; };
  // x runs from -500 to 500 and y from -500 to -1, so y is always negative.
  auto pair = [&] { return Pair2{real(-4000, 4000), real(-4000, -8)}; };
  // The texts cover an empty value, Japanese, commas and spaces, a further '=' and backslashes,
  // each of which must come back unchanged.
  const char* const texts[] = {"", "Temperature", "温度 [℃]", "a,b c", "ラベル=1", "C:\\data\\back.png"};
  auto text = [&] { return std::string(texts[pick(0, 5)]); };
  // One font in three gets an empty name; sizes run from 1 to 40.
  auto font = [&](CTextureStringSettings& t) {
    t.SetFontName(pick(0, 2) == 0 ? "" : "IPAGothic");
    t.SetFontSize(pick(1, 40));
    t.Color = color();
  };

  // 80 to 80000 eighths is 10 to 10000, starting at the lowest zoom the reader allows (DrawScale=1
  // reads as 10).
  g.View.SetDrawScale(real(80, 80000));
  g.View.SetDrawPosition(real(-800, 800), real(-800, 800));
  g.View.MouseRotateType = pick(0, 1);
  // Axis mode stores two whole-degree angles; the other mode turns about the Z axis, which is
  // compared with a tolerance later.
  if (g.View.MouseRotateType == kRotateAxisXZ)
    g.View.SetAxisRotate(pick(0, 359), pick(0, 359));
  else
    g.View.SetRotateFromZAxis(0, 0, 1, pick(0, 359));

  auto& gc = g.GraphContour;
  gc.SurfaceType = pick(0, 2), gc.SurfaceColor = color(), gc.SurfaceShadeFlg = flag();
  gc.ContourLineType = pick(0, 2), gc.ContourLineColor = color(), gc.ContourLineWidth = real(1, 80);
  gc.WireFrameType = pick(0, 2), gc.WireFrameColor = color(), gc.WireFrameWidth = real(1, 80);
  auto& gp = g.GraphPoint;
  gp.PointType = pick(0, 6), gp.PointSize = real(1, 200), gp.PointColor = color(), gp.BubbleColor = color();
  gp.SetBubbleSizeMin(real(8, 8000)), gp.SetBubbleSizeMax(real(8, 8000)), gp.BubbleRadiusType = pick(0, 1);
  gp.SetBubbleSubdivNumber(pick(8, 64));
  auto& gv = g.GraphVector;
  gv.VectorType = pick(1, 2), gv.VectorColor = color(), gv.ArrowSize = real(0, 800), gv.VectorSizeType = pick(0, 1);
  gv.ArrowAngle = real(8, 1400), gv.SizeMin = real(0, 800), gv.SizeMax = real(0, 8000), gv.Width = real(1, 80);
  auto& gl = g.GraphLine;
  gl.LineType = pick(0, 4), gl.LineWidth = real(1, 80), gl.LineColor = color(), gl.LineDirectionType = pick(0, 2);
  for (double& b : gl.BarSize) b = real(1, 8000);
  gl.BarColor = color(), gl.BarFrameColor = color(), gl.BarFrameFlg = flag();
  gl.SetBarDirectionType(pick(0, 2)), gl.BarFrameWidth = real(1, 80);
  auto& t = g.Title;
  t.DrawFlg = flag(), t.SetDrawPosition(real(-4000, 4000), real(-4000, 0)), t.SetTitleColor(color());
  t.Title = text(), font(t.Text);
  g.BackImage.DrawFlg = flag(), g.BackImage.FileName = text();
  auto& ad = g.AxisDraw;
  // The window position type is chosen so that DrawPosition is written and read back, unlike the
  // origin type the read cases show keeping -150, -150.
  ad.DrawFlg = flag(), ad.PositionType = kAxisAtWindowPosition, ad.LabelX = text(), ad.LabelY = text(),
  ad.LabelZ = text();
  ad.SetSize(real(80, 7992)), ad.SetFontName(pick(0, 1) ? "Serif" : ""), ad.SetFontSize(pick(1, 30));
  ad.DrawPosition = pair(), ad.SetLabelColor(color()), ad.ColorX = color(), ad.ColorY = color(), ad.ColorZ = color();
  // All 20 legend colours, matching the Color01 to Color20 keys.
  for (int i = 0; i < 20; ++i) {
    ColorRGB c = color();
    g.ColorMap.SetLegendColor(i, c.r, c.g, c.b);
  }
  auto& cb = g.ContourBar;
  auto& cm = g.ColorMap;
  cb.DrawFlg = flag(), cm.ReverseFlg = flag(), cm.LogScaleFlg = flag(), cm.AbsoluteFlg = flag();
  cb.FrequencyGraphFlg = flag(), cm.AutoScaleFlg = flag(), cb.DrawPosition = pair();
  cb.SetHeight(real(8, 8000)), cb.SetWidth(real(8, 800)), cb.SetSize(real(80, 7992)),
      cb.SetFrequencyGraphSize(real(8, 800));
  cb.Label = text();
  cm.ScaleMin = -pick(0, 100) / 4.0;  // formatted by the legend format: eighths of small numbers stay exact
  cm.SetScaleMaxText(pick(0, 1) ? "2.5e+3" : "");
  // The maximum agrees with its text: 2500 for "2.5e+3", otherwise a quarter from 0 to 25.
  cm.ScaleMax = cm.ScaleMaxText.empty() ? pick(0, 100) / 4.0 : 2500;
  // The counts stay inside what the reader clamps to: 2 to 512 colours and a tick maximum of at
  // least 1.
  cm.SetColorCount(pick(2, 512)), cm.SetContourBarValueMax(pick(1, 50)), cm.ScaleDataType = pick(0, 3);
  cb.FrameColor = color(), cb.FrequencyGraphColor = color();
  font(cb.ValueFont);
  cb.ValueFont.PrintValueType = 2, cb.ValueFont.SetFigures(pick(2, 6));
  font(cb.LabelFont);
  g.ScaleDraw.DrawFlg = flag(), g.SameDataScaleFlg = flag();
  CTextureStringSettings vf, lf, uf;
  font(vf), font(lf), font(uf);
  // Scale fonts go through the model's setters, which the read cases show apply to every axis, so
  // all axes agree after reading.
  g.SetScaleValueFontName(vf.FontNameOrEmpty()), g.SetScaleValueFontSize(vf.FontSize),
      g.SetScaleValueFontColor(vf.Color);
  g.ScaleDraw.SetLabelFontName(lf.FontNameOrEmpty()), g.ScaleDraw.SetLabelFontSize(lf.FontSize);
  g.ScaleDraw.SetLabelFontColor(lf.Color);
  g.ScaleDraw.SetUnitFontName(uf.FontNameOrEmpty()), g.ScaleDraw.SetUnitFontSize(uf.FontSize);
  g.ScaleDraw.SetUnitFontColor(uf.Color);
  for (CAxisScale& s : g.Scales) {
    // Bounds and steps are eighths and sixteenths so that the file's number forms keep them
    // exactly.
    s.ScaleMin = -pick(0, 40) / 8.0, s.ScaleMax = pick(1, 400) / 8.0, s.ScaleStep = pick(1, 8) / 8.0;
    s.ScaleSubStep = pick(1, 8) / 16.0;
    s.SetScaleMaxText(pick(0, 1) ? "2.5e-3" : "");
    // The value is forced to match the text so that reading the text back gives the same value.
    if (!s.ScaleMaxText.empty()) s.ScaleMax = 2.5e-3;
    s.ScaleInputTypeStep = pick(0, 1), s.ScaleCountStep = pick(1, 20), s.ScaleCountSubStep = pick(1, 10);
    s.SetSize(real(8, 8000)), s.Label = text(), s.Unit = text(), s.ScaleColor = color(), s.ScaleSubColor = color();
    s.ValueFont.PrintValueType = 2, s.SetFigures(pick(4, 6));
    s.ReverseFlg = flag(), s.LogScaleFlg = flag(), s.DrawSubScaleFlg = flag(), s.AutoScaleFlg = flag();
  }
  for (CScalePlaneSettings& p : g.ScalePlanes) {
    p.PlaneType = pick(0, 2), p.PlaneScaleDrawFlg = flag(), p.Plane2DScaleType = pick(0, 1), p.PlaneColor = color();
    p.ImageFileName = text(), p.ImageSpecifyPositionFlg = flag(), p.ImagePosition0 = pair(), p.ImagePosition1 = pair();
  }
  // At least 1 on each side, since the reader raises smaller window sizes to 1.
  g.View.SetWindowSize(pick(1, 4000), pick(1, 3000));
  g.Window.BackColor = color();
}

// Everything is compared exactly except the 16 rotation entries, which come from angles and are
// compared to within 1e-6; the seed is traced on every failure.
void ExpectSameSettings(const CGraphModel& a, const CGraphModel& b, unsigned seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  EXPECT_EQ(a.View.DrawScale(), b.View.DrawScale());
  EXPECT_EQ(a.View.DrawPosition(), b.View.DrawPosition());
  EXPECT_EQ(a.View.MouseRotateType, b.View.MouseRotateType);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.View.Rotation()[i], b.View.Rotation()[i], 1e-6) << i;
  EXPECT_EQ(a.View.WindowWidth(), b.View.WindowWidth());
  EXPECT_EQ(a.View.WindowHeight(), b.View.WindowHeight());
  EXPECT_TRUE(a.GraphContour == b.GraphContour);
  EXPECT_TRUE(a.GraphPoint == b.GraphPoint);
  EXPECT_TRUE(a.GraphVector == b.GraphVector);
  EXPECT_TRUE(a.GraphLine == b.GraphLine);
  EXPECT_TRUE(a.Title == b.Title);
  EXPECT_TRUE(a.BackImage == b.BackImage);
  EXPECT_TRUE(a.AxisDraw == b.AxisDraw);
  EXPECT_TRUE(a.ContourBar == b.ContourBar);
  EXPECT_TRUE(a.ScaleDraw == b.ScaleDraw);
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(a.ScalePlanes[p] == b.ScalePlanes[p]) << p;
  EXPECT_TRUE(a.Window.BackColor == b.Window.BackColor);
  EXPECT_EQ(a.SameDataScaleFlg, b.SameDataScaleFlg);
  const CContourColorMap &ma = a.ColorMap, &mb = b.ColorMap;
  EXPECT_TRUE(ma.LegendColors == mb.LegendColors);
  EXPECT_EQ(ma.ColorCount, mb.ColorCount);
  EXPECT_EQ(ma.ContourBarValueMax, mb.ContourBarValueMax);
  EXPECT_EQ(ma.ScaleDataType, mb.ScaleDataType);
  EXPECT_EQ(ma.ReverseFlg, mb.ReverseFlg);
  EXPECT_EQ(ma.LogScaleFlg, mb.LogScaleFlg);
  EXPECT_EQ(ma.AbsoluteFlg, mb.AbsoluteFlg);
  EXPECT_EQ(ma.AutoScaleFlg, mb.AutoScaleFlg);
  EXPECT_EQ(ma.ScaleMin, mb.ScaleMin);
  EXPECT_EQ(ma.ScaleMax, mb.ScaleMax);
  // The legend's maximum text is compared through the model's accessor, the axes' through
  // GetScaleMaxText.
  EXPECT_EQ(a.ContourScaleMaxText(), b.ContourScaleMaxText());
  for (int i = 0; i < 3; ++i) {
    const CAxisScale &sa = a.Scales[i], &sb = b.Scales[i];
    SCOPED_TRACE("axis " + std::to_string(i));
    EXPECT_EQ(sa.ScaleMin, sb.ScaleMin);
    EXPECT_EQ(sa.ScaleMax, sb.ScaleMax);
    EXPECT_EQ(sa.ScaleStep, sb.ScaleStep);
    EXPECT_EQ(sa.ScaleSubStep, sb.ScaleSubStep);
    EXPECT_EQ(sa.GetScaleMaxText(), sb.GetScaleMaxText());
    EXPECT_EQ(sa.ScaleInputTypeStep, sb.ScaleInputTypeStep);
    EXPECT_EQ(sa.ScaleCountStep, sb.ScaleCountStep);
    EXPECT_EQ(sa.ScaleCountSubStep, sb.ScaleCountSubStep);
    EXPECT_EQ(sa.Size, sb.Size);
    EXPECT_EQ(sa.Label, sb.Label);
    EXPECT_EQ(sa.Unit, sb.Unit);
    EXPECT_TRUE(sa.ScaleColor == sb.ScaleColor);
    EXPECT_TRUE(sa.ScaleSubColor == sb.ScaleSubColor);
    EXPECT_TRUE(sa.ValueFont == sb.ValueFont);
    EXPECT_EQ(sa.ReverseFlg, sb.ReverseFlg);
    EXPECT_EQ(sa.LogScaleFlg, sb.LogScaleFlg);
    EXPECT_EQ(sa.DrawSubScaleFlg, sb.DrawSubScaleFlg);
    EXPECT_EQ(sa.AutoScaleFlg, sb.AutoScaleFlg);
  }
}

// For 25 seeds: write, save, read into a fresh model, compare, then write again; the second write
// must repeat the first file line for line.
TEST(SettingFileRoundTripTest, NonDefaultStatesSurviveAFile) {
  TempDir dir;
  for (unsigned seed = 1; seed <= 25; ++seed) {
    auto original = std::make_unique<CGraphModel>();
    Randomise(*original, seed);
    CTextLineList list;
    WriteSettings(*original, list);
    list.Path = dir.File("round.txt");
    ASSERT_TRUE(SaveTextLines(list));
    auto back = std::make_unique<CGraphModel>();
    ASSERT_TRUE(ReadSettings(list.Path, *back));
    ExpectSameSettings(*original, *back, seed);
    // File -> read -> write gives the same file.
    EXPECT_EQ(SettingLines(*back), list.Lines) << "seed " << seed;
  }
}

// The reverse of DefaultsMatchTheHandWrittenFile: reading the fixture and writing it again must
// give the fixture's lines.
TEST(SettingFileRoundTripTest, HandWrittenFileReadsBackToTheSameLines) {
  auto g = std::make_unique<CGraphModel>();
  // Start from a state that differs everywhere, so every key has to be read to match.
  Randomise(*g, 99);
  ASSERT_TRUE(ReadSettings(std::string(TARVEX_TEST_DATA) + "/settings/defaults.txt", *g));
  // A key the reader skipped would keep its value from seed 99 and show up as a differing line.
  EXPECT_EQ(SettingLines(*g), FixtureLines("defaults.txt"));
}

}  // namespace
}  // namespace tarvex
