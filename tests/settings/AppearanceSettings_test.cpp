// Defaults of a freshly made graph model, key by key through the settings schema, finding
// schema rows by name, and the range rules of the settings' setters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GraphModel.h"
#include "platform/NumberText.h"
#include "schema/SettingSchema.h"

namespace tarvex {
namespace {

// Values in the form the settings tables write them: numbers with %g, parts joined by spaces.
std::string Num(double v) { return FormatC("%g", v); }
// Joins the three parts with spaces, for example {0.5, 0.85, 1} becomes "0.5 0.85 1".
std::string Col(const ColorRGB& c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b); }
std::string Two(const Pair2& p) { return Num(p.x) + " " + Num(p.y); }
// Flags come out as 1 or 0, the form the tables use.
std::string Flag(bool b) { return b ? "1" : "0"; }

// The default font name shared by every FontName key in the table below.
const char* const kFont = "ＭＳ Ｐゴシック";

// Expected defaults by section and key, in the form Shown gives them.
struct DefaultRow {
  // Section name in brackets as the file writes it, the key as the schema names it, and the
  // expected default in the form Shown builds.
  std::string section, key;
  std::string expected;
};

// Builds the whole expected table: fixed rows first, then rows generated for each axis, each plane
// and each legend colour, all appended to one vector.
std::vector<DefaultRow> DefaultRows() {
  std::vector<DefaultRow> rows = {
      {"[GraphData]", "DrawPosition", "0 0"},
      {"[GraphData]", "DrawScale", "100"},
      {"[GraphData]", "DrawRotate", "0 0 1 0"},
      {"[GraphData]", "DrawAxisRotate", "0,0,0"},

      {"[GraphContour]", "SurfaceType", "2"},
      {"[GraphContour]", "SurfaceColor", "1 0 0"},
      {"[GraphContour]", "SurfaceShadeFlg", "0"},
      {"[GraphContour]", "ContourLineType", "0"},
      {"[GraphContour]", "ContourLineColor", "0 0 0"},
      {"[GraphContour]", "ContourLineWidth", "1"},
      {"[GraphContour]", "WireFrameType", "0"},
      {"[GraphContour]", "WireFrameColor", "0 0 0"},
      {"[GraphContour]", "WireFrameWidth", "1"},

      {"[GraphPoint]", "PointType", "0"},
      {"[GraphPoint]", "PointSize", "5"},
      {"[GraphPoint]", "PointColor", "0 0 0"},
      {"[GraphPoint]", "BubbleColor", "1 0 0"},
      {"[GraphPoint]", "BubbleSizeMin", "100"},
      {"[GraphPoint]", "BubbleSizeMax", "300"},
      {"[GraphPoint]", "BubbleRadiusType", "0"},
      {"[GraphPoint]", "BubbleSubdivNumber", "12"},

      {"[GraphVector]", "VectorType", "2"},
      {"[GraphVector]", "VectorColor", "0 0 0"},
      {"[GraphVector]", "ArrowSize", "25"},
      {"[GraphVector]", "VectorSizeType", "1"},
      {"[GraphVector]", "ArrowAngle", "60"},
      {"[GraphVector]", "SizeMin", "50"},
      {"[GraphVector]", "SizeMax", "100"},
      {"[GraphVector]", "Width", "2"},

      {"[GraphLine]", "LineType", "0"},
      {"[GraphLine]", "LineWidth", "2"},
      {"[GraphLine]", "LineColor", "0 0 0"},
      {"[GraphLine]", "LineDirectionType", "2"},
      {"[GraphLine]", "BarSize", "1 1 1"},
      {"[GraphLine]", "BarColor", "1 0 1"},
      {"[GraphLine]", "BarFrameColor", "0 0 0"},
      {"[GraphLine]", "BarFrameFlg", "1"},
      {"[GraphLine]", "BarDirectionType", "2"},
      {"[GraphLine]", "BarFrameWidth", "1"},

      {"[TitleDraw]", "DrawFlg", "1"},
      {"[TitleDraw]", "DrawPosition", "-50 -100"},
      {"[TitleDraw]", "TitleColor", "0 0 0"},
      {"[TitleDraw]", "Title", ""},
      {"[TitleDraw]", "FontName", kFont},
      {"[TitleDraw]", "FontSize", "12"},

      {"[BackImageDraw]", "DrawFlg", "1"},
      {"[BackImageDraw]", "FileName", ""},

      {"[AxisDraw]", "DrawFlg", "1"},
      {"[AxisDraw]", "PositionType", "0"},
      {"[AxisDraw]", "LabelX", "X"},
      {"[AxisDraw]", "LabelY", "Y"},
      {"[AxisDraw]", "LabelZ", "Z"},
      {"[AxisDraw]", "Size", "100"},
      {"[AxisDraw]", "FontName", kFont},
      {"[AxisDraw]", "FontSize", "12"},
      {"[AxisDraw]", "DrawPosition", "-150 -150"},
      {"[AxisDraw]", "LabelColor", "0 0 0"},
      {"[AxisDraw]", "ColorX", "1 0 0"},
      {"[AxisDraw]", "ColorY", "0 1 0"},
      {"[AxisDraw]", "ColorZ", "0 0 1"},

      {"[ContourDraw]", "DrawFlg", "1"},
      {"[ContourDraw]", "ReverseFlg", "0"},
      {"[ContourDraw]", "LogScaleFlg", "0"},
      {"[ContourDraw]", "AbsoluteFlg", "0"},
      {"[ContourDraw]", "FrequencyGraphFlg", "0"},
      {"[ContourDraw]", "AutoScaleFlg", "0"},
      {"[ContourDraw]", "DrawPosition", "200 0"},
      {"[ContourDraw]", "Height", "350"},
      {"[ContourDraw]", "Width", "20"},
      {"[ContourDraw]", "Size", "100"},
      {"[ContourDraw]", "FrequencyGraphSize", "30"},
      {"[ContourDraw]", "Label", ""},
      {"[ContourDraw]", "ScaleMin", "0 0.000"},
      {"[ContourDraw]", "ScaleMax", "0 0.000"},
      {"[ContourDraw]", "ColorCount", "20"},
      {"[ContourDraw]", "ContourBarValueMax", "20"},
      {"[ContourDraw]", "ScaleDataType", "3"},
      {"[ContourDraw]", "FrameColor", "0 0 0"},
      {"[ContourDraw]", "FrequencyGraphColor", "0.5 0.5 0.5"},
      {"[ContourDraw]", "ValueFontName", kFont},
      {"[ContourDraw]", "ValueFontSize", "12"},
      {"[ContourDraw]", "ValueFontPrintValueFiguret", "3"},
      {"[ContourDraw]", "ValueFontPrintValueType", "0"},
      {"[ContourDraw]", "ValueFontColor", "0 0 0"},
      {"[ContourDraw]", "LabelFontName", kFont},
      {"[ContourDraw]", "LabelFontSize", "12"},
      {"[ContourDraw]", "LabelFontColor", "0 0 0"},

      {"[ScaleDraw]", "DrawFlg", "1"},
      {"[ScaleDraw]", "SameDataScaleFlg", "0"},
      {"[ScaleDraw]", "ValueFontName", kFont},
      {"[ScaleDraw]", "ValueFontSize", "12"},
      {"[ScaleDraw]", "ValueFontColor", "0 0 0"},
      {"[ScaleDraw]", "LabelFontName", kFont},
      {"[ScaleDraw]", "LabelFontSize", "12"},
      {"[ScaleDraw]", "LabelFontColor", "0 0 0"},
      {"[ScaleDraw]", "UnitFontName", kFont},
      {"[ScaleDraw]", "UnitFontSize", "12"},
      {"[ScaleDraw]", "UnitFontColor", "0 0 0"},

      {"[Window]", "WindowSize", "775 560"},
      {"[Window]", "BackColor", "1 1 1"},
  };

  // Each of the three axis sections gets the same 18 keys with the same defaults, which adds 54
  // rows.
  const char* const axes[3] = {"[ScaleX]", "[ScaleY]", "[ScaleZ]"};
  for (int a = 0; a < 3; ++a) {
    std::vector<DefaultRow> scale = {
        {axes[a], "ScaleMin", "0 0.000"},
        {axes[a], "ScaleMax", "0 0.000"},
        {axes[a], "ScaleStep", "0 0.000"},
        {axes[a], "ScaleSubStep", "0 0.000"},
        {axes[a], "ScaleInputTypeStep", "1"},
        {axes[a], "ScaleCountStep", "5"},
        {axes[a], "ScaleCountSubStep", "2"},
        {axes[a], "Size", "100"},
        {axes[a], "Label", ""},
        {axes[a], "Unit", ""},
        {axes[a], "ScaleColor", "0.5 0.5 0.5"},
        {axes[a], "ScaleSubColor", "0.7 0.7 0.7"},
        {axes[a], "ValueFontPrintValueFiguret", "3"},
        {axes[a], "ValueFontPrintValueType", "0"},
        {axes[a], "ReverseFlg", "0"},
        {axes[a], "LogScaleFlg", "0"},
        {axes[a], "DrawSubScaleFlg", "0"},
        {axes[a], "AutoScaleFlg", "1"},
    };
    rows.insert(rows.end(), scale.begin(), scale.end());
  }

  // In the same way each of the three planes gets eight keys, which adds 24 rows.
  const char* const planes[3] = {"[ScalePlaneDrawXY]", "[ScalePlaneDrawXZ]", "[ScalePlaneDrawYZ]"};
  for (int p = 0; p < 3; ++p) {
    std::vector<DefaultRow> rowsOfPlane = {
        {planes[p], "PlaneType", "0"},        {planes[p], "PlaneScaleDrawFlg", "1"},
        {planes[p], "Plane2DScaleType", "0"}, {planes[p], "PlaneColor", "0.85 0.85 0.85"},
        {planes[p], "ImageFileName", ""},     {planes[p], "ImageSpecifyPositionFlg", "0"},
        {planes[p], "ImagePosition0", "0 0"}, {planes[p], "ImagePosition1", "0 0"},
    };
    rows.insert(rows.end(), rowsOfPlane.begin(), rowsOfPlane.end());
  }

  // Table C1: the default legend colours.
  const char* const legend[20] = {"0 0 0.82",  "0 0.143 1", "0 0.286 1",   "0 0.429 1",   "0 0.572 1",
                                  "0 0.715 1", "0 0.858 1", "0 0.98 0.98", "0 0.98 0.65", "0 1 0",
                                  "0.5 1 0",   "0.75 1 0",  "0.98 0.98 0", "1 0.858 0",   "1 0.715 0",
                                  "1 0.572 0", "1 0.429 0", "1 0.286 0",   "1 0.143 0",   "0.92 0 0"};
  // %02d pads the number, so i = 0 gives Color01 and i = 19 gives Color20; no Color21 exists, and
  // the lookup test relies on that.
  for (int i = 0; i < 20; ++i) rows.push_back({"[ContourColor]", FormatC("Color%02d", i + 1), legend[i]});
  return rows;
}

// A schema value as the rows above expect it: numbers with %g, parts joined by spaces; a bound
// as its number and its text.
std::string Shown(SettingForm form, const SettingValue& v) {
  // Joins the first n reals with single spaces; DrawRotate's four values 0, 0, 1, 0 give "0 0 1
  // 0".
  auto reals = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + Num(v.Reals[i]);
    return s;
  };
  switch (form) {
    case SettingForm::Int:
      // Ints pass through %g as doubles; every integer default in the table has at most six
      // digits, so none comes out in exponent form.
      return Num(v.Ints[0]);
    case SettingForm::Flag:
      return Flag(v.Flag);
    case SettingForm::Real:
      return Num(v.Reals[0]);
    case SettingForm::Pair:
      return reals(2);
    case SettingForm::Reals3:
    case SettingForm::Colour:
      return reals(3);
    case SettingForm::Reals4:
      return reals(4);
    case SettingForm::Ints2:
      // Two ints joined by a space, so a window size of 775 and 560 becomes "775 560".
      return Num(v.Ints[0]) + " " + Num(v.Ints[1]);
    case SettingForm::Text:
    case SettingForm::AxisRotate:
      // Text and axis rotation are compared exactly as stored, which is why DrawAxisRotate's
      // default keeps its commas.
      return v.Text;
    case SettingForm::Bound:
      // A bound is its number followed by its text: number 0 with text "0.000" gives "0 0.000".
      return Num(v.Reals[0]) + " " + v.Text;
  }
  // Reached only for a form outside the listed cases; "?" matches no expected value, so such a row
  // fails.
  return "?";
}

TEST(AppearanceDefaults, EveryKeyHoldsItsDefault) {
  // Only read here, through the schema's getters, so every value checked is a constructor default.
  const auto model = std::make_unique<CGraphModel>();
  std::map<std::pair<std::string, std::string>, std::string> expected;
  // emplace reports false for a key that is already present, so a table that lists a key twice
  // fails here.
  for (const DefaultRow& row : DefaultRows())
    EXPECT_TRUE(expected.emplace(std::pair(row.section, row.key), row.expected).second)
        << row.section << " " << row.key;
  // The schema and the table above name the same keys, each once.
  size_t seen = 0;
  for (const SettingSection& section : AppearanceSchema())
    for (const SettingRow& row : section.Rows) {
      // Schema section names carry no brackets, so they are added to match the table's keys.
      const std::string name = "[" + std::string(section.Name) + "]";
      auto it = expected.find({name, row.Key});
      if (it == expected.end()) {
        ADD_FAILURE() << "no default expected for " << name << " " << row.Key;
        continue;
      }
      ++seen;
      // Get reads the value from the model, and the section's Instance chooses which axis or plane
      // record it comes from.
      EXPECT_EQ(Shown(row.Form, row.Get(*model, section.Instance)), it->second) << name << " " << row.Key;
    }
  // Each matched schema row adds one to seen. Fewer than the table's size means the table lists
  // keys the schema lacks; more means some schema key matched twice.
  EXPECT_EQ(seen, expected.size()) << "keys the schema does not have";
}

TEST(SettingSchemaTest, FindsRowsByTheirFileNames) {
  struct Case {
    const char* section;
    const char* key;
    bool found;
    SettingForm form;
    int instance;
  } cases[] = {
      {"GraphPoint", "PointSize", true, SettingForm::Real, 0},
      {"ScaleY", "Size", true, SettingForm::Real, kAxisY},
      {"ScalePlaneDrawYZ", "ImagePosition1", true, SettingForm::Pair, kPlaneYZ},
      {"ContourDraw", "ScaleMin", true, SettingForm::Bound, 0},
      {"ContourColor", "Color20", true, SettingForm::Colour, 0},
      {"GraphData", "DrawAxisRotate", true, SettingForm::AxisRotate, 0},
      {"Window", "WindowSize", true, SettingForm::Ints2, 0},
      {"ContourColor", "Color21", false, {}, 0},
      {"GraphPoint", "DrawScale", false, {}, 0},  // a key of another section
      {"[GraphPoint]", "PointSize", false, {}, 0},
      {"graphpoint", "PointSize", false, {}, 0},
  };
  for (const Case& c : cases) {
    // Lookup takes section names without brackets and matches case exactly, so "[GraphPoint]" and
    // "graphpoint" are not found, and a key is found only under its own section.
    const SettingRef ref = FindSetting(c.section, c.key);
    // ASSERT ends the test when the found state is wrong, so a null Row is never followed.
    ASSERT_EQ(ref.Row != nullptr, c.found) << c.section << " " << c.key;
    if (!c.found) continue;
    EXPECT_EQ(ref.Row->Form, c.form) << c.section << " " << c.key;
    // Instance tells the axis and plane sections apart; single sections use 0.
    EXPECT_EQ(ref.Section->Instance, c.instance) << c.section << " " << c.key;
  }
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
  // These match the system defaults that kDefaultFile in the system settings test expects: a limit
  // of 5000000 points, point size 5 and a red point colour.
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
  // Every byte from 0 to 255 converts to a fraction and back to the same byte.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(ColorByte(ColorFraction(b)), b) << b;
  // The defaults of the tables land on the bytes a colour picker shows.
  EXPECT_EQ(ColorByte(0.5), 127);
  EXPECT_EQ(ColorByte(0.85), 216);
  EXPECT_EQ(ColorByte(1.0), 255);
}

// ---- setters -----------------------------------------------------------------------------------

struct SetterRow {
  // Each row applies set to a fresh model, renders the affected field as text with get, and
  // compares that text with expected; name labels a failure.
  const char* name;
  std::function<void(CGraphModel&)> set;
  std::function<std::string(const CGraphModel&)> get;
  std::string expected;
};

// Non-number input: the NaN rows show a setter putting back a default or a minimum instead of
// storing NaN.
const double kNaN = std::nan("");

// Every record a font key reaches, as one text: all must agree.
std::string AllAxisLabelSizes(const CGraphModel& g) {
  // All three label records in one string, so a setter that reached only one of them shows up, for
  // example as "20 12 12".
  return Num(g.AxisDraw.LabelText[0].FontSize) + " " + Num(g.AxisDraw.LabelText[1].FontSize) + " " +
         Num(g.AxisDraw.LabelText[2].FontSize);
}

// Rules the first rows pin down: colour count is held to 2..512 and the bar value maximum to
// 1..50. A font size of zero or below goes back to 12 rather than to a bound. Figures below 0
// become 0, while 7 is kept. An empty font name leaves no name at all.
std::vector<SetterRow> SetterRows() {
  using M = CGraphModel&;
  using G = const CGraphModel&;
  // Further rules: a title vertical position above 0, or NaN, goes back to -100, while 0 and
  // negatives are kept. Bubble sizes below 1, or NaN, become 1. Subdivision 7 becomes 8. A bar
  // direction of 3 or -1 goes to 2 either way, not to the nearer bound. Axis size is held to
  // 10..999. Legend size below 10, or NaN, gives 10, and legend height, width and frequency graph
  // size below 1 give 1.
  return {
      {"ColorCount 1", [](M g) { g.ColorMap.SetColorCount(1); }, [](G g) { return Num(g.ColorMap.ColorCount); }, "2"},
      {"ColorCount 600", [](M g) { g.ColorMap.SetColorCount(600); }, [](G g) { return Num(g.ColorMap.ColorCount); },
       "512"},
      {"ContourBarValueMax 0", [](M g) { g.ColorMap.SetContourBarValueMax(0); },
       [](G g) { return Num(g.ColorMap.ContourBarValueMax); }, "1"},
      {"ContourBarValueMax 51", [](M g) { g.ColorMap.SetContourBarValueMax(51); },
       [](G g) { return Num(g.ColorMap.ContourBarValueMax); }, "50"},

      {"title font size 0", [](M g) { g.Title.Text.SetFontSize(0); }, [](G g) { return Num(g.Title.Text.FontSize); },
       "12"},
      {"legend value font size -5", [](M g) { g.ContourBar.ValueFont.SetFontSize(-5); },
       [](G g) { return Num(g.ContourBar.ValueFont.FontSize); }, "12"},
      {"legend figures -1", [](M g) { g.ContourBar.ValueFont.SetFigures(-1); },
       [](G g) { return Num(g.ContourBar.ValueFont.PrintValueFigures); }, "0"},
      {"legend figures 7", [](M g) { g.ContourBar.ValueFont.SetFigures(7); },
       [](G g) { return Num(g.ContourBar.ValueFont.PrintValueFigures); }, "7"},
      {"empty font name is absent", [](M g) { g.Title.Text.SetFontName(""); },
       [](G g) { return g.Title.Text.FontName ? "present" : "absent"; }, "absent"},

      {"axis label font size reaches X, Y, Z", [](M g) { g.AxisDraw.SetFontSize(20); }, AllAxisLabelSizes, "20 20 20"},
      {"axis label font size -5",
       [](M g) {
         // Set to 20 first, so the later -5 has to reset all three sizes to 12 rather than merely
         // leave the defaults in place.
         g.AxisDraw.SetFontSize(20);
         g.AxisDraw.SetFontSize(-5);
       },
       AllAxisLabelSizes, "12 12 12"},
      {"axis label colour reaches Z",
       [](M g) {
         // One call on the axis draw record sets the label colour, and the row checks that it
         // reaches the Z label record.
         g.AxisDraw.SetLabelColor({0, 0, 1});
       },
       [](G g) { return Col(g.AxisDraw.LabelText[2].Color); }, "0 0 1"},
      {"axis label font name reaches Y", [](M g) { g.AxisDraw.SetFontName("Serif"); },
       [](G g) { return g.AxisDraw.LabelText[1].FontNameOrEmpty(); }, "Serif"},
      {"scale label font size reaches Z", [](M g) { g.ScaleDraw.SetLabelFontSize(9); },
       [](G g) { return Num(g.ScaleDraw.LabelText[2].FontSize); }, "9"},
      {"scale unit font size 0",
       [](M g) {
         // As above: 9 first, so the 0 has to bring the unit size back to 12.
         g.ScaleDraw.SetUnitFontSize(9);
         g.ScaleDraw.SetUnitFontSize(0);
       },
       [](G g) { return Num(g.ScaleDraw.UnitText[1].FontSize); }, "12"},
      {"scale unit colour reaches Y",
       [](M g) {
         g.ScaleDraw.SetUnitFontColor({1, 0, 0});
       },
       [](G g) { return Col(g.ScaleDraw.UnitText[1].Color); }, "1 0 0"},
      {"scale value font reaches axis Z",
       [](M g) {
         // Model-level setters that reach the value font of each axis scale; the row checks axis Z
         // for both size and name.
         g.SetScaleValueFontSize(14);
         g.SetScaleValueFontName("Mono");
       },
       [](G g) { return Num(g.Scales[2].ValueFont.FontSize) + " " + g.Scales[2].ValueFont.FontNameOrEmpty(); },
       "14 Mono"},
      {"scale value font size -5", [](M g) { g.SetScaleValueFontSize(-5); },
       [](G g) { return Num(g.Scales[1].ValueFont.FontSize); }, "12"},

      {"title vertical 10", [](M g) { g.Title.SetDrawPosition(30, 10); }, [](G g) { return Two(g.Title.DrawPosition); },
       "30 -100"},
      {"title vertical -10", [](M g) { g.Title.SetDrawPosition(30, -10); },
       [](G g) { return Two(g.Title.DrawPosition); }, "30 -10"},
      {"title vertical 0", [](M g) { g.Title.SetDrawPosition(0, 0); }, [](G g) { return Two(g.Title.DrawPosition); },
       "0 0"},
      {"title vertical NaN", [](M g) { g.Title.SetDrawPosition(0, kNaN); },
       [](G g) { return Two(g.Title.DrawPosition); }, "0 -100"},

      {"bubble min 0.5", [](M g) { g.GraphPoint.SetBubbleSizeMin(0.5); },
       [](G g) { return Num(g.GraphPoint.BubbleSizeMin); }, "1"},
      {"bubble max -3", [](M g) { g.GraphPoint.SetBubbleSizeMax(-3); },
       [](G g) { return Num(g.GraphPoint.BubbleSizeMax); }, "1"},
      {"bubble max 1", [](M g) { g.GraphPoint.SetBubbleSizeMax(1); },
       [](G g) { return Num(g.GraphPoint.BubbleSizeMax); }, "1"},
      {"bubble min NaN", [](M g) { g.GraphPoint.SetBubbleSizeMin(kNaN); },
       [](G g) { return Num(g.GraphPoint.BubbleSizeMin); }, "1"},
      {"bubble subdivisions 7", [](M g) { g.GraphPoint.SetBubbleSubdivNumber(7); },
       [](G g) { return Num(g.GraphPoint.BubbleSubdivNumber); }, "8"},
      {"bubble subdivisions 8", [](M g) { g.GraphPoint.SetBubbleSubdivNumber(8); },
       [](G g) { return Num(g.GraphPoint.BubbleSubdivNumber); }, "8"},

      {"bar direction 3", [](M g) { g.GraphLine.SetBarDirectionType(3); },
       [](G g) { return Num(g.GraphLine.BarDirectionType); }, "2"},
      {"bar direction -1", [](M g) { g.GraphLine.SetBarDirectionType(-1); },
       [](G g) { return Num(g.GraphLine.BarDirectionType); }, "2"},
      {"bar direction 0", [](M g) { g.GraphLine.SetBarDirectionType(0); },
       [](G g) { return Num(g.GraphLine.BarDirectionType); }, "0"},

      {"axis size 9.5", [](M g) { g.AxisDraw.SetSize(9.5); }, [](G g) { return Num(g.AxisDraw.Size); }, "10"},
      {"axis size 1000", [](M g) { g.AxisDraw.SetSize(1000); }, [](G g) { return Num(g.AxisDraw.Size); }, "999"},
      {"axis size 999", [](M g) { g.AxisDraw.SetSize(999); }, [](G g) { return Num(g.AxisDraw.Size); }, "999"},
      {"legend size 5", [](M g) { g.ContourBar.SetSize(5); }, [](G g) { return Num(g.ContourBar.Size); }, "10"},
      {"legend size NaN", [](M g) { g.ContourBar.SetSize(kNaN); }, [](G g) { return Num(g.ContourBar.Size); }, "10"},
      {"legend height 0", [](M g) { g.ContourBar.SetHeight(0); }, [](G g) { return Num(g.ContourBar.Height); }, "1"},
      {"legend width 0.2", [](M g) { g.ContourBar.SetWidth(0.2); }, [](G g) { return Num(g.ContourBar.Width); }, "1"},
      {"legend width 40", [](M g) { g.ContourBar.SetWidth(40); }, [](G g) { return Num(g.ContourBar.Width); }, "40"},
      {"frequency graph size -1", [](M g) { g.ContourBar.SetFrequencyGraphSize(-1); },
       [](G g) { return Num(g.ContourBar.FrequencyGraphSize); }, "1"},
  };
}

TEST(AppearanceSetters, EnforceTheirRanges) {
  for (const SetterRow& row : SetterRows()) {
    // A new model for each row, so one row's setter cannot change what another row reads.
    auto model = std::make_unique<CGraphModel>();
    row.set(*model);
    EXPECT_EQ(row.get(*model), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace tarvex
