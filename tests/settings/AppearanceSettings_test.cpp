// Defaults of a freshly made graph model, key by key, and the range rules of the settings'
// setters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/GraphModel.h"
#include "platform/NumberText.h"

namespace tarvex {
namespace {

// Values in the form the settings tables write them: numbers with %g, parts joined by spaces.
std::string Num(double v) { return FormatC("%g", v); }
std::string Col(const ColorRGB& c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b); }
std::string Two(const Pair2& p) { return Num(p.x) + " " + Num(p.y); }
std::string Flag(bool b) { return b ? "1" : "0"; }

const char* const kFont = "ＭＳ Ｐゴシック";

struct DefaultRow {
  std::string section, key;
  std::function<std::string(const CGraphModel&)> get;
  std::string expected;
};

std::vector<DefaultRow> DefaultRows() {
  using G = const CGraphModel&;
  std::vector<DefaultRow> rows = {
      {"[GraphData]", "DrawPosition", [](G g) { auto p = g.View.DrawPosition(); return Num(p[0]) + " " + Num(p[1]); }, "0 0"},
      {"[GraphData]", "DrawScale", [](G g) { return Num(g.View.DrawScale()); }, "100"},
      {"[GraphData]", "DrawRotate", [](G g) { auto r = g.View.GetZAxisRotate(); return Num(r.vx) + " " + Num(r.vy) + " " + Num(r.vz) + " " + Num(r.angle); }, "0 0 1 0"},
      {"[GraphData]", "DrawAxisRotate", [](G g) { return g.View.DrawAxisRotateText(); }, "0,0,0"},

      {"[GraphContour]", "SurfaceType", [](G g) { return Num(g.GraphContour.SurfaceType); }, "2"},
      {"[GraphContour]", "SurfaceColor", [](G g) { return Col(g.GraphContour.SurfaceColor); }, "1 0 0"},
      {"[GraphContour]", "SurfaceShadeFlg", [](G g) { return Flag(g.GraphContour.SurfaceShadeFlg); }, "0"},
      {"[GraphContour]", "ContourLineType", [](G g) { return Num(g.GraphContour.ContourLineType); }, "0"},
      {"[GraphContour]", "ContourLineColor", [](G g) { return Col(g.GraphContour.ContourLineColor); }, "0 0 0"},
      {"[GraphContour]", "ContourLineWidth", [](G g) { return Num(g.GraphContour.ContourLineWidth); }, "1"},
      {"[GraphContour]", "WireFrameType", [](G g) { return Num(g.GraphContour.WireFrameType); }, "0"},
      {"[GraphContour]", "WireFrameColor", [](G g) { return Col(g.GraphContour.WireFrameColor); }, "0 0 0"},
      {"[GraphContour]", "WireFrameWidth", [](G g) { return Num(g.GraphContour.WireFrameWidth); }, "1"},

      {"[GraphPoint]", "PointType", [](G g) { return Num(g.GraphPoint.PointType); }, "0"},
      {"[GraphPoint]", "PointSize", [](G g) { return Num(g.GraphPoint.PointSize); }, "5"},
      {"[GraphPoint]", "PointColor", [](G g) { return Col(g.GraphPoint.PointColor); }, "0 0 0"},
      {"[GraphPoint]", "BubbleColor", [](G g) { return Col(g.GraphPoint.BubbleColor); }, "1 0 0"},
      {"[GraphPoint]", "BubbleSizeMin", [](G g) { return Num(g.GraphPoint.BubbleSizeMin); }, "100"},
      {"[GraphPoint]", "BubbleSizeMax", [](G g) { return Num(g.GraphPoint.BubbleSizeMax); }, "300"},
      {"[GraphPoint]", "BubbleRadiusType", [](G g) { return Num(g.GraphPoint.BubbleRadiusType); }, "0"},
      {"[GraphPoint]", "BubbleSubdivNumber", [](G g) { return Num(g.GraphPoint.BubbleSubdivNumber); }, "12"},

      {"[GraphVector]", "VectorType", [](G g) { return Num(g.GraphVector.VectorType); }, "2"},
      {"[GraphVector]", "VectorColor", [](G g) { return Col(g.GraphVector.VectorColor); }, "0 0 0"},
      {"[GraphVector]", "ArrowSize", [](G g) { return Num(g.GraphVector.ArrowSize); }, "25"},
      {"[GraphVector]", "VectorSizeType", [](G g) { return Num(g.GraphVector.VectorSizeType); }, "1"},
      {"[GraphVector]", "ArrowAngle", [](G g) { return Num(g.GraphVector.ArrowAngle); }, "60"},
      {"[GraphVector]", "SizeMin", [](G g) { return Num(g.GraphVector.SizeMin); }, "50"},
      {"[GraphVector]", "SizeMax", [](G g) { return Num(g.GraphVector.SizeMax); }, "100"},
      {"[GraphVector]", "Width", [](G g) { return Num(g.GraphVector.Width); }, "2"},

      {"[GraphLine]", "LineType", [](G g) { return Num(g.GraphLine.LineType); }, "0"},
      {"[GraphLine]", "LineWidth", [](G g) { return Num(g.GraphLine.LineWidth); }, "2"},
      {"[GraphLine]", "LineColor", [](G g) { return Col(g.GraphLine.LineColor); }, "0 0 0"},
      {"[GraphLine]", "LineDirectionType", [](G g) { return Num(g.GraphLine.LineDirectionType); }, "2"},
      {"[GraphLine]", "BarSize", [](G g) { auto& b = g.GraphLine.BarSize; return Num(b[0]) + " " + Num(b[1]) + " " + Num(b[2]); }, "1 1 1"},
      {"[GraphLine]", "BarColor", [](G g) { return Col(g.GraphLine.BarColor); }, "1 0 1"},
      {"[GraphLine]", "BarFrameColor", [](G g) { return Col(g.GraphLine.BarFrameColor); }, "0 0 0"},
      {"[GraphLine]", "BarFrameFlg", [](G g) { return Flag(g.GraphLine.BarFrameFlg); }, "1"},
      {"[GraphLine]", "BarDirectionType", [](G g) { return Num(g.GraphLine.BarDirectionType); }, "2"},
      {"[GraphLine]", "BarFrameWidth", [](G g) { return Num(g.GraphLine.BarFrameWidth); }, "1"},

      {"[TitleDraw]", "DrawFlg", [](G g) { return Flag(g.Title.DrawFlg); }, "1"},
      {"[TitleDraw]", "DrawPosition", [](G g) { return Two(g.Title.DrawPosition); }, "-50 -100"},
      {"[TitleDraw]", "TitleColor", [](G g) { return Col(g.Title.TitleColor()); }, "0 0 0"},
      {"[TitleDraw]", "Title", [](G g) { return g.Title.Title; }, ""},
      {"[TitleDraw]", "FontName", [](G g) { return g.Title.Text.FontNameOrEmpty(); }, kFont},
      {"[TitleDraw]", "FontSize", [](G g) { return Num(g.Title.Text.FontSize); }, "12"},

      {"[BackImageDraw]", "DrawFlg", [](G g) { return Flag(g.BackImage.DrawFlg); }, "1"},
      {"[BackImageDraw]", "FileName", [](G g) { return g.BackImage.FileName; }, ""},

      {"[AxisDraw]", "DrawFlg", [](G g) { return Flag(g.AxisDraw.DrawFlg); }, "1"},
      {"[AxisDraw]", "PositionType", [](G g) { return Num(g.AxisDraw.PositionType); }, "0"},
      {"[AxisDraw]", "LabelX", [](G g) { return g.AxisDraw.LabelX; }, "X"},
      {"[AxisDraw]", "LabelY", [](G g) { return g.AxisDraw.LabelY; }, "Y"},
      {"[AxisDraw]", "LabelZ", [](G g) { return g.AxisDraw.LabelZ; }, "Z"},
      {"[AxisDraw]", "Size", [](G g) { return Num(g.AxisDraw.Size); }, "100"},
      {"[AxisDraw]", "FontName", [](G g) { return g.AxisDraw.FontNameOrEmpty(); }, kFont},
      {"[AxisDraw]", "FontSize", [](G g) { return Num(g.AxisDraw.FontSize()); }, "12"},
      {"[AxisDraw]", "DrawPosition", [](G g) { return Two(g.AxisDraw.DrawPosition); }, "-150 -150"},
      {"[AxisDraw]", "LabelColor", [](G g) { return Col(g.AxisDraw.LabelColor()); }, "0 0 0"},
      {"[AxisDraw]", "ColorX", [](G g) { return Col(g.AxisDraw.ColorX); }, "1 0 0"},
      {"[AxisDraw]", "ColorY", [](G g) { return Col(g.AxisDraw.ColorY); }, "0 1 0"},
      {"[AxisDraw]", "ColorZ", [](G g) { return Col(g.AxisDraw.ColorZ); }, "0 0 1"},

      {"[ContourDraw]", "DrawFlg", [](G g) { return Flag(g.ContourBar.DrawFlg); }, "1"},
      {"[ContourDraw]", "ReverseFlg", [](G g) { return Flag(g.ColorMap.ReverseFlg); }, "0"},
      {"[ContourDraw]", "LogScaleFlg", [](G g) { return Flag(g.ColorMap.LogScaleFlg); }, "0"},
      {"[ContourDraw]", "AbsoluteFlg", [](G g) { return Flag(g.ColorMap.AbsoluteFlg); }, "0"},
      {"[ContourDraw]", "FrequencyGraphFlg", [](G g) { return Flag(g.ContourBar.FrequencyGraphFlg); }, "0"},
      {"[ContourDraw]", "AutoScaleFlg", [](G g) { return Flag(g.ColorMap.AutoScaleFlg); }, "0"},
      {"[ContourDraw]", "DrawPosition", [](G g) { return Two(g.ContourBar.DrawPosition); }, "200 0"},
      {"[ContourDraw]", "Height", [](G g) { return Num(g.ContourBar.Height); }, "350"},
      {"[ContourDraw]", "Width", [](G g) { return Num(g.ContourBar.Width); }, "20"},
      {"[ContourDraw]", "Size", [](G g) { return Num(g.ContourBar.Size); }, "100"},
      {"[ContourDraw]", "FrequencyGraphSize", [](G g) { return Num(g.ContourBar.FrequencyGraphSize); }, "30"},
      {"[ContourDraw]", "Label", [](G g) { return g.ContourBar.Label; }, ""},
      {"[ContourDraw]", "ScaleMin", [](G g) { return g.ContourScaleMinText(); }, "0.000"},
      {"[ContourDraw]", "ScaleMax", [](G g) { return g.ContourScaleMaxText(); }, "0.000"},
      {"[ContourDraw]", "ColorCount", [](G g) { return Num(g.ColorMap.ColorCount); }, "20"},
      {"[ContourDraw]", "ContourBarValueMax", [](G g) { return Num(g.ColorMap.ContourBarValueMax); }, "20"},
      {"[ContourDraw]", "ScaleDataType", [](G g) { return Num(g.ColorMap.ScaleDataType); }, "3"},
      {"[ContourDraw]", "FrameColor", [](G g) { return Col(g.ContourBar.FrameColor); }, "0 0 0"},
      {"[ContourDraw]", "FrequencyGraphColor", [](G g) { return Col(g.ContourBar.FrequencyGraphColor); }, "0.5 0.5 0.5"},
      {"[ContourDraw]", "ValueFontName", [](G g) { return g.ContourBar.ValueFont.FontNameOrEmpty(); }, kFont},
      {"[ContourDraw]", "ValueFontSize", [](G g) { return Num(g.ContourBar.ValueFont.FontSize); }, "12"},
      {"[ContourDraw]", "ValueFontPrintValueFiguret", [](G g) { return Num(g.ContourBar.ValueFont.PrintValueFigures); }, "3"},
      {"[ContourDraw]", "ValueFontPrintValueType", [](G g) { return Num(g.ContourBar.ValueFont.PrintValueType); }, "0"},
      {"[ContourDraw]", "ValueFontColor", [](G g) { return Col(g.ContourBar.ValueFont.Color); }, "0 0 0"},
      {"[ContourDraw]", "LabelFontName", [](G g) { return g.ContourBar.LabelFont.FontNameOrEmpty(); }, kFont},
      {"[ContourDraw]", "LabelFontSize", [](G g) { return Num(g.ContourBar.LabelFont.FontSize); }, "12"},
      {"[ContourDraw]", "LabelFontColor", [](G g) { return Col(g.ContourBar.LabelFont.Color); }, "0 0 0"},

      {"[ScaleDraw]", "DrawFlg", [](G g) { return Flag(g.ScaleDraw.DrawFlg); }, "1"},
      {"[ScaleDraw]", "SameDataScaleFlg", [](G g) { return Flag(g.SameDataScaleFlg); }, "0"},
      {"[ScaleDraw]", "ValueFontName", [](G g) { return g.ScaleValueFont().FontNameOrEmpty(); }, kFont},
      {"[ScaleDraw]", "ValueFontSize", [](G g) { return Num(g.ScaleValueFont().FontSize); }, "12"},
      {"[ScaleDraw]", "ValueFontColor", [](G g) { return Col(g.ScaleValueFont().Color); }, "0 0 0"},
      {"[ScaleDraw]", "LabelFontName", [](G g) { return g.ScaleDraw.LabelText[0].FontNameOrEmpty(); }, kFont},
      {"[ScaleDraw]", "LabelFontSize", [](G g) { return Num(g.ScaleDraw.LabelText[0].FontSize); }, "12"},
      {"[ScaleDraw]", "LabelFontColor", [](G g) { return Col(g.ScaleDraw.LabelText[0].Color); }, "0 0 0"},
      {"[ScaleDraw]", "UnitFontName", [](G g) { return g.ScaleDraw.UnitText[0].FontNameOrEmpty(); }, kFont},
      {"[ScaleDraw]", "UnitFontSize", [](G g) { return Num(g.ScaleDraw.UnitText[0].FontSize); }, "12"},
      {"[ScaleDraw]", "UnitFontColor", [](G g) { return Col(g.ScaleDraw.UnitText[0].Color); }, "0 0 0"},

      {"[Window]", "WindowSize", [](G g) { return Num(g.View.WindowWidth()) + " " + Num(g.View.WindowHeight()); }, "775 560"},
      {"[Window]", "BackColor", [](G g) { return Col(g.Window.BackColor); }, "1 1 1"},
  };

  const char* const axes[3] = {"[ScaleX]", "[ScaleY]", "[ScaleZ]"};
  for (int a = 0; a < 3; ++a) {
    auto axis = [a](auto f) { return [a, f](G g) { return f(g.Scales[a]); }; };
    std::vector<DefaultRow> scale = {
        {axes[a], "ScaleMin", axis([](const CAxisScale& s) { return Num(s.ScaleMin); }), "0"},
        {axes[a], "ScaleMax", axis([](const CAxisScale& s) { return Num(s.ScaleMax); }), "0"},
        {axes[a], "ScaleStep", axis([](const CAxisScale& s) { return Num(s.ScaleStep); }), "0"},
        {axes[a], "ScaleSubStep", axis([](const CAxisScale& s) { return Num(s.ScaleSubStep); }), "0"},
        {axes[a], "ScaleInputTypeStep", axis([](const CAxisScale& s) { return Num(s.ScaleInputTypeStep); }), "1"},
        {axes[a], "ScaleCountStep", axis([](const CAxisScale& s) { return Num(s.ScaleCountStep); }), "5"},
        {axes[a], "ScaleCountSubStep", axis([](const CAxisScale& s) { return Num(s.ScaleCountSubStep); }), "2"},
        {axes[a], "Size", axis([](const CAxisScale& s) { return Num(s.Size); }), "100"},
        {axes[a], "Label", axis([](const CAxisScale& s) { return s.Label; }), ""},
        {axes[a], "Unit", axis([](const CAxisScale& s) { return s.Unit; }), ""},
        {axes[a], "ScaleColor", axis([](const CAxisScale& s) { return Col(s.ScaleColor); }), "0.5 0.5 0.5"},
        {axes[a], "ScaleSubColor", axis([](const CAxisScale& s) { return Col(s.ScaleSubColor); }), "0.7 0.7 0.7"},
        {axes[a], "ValueFontPrintValueFiguret", axis([](const CAxisScale& s) { return Num(s.ValueFont.PrintValueFigures); }), "3"},
        {axes[a], "ValueFontPrintValueType", axis([](const CAxisScale& s) { return Num(s.ValueFont.PrintValueType); }), "0"},
        {axes[a], "ReverseFlg", axis([](const CAxisScale& s) { return Flag(s.ReverseFlg); }), "0"},
        {axes[a], "LogScaleFlg", axis([](const CAxisScale& s) { return Flag(s.LogScaleFlg); }), "0"},
        {axes[a], "DrawSubScaleFlg", axis([](const CAxisScale& s) { return Flag(s.DrawSubScaleFlg); }), "0"},
        {axes[a], "AutoScaleFlg", axis([](const CAxisScale& s) { return Flag(s.AutoScaleFlg); }), "1"},
    };
    rows.insert(rows.end(), scale.begin(), scale.end());
  }

  const char* const planes[3] = {"[ScalePlaneDrawXY]", "[ScalePlaneDrawXZ]", "[ScalePlaneDrawYZ]"};
  for (int p = 0; p < 3; ++p) {
    auto plane = [p](auto f) { return [p, f](G g) { return f(g.ScalePlanes[p]); }; };
    using P = const CScalePlaneSettings&;
    std::vector<DefaultRow> rowsOfPlane = {
        {planes[p], "PlaneType", plane([](P s) { return Num(s.PlaneType); }), "0"},
        {planes[p], "PlaneScaleDrawFlg", plane([](P s) { return Flag(s.PlaneScaleDrawFlg); }), "1"},
        {planes[p], "Plane2DScaleType", plane([](P s) { return Num(s.Plane2DScaleType); }), "0"},
        {planes[p], "PlaneColor", plane([](P s) { return Col(s.PlaneColor); }), "0.85 0.85 0.85"},
        {planes[p], "ImageFileName", plane([](P s) { return s.ImageFileName; }), ""},
        {planes[p], "ImageSpecifyPositionFlg", plane([](P s) { return Flag(s.ImageSpecifyPositionFlg); }), "0"},
        {planes[p], "ImagePosition0", plane([](P s) { return Two(s.ImagePosition0); }), "0 0"},
        {planes[p], "ImagePosition1", plane([](P s) { return Two(s.ImagePosition1); }), "0 0"},
    };
    rows.insert(rows.end(), rowsOfPlane.begin(), rowsOfPlane.end());
  }

  // Table C1: the default legend colours.
  const char* const legend[20] = {"0 0 0.82",  "0 0.143 1", "0 0.286 1",  "0 0.429 1", "0 0.572 1",
                                  "0 0.715 1", "0 0.858 1", "0 0.98 0.98", "0 0.98 0.65", "0 1 0",
                                  "0.5 1 0",   "0.75 1 0",  "0.98 0.98 0", "1 0.858 0", "1 0.715 0",
                                  "1 0.572 0", "1 0.429 0", "1 0.286 0",  "1 0.143 0", "0.92 0 0"};
  for (int i = 0; i < 20; ++i)
    rows.push_back({"[ContourColor]", FormatC("Color%02d", i + 1),
                    [i](G g) { return Col(g.ColorMap.LegendColors[i]); }, legend[i]});
  return rows;
}

TEST(AppearanceDefaults, EveryKeyHoldsItsDefault) {
  const auto model = std::make_unique<CGraphModel>();
  for (const DefaultRow& row : DefaultRows())
    EXPECT_EQ(row.get(*model), row.expected) << row.section << " " << row.key;
}

TEST(AppearanceDefaults, SharedFontsAndSystemValuesStartAlike) {
  const auto g = std::make_unique<CGraphModel>();
  // Records written through one key must start equal, or a save would lose the others' values.
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(g->AxisDraw.LabelText[i], g->AxisDraw.LabelText[0]);
    EXPECT_EQ(g->ScaleDraw.LabelText[i], g->ScaleDraw.LabelText[0]);
    EXPECT_EQ(g->ScaleDraw.UnitText[i], g->ScaleDraw.UnitText[0]);
    EXPECT_EQ(g->Scales[i].ValueFont, g->Scales[0].ValueFont);
  }
  EXPECT_EQ(g->SimpleDraw.NumberOfPointLimit, 5000000);
  EXPECT_EQ(g->SimpleDraw.PointSize, 5.0);
  EXPECT_EQ(g->SimpleDraw.PointColor, (ColorRGB{1, 0, 0}));
  EXPECT_TRUE(g->ReadAfterScaleResetFlg);
  EXPECT_TRUE(g->ReadCsvSettingDataFlg);
  EXPECT_FALSE(g->ClipboardDataFlg);
  EXPECT_EQ(g->Window.ProjectionWidth, 10);
  EXPECT_EQ(g->Window.ProjectionHeight, 10);
}

TEST(ColorBytes, EveryByteSurvivesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ColorByte(ColorFraction(b)), b) << b;
  // The defaults of the tables land on the bytes a colour picker shows.
  EXPECT_EQ(ColorByte(0.5), 127);
  EXPECT_EQ(ColorByte(0.85), 216);
  EXPECT_EQ(ColorByte(1.0), 255);
}

// ---- setters -----------------------------------------------------------------------------------

struct SetterRow {
  const char* name;
  std::function<void(CGraphModel&)> set;
  std::function<std::string(const CGraphModel&)> get;
  std::string expected;
};

const double kNaN = std::nan("");

// Every record a font key reaches, as one text: all must agree.
std::string AllAxisLabelSizes(const CGraphModel& g) {
  return Num(g.AxisDraw.LabelText[0].FontSize) + " " + Num(g.AxisDraw.LabelText[1].FontSize) + " " +
         Num(g.AxisDraw.LabelText[2].FontSize);
}

std::vector<SetterRow> SetterRows() {
  using M = CGraphModel&;
  using G = const CGraphModel&;
  return {
      {"ColorCount 1", [](M g) { g.ColorMap.SetColorCount(1); }, [](G g) { return Num(g.ColorMap.ColorCount); }, "2"},
      {"ColorCount 600", [](M g) { g.ColorMap.SetColorCount(600); }, [](G g) { return Num(g.ColorMap.ColorCount); }, "512"},
      {"ContourBarValueMax 0", [](M g) { g.ColorMap.SetContourBarValueMax(0); }, [](G g) { return Num(g.ColorMap.ContourBarValueMax); }, "1"},
      {"ContourBarValueMax 51", [](M g) { g.ColorMap.SetContourBarValueMax(51); }, [](G g) { return Num(g.ColorMap.ContourBarValueMax); }, "50"},

      {"title font size 0", [](M g) { g.Title.Text.SetFontSize(0); }, [](G g) { return Num(g.Title.Text.FontSize); }, "12"},
      {"legend value font size -5", [](M g) { g.ContourBar.ValueFont.SetFontSize(-5); }, [](G g) { return Num(g.ContourBar.ValueFont.FontSize); }, "12"},
      {"legend figures -1", [](M g) { g.ContourBar.ValueFont.SetFigures(-1); }, [](G g) { return Num(g.ContourBar.ValueFont.PrintValueFigures); }, "0"},
      {"legend figures 7", [](M g) { g.ContourBar.ValueFont.SetFigures(7); }, [](G g) { return Num(g.ContourBar.ValueFont.PrintValueFigures); }, "7"},
      {"empty font name is absent", [](M g) { g.Title.Text.SetFontName(""); }, [](G g) { return g.Title.Text.FontName ? "present" : "absent"; }, "absent"},

      {"axis label font size reaches X, Y, Z", [](M g) { g.AxisDraw.SetFontSize(20); }, AllAxisLabelSizes, "20 20 20"},
      {"axis label font size -5", [](M g) { g.AxisDraw.SetFontSize(20); g.AxisDraw.SetFontSize(-5); }, AllAxisLabelSizes, "12 12 12"},
      {"axis label colour reaches Z", [](M g) { g.AxisDraw.SetLabelColor({0, 0, 1}); }, [](G g) { return Col(g.AxisDraw.LabelText[2].Color); }, "0 0 1"},
      {"axis label font name reaches Y", [](M g) { g.AxisDraw.SetFontName("Serif"); }, [](G g) { return g.AxisDraw.LabelText[1].FontNameOrEmpty(); }, "Serif"},
      {"scale label font size reaches Z", [](M g) { g.ScaleDraw.SetLabelFontSize(9); }, [](G g) { return Num(g.ScaleDraw.LabelText[2].FontSize); }, "9"},
      {"scale unit font size 0", [](M g) { g.ScaleDraw.SetUnitFontSize(9); g.ScaleDraw.SetUnitFontSize(0); }, [](G g) { return Num(g.ScaleDraw.UnitText[1].FontSize); }, "12"},
      {"scale unit colour reaches Y", [](M g) { g.ScaleDraw.SetUnitFontColor({1, 0, 0}); }, [](G g) { return Col(g.ScaleDraw.UnitText[1].Color); }, "1 0 0"},
      {"scale value font reaches axis Z", [](M g) { g.SetScaleValueFontSize(14); g.SetScaleValueFontName("Mono"); }, [](G g) { return Num(g.Scales[2].ValueFont.FontSize) + " " + g.Scales[2].ValueFont.FontNameOrEmpty(); }, "14 Mono"},
      {"scale value font size -5", [](M g) { g.SetScaleValueFontSize(-5); }, [](G g) { return Num(g.Scales[1].ValueFont.FontSize); }, "12"},

      {"title vertical 10", [](M g) { g.Title.SetDrawPosition(30, 10); }, [](G g) { return Two(g.Title.DrawPosition); }, "30 -100"},
      {"title vertical -10", [](M g) { g.Title.SetDrawPosition(30, -10); }, [](G g) { return Two(g.Title.DrawPosition); }, "30 -10"},
      {"title vertical 0", [](M g) { g.Title.SetDrawPosition(0, 0); }, [](G g) { return Two(g.Title.DrawPosition); }, "0 0"},
      {"title vertical NaN", [](M g) { g.Title.SetDrawPosition(0, kNaN); }, [](G g) { return Two(g.Title.DrawPosition); }, "0 -100"},

      {"bubble min 0.5", [](M g) { g.GraphPoint.SetBubbleSizeMin(0.5); }, [](G g) { return Num(g.GraphPoint.BubbleSizeMin); }, "1"},
      {"bubble max -3", [](M g) { g.GraphPoint.SetBubbleSizeMax(-3); }, [](G g) { return Num(g.GraphPoint.BubbleSizeMax); }, "1"},
      {"bubble max 1", [](M g) { g.GraphPoint.SetBubbleSizeMax(1); }, [](G g) { return Num(g.GraphPoint.BubbleSizeMax); }, "1"},
      {"bubble min NaN", [](M g) { g.GraphPoint.SetBubbleSizeMin(kNaN); }, [](G g) { return Num(g.GraphPoint.BubbleSizeMin); }, "1"},
      {"bubble subdivisions 7", [](M g) { g.GraphPoint.SetBubbleSubdivNumber(7); }, [](G g) { return Num(g.GraphPoint.BubbleSubdivNumber); }, "8"},
      {"bubble subdivisions 8", [](M g) { g.GraphPoint.SetBubbleSubdivNumber(8); }, [](G g) { return Num(g.GraphPoint.BubbleSubdivNumber); }, "8"},

      {"bar direction 3", [](M g) { g.GraphLine.SetBarDirectionType(3); }, [](G g) { return Num(g.GraphLine.BarDirectionType); }, "2"},
      {"bar direction -1", [](M g) { g.GraphLine.SetBarDirectionType(-1); }, [](G g) { return Num(g.GraphLine.BarDirectionType); }, "2"},
      {"bar direction 0", [](M g) { g.GraphLine.SetBarDirectionType(0); }, [](G g) { return Num(g.GraphLine.BarDirectionType); }, "0"},

      {"axis size 9.5", [](M g) { g.AxisDraw.SetSize(9.5); }, [](G g) { return Num(g.AxisDraw.Size); }, "10"},
      {"axis size 1000", [](M g) { g.AxisDraw.SetSize(1000); }, [](G g) { return Num(g.AxisDraw.Size); }, "999"},
      {"axis size 999", [](M g) { g.AxisDraw.SetSize(999); }, [](G g) { return Num(g.AxisDraw.Size); }, "999"},
      {"legend size 5", [](M g) { g.ContourBar.SetSize(5); }, [](G g) { return Num(g.ContourBar.Size); }, "10"},
      {"legend size NaN", [](M g) { g.ContourBar.SetSize(kNaN); }, [](G g) { return Num(g.ContourBar.Size); }, "10"},
      {"legend height 0", [](M g) { g.ContourBar.SetHeight(0); }, [](G g) { return Num(g.ContourBar.Height); }, "1"},
      {"legend width 0.2", [](M g) { g.ContourBar.SetWidth(0.2); }, [](G g) { return Num(g.ContourBar.Width); }, "1"},
      {"legend width 40", [](M g) { g.ContourBar.SetWidth(40); }, [](G g) { return Num(g.ContourBar.Width); }, "40"},
      {"frequency graph size -1", [](M g) { g.ContourBar.SetFrequencyGraphSize(-1); }, [](G g) { return Num(g.ContourBar.FrequencyGraphSize); }, "1"},
  };
}

TEST(AppearanceSetters, EnforceTheirRanges) {
  for (const SetterRow& row : SetterRows()) {
    auto model = std::make_unique<CGraphModel>();
    row.set(*model);
    EXPECT_EQ(row.get(*model), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace tarvex
