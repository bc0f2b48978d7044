// The appearance settings' tables, one per setting-file section, keys in file order.
#include "schema/SettingSchema.h"

#include <utility>

#include "model/GraphModel.h"

namespace tarvex {

namespace {

using M = CGraphModel;
using R = SettingRowMaker<CGraphModel>;
using F = SettingForm;
using TS = CTextureStringSettings;

// ---- [GraphData] -------------------------------------------------------------------------------

const SettingRow kGraphData[] = {
    R::Typed(
        "DrawPosition",
        [](const M& g, int) {
          // DrawPosition() is read as an indexable pair, and elements 0 and 1 become the Pair
          // form's Reals[0] and Reals[1]; the setter hands them back to SetDrawPosition in the
          // same order.
          return Pair2{g.View.DrawPosition()[0], g.View.DrawPosition()[1]};
        },
        [](M& g, int, Pair2 p) { g.View.SetDrawPosition(p.x, p.y); }),
    R::Typed(
        "DrawScale", [](const M& g, int) { return g.View.DrawScale(); },
        [](M& g, int, double s) {
          // The zoom must not move the graph, whichever of the two keys comes first.
          const double tx = g.View.TranslationX(), ty = g.View.TranslationY();
          // The translation is captured before SetDrawScale and put back right after it. Whatever
          // DrawPosition set, earlier or later in the same read, therefore survives the scale
          // change.
          g.View.SetDrawScale(s);
          g.View.SetTranslation(tx, ty);
        }),
    R::Typed(
        "DrawRotate",
        [](const M& g, int) {
          // The rotation goes to the file as an axis and an angle. The Reals4 form carries vx, vy,
          // vz and angle in that order, and SetRotateFromZAxis takes them back in the same order.
          const ZAxisRotate r = g.View.GetZAxisRotate();
          return std::array<double, 4>{r.vx, r.vy, r.vz, r.angle};
        },
        [](M& g, int, std::array<double, 4> r) { g.View.SetRotateFromZAxis(r[0], r[1], r[2], r[3]); }),
    {"DrawAxisRotate", F::AxisRotate,
     [](const M& g, int) {
       // Hand-built row: the AxisRotate form has no typed maker, so Get fills a SettingValue
       // directly.
       SettingValue v;
       // MouseRotateType becomes Reals[0] as a double, and the two axis angles fill Reals[1] and
       // Reals[2]. The setter passes exactly these three reals to ReadDrawAxisRotate and ignores
       // Text.
       v.Reals[0] = g.View.MouseRotateType, v.Reals[1] = g.View.AxisAngleX(), v.Reals[2] = g.View.AxisAngleZ();
       // Text carries the model's own written form of the rotation, which the file writer stores
       // for this form.
       v.Text = g.View.DrawAxisRotateText();
       return v;
     },
     [](M& g, int, const SettingValue& v) { g.View.ReadDrawAxisRotate(v.Reals[0], v.Reals[1], v.Reals[2]); }},
};

// ---- data elements -----------------------------------------------------------------------------

constexpr auto kContour = [](auto& g, int) -> auto& { return g.GraphContour; };
using GC = CGraphContourSettings;
// Every contour row reaches g.GraphContour through kContour. None names a setter, so Set assigns
// the member directly with no clamping, and the form follows each member's type.
const SettingRow kGraphContour[] = {
    R::Field<&GC::SurfaceType>("SurfaceType", kContour),
    R::Field<&GC::SurfaceColor>("SurfaceColor", kContour),
    R::Field<&GC::SurfaceShadeFlg>("SurfaceShadeFlg", kContour),
    R::Field<&GC::ContourLineType>("ContourLineType", kContour),
    R::Field<&GC::ContourLineColor>("ContourLineColor", kContour),
    R::Field<&GC::ContourLineWidth>("ContourLineWidth", kContour),
    R::Field<&GC::WireFrameType>("WireFrameType", kContour),
    R::Field<&GC::WireFrameColor>("WireFrameColor", kContour),
    R::Field<&GC::WireFrameWidth>("WireFrameWidth", kContour),
};

// Reaches ignore the instance argument because each of these sections has a single target.
constexpr auto kPoint = [](auto& g, int) -> auto& { return g.GraphPoint; };
using GP = CGraphPointSettings;
// Only the three bubble size and subdivision keys go through setters (SetBubbleSizeMin and the
// like); the other point fields are assigned as read.
const SettingRow kGraphPoint[] = {
    R::Field<&GP::PointType>("PointType", kPoint),
    R::Field<&GP::PointSize>("PointSize", kPoint),
    R::Field<&GP::PointColor>("PointColor", kPoint),
    R::Field<&GP::BubbleColor>("BubbleColor", kPoint),
    R::Field<&GP::BubbleSizeMin, &GP::SetBubbleSizeMin>("BubbleSizeMin", kPoint),
    R::Field<&GP::BubbleSizeMax, &GP::SetBubbleSizeMax>("BubbleSizeMax", kPoint),
    R::Field<&GP::BubbleRadiusType>("BubbleRadiusType", kPoint),
    R::Field<&GP::BubbleSubdivNumber, &GP::SetBubbleSubdivNumber>("BubbleSubdivNumber", kPoint),
};

constexpr auto kVector = [](auto& g, int) -> auto& { return g.GraphVector; };
using GV = CGraphVectorSettings;
// Two rows share each source line; the table order is left to right, then down, and that is the
// order the keys are written.
const SettingRow kGraphVector[] = {
    R::Field<&GV::VectorType>("VectorType", kVector), R::Field<&GV::VectorColor>("VectorColor", kVector),
    R::Field<&GV::ArrowSize>("ArrowSize", kVector),   R::Field<&GV::VectorSizeType>("VectorSizeType", kVector),
    R::Field<&GV::ArrowAngle>("ArrowAngle", kVector), R::Field<&GV::SizeMin>("SizeMin", kVector),
    R::Field<&GV::SizeMax>("SizeMax", kVector),       R::Field<&GV::Width>("Width", kVector),
};

constexpr auto kLine = [](auto& g, int) -> auto& { return g.GraphLine; };
using GL = CGraphLineSettings;
// BarDirectionType is the only line setting read through a setter; the rest are plain assignments.
const SettingRow kGraphLine[] = {
    R::Field<&GL::LineType>("LineType", kLine),
    R::Field<&GL::LineWidth>("LineWidth", kLine),
    R::Field<&GL::LineColor>("LineColor", kLine),
    R::Field<&GL::LineDirectionType>("LineDirectionType", kLine),
    R::Field<&GL::BarSize>("BarSize", kLine),
    R::Field<&GL::BarColor>("BarColor", kLine),
    R::Field<&GL::BarFrameColor>("BarFrameColor", kLine),
    R::Field<&GL::BarFrameFlg>("BarFrameFlg", kLine),
    R::Field<&GL::BarDirectionType, &GL::SetBarDirectionType>("BarDirectionType", kLine),
    R::Field<&GL::BarFrameWidth>("BarFrameWidth", kLine),
};

// ---- frame -------------------------------------------------------------------------------------

constexpr auto kTitle = [](auto& g, int) -> auto& { return g.Title; };
// Reaches into the title's text settings, so the FontName and FontSize rows use the shared
// text-settings getters and setters. FontName is written through FontNameOrEmpty.
constexpr auto kTitleText = [](auto& g, int) -> auto& { return g.Title.Text; };
using TD = CTitleSettings;
// DrawPosition here is a Typed row so that reading goes through SetDrawPosition rather than a
// direct assignment of the Pair.
const SettingRow kTitleDraw[] = {
    R::Field<&TD::DrawFlg>("DrawFlg", kTitle),
    R::Typed(
        "DrawPosition", [](const M& g, int) { return g.Title.DrawPosition; },
        [](M& g, int, Pair2 p) { g.Title.SetDrawPosition(p.x, p.y); }),
    R::Field<&TD::TitleColor, &TD::SetTitleColor>("TitleColor", kTitle),
    R::Field<&TD::Title>("Title", kTitle),
    R::Field<&TS::FontNameOrEmpty, &TS::SetFontName>("FontName", kTitleText),
    R::Field<&TS::FontSize, &TS::SetFontSize>("FontSize", kTitleText),
};

constexpr auto kBackImage = [](auto& g, int) -> auto& { return g.BackImage; };
// Two plain fields; FileName is stored as whole UTF-8 text.
const SettingRow kBackImageDraw[] = {
    R::Field<&CBackImageSettings::DrawFlg>("DrawFlg", kBackImage),
    R::Field<&CBackImageSettings::FileName>("FileName", kBackImage),
};

constexpr auto kAxes = [](auto& g, int) -> auto& { return g.AxisDraw; };
using AD = CAxisDrawSettings;
// The DrawPosition setter below reads PositionType from the model as it stands at that moment. A
// PositionType line earlier in the same read has already changed it.
const SettingRow kAxisDraw[] = {
    R::Field<&AD::DrawFlg>("DrawFlg", kAxes),
    R::Field<&AD::PositionType>("PositionType", kAxes),
    R::Field<&AD::LabelX>("LabelX", kAxes),
    R::Field<&AD::LabelY>("LabelY", kAxes),
    R::Field<&AD::LabelZ>("LabelZ", kAxes),
    R::Field<&AD::Size, &AD::SetSize>("Size", kAxes),
    R::Field<&AD::FontNameOrEmpty, &AD::SetFontName>("FontName", kAxes),
    R::Field<&AD::FontSize, &AD::SetFontSize>("FontSize", kAxes),
    R::Typed(
        "DrawPosition", [](const M& g, int) { return g.AxisDraw.DrawPosition; },
        [](M& g, int, Pair2 p) {
          // Axes standing at the origin keep the position they had (the file writes
          // PositionType first).
          if (g.AxisDraw.PositionType == kAxisAtWindowPosition) g.AxisDraw.DrawPosition = p;
        }),
    R::Field<&AD::LabelColor, &AD::SetLabelColor>("LabelColor", kAxes),
    R::Field<&AD::ColorX>("ColorX", kAxes),
    R::Field<&AD::ColorY>("ColorY", kAxes),
    R::Field<&AD::ColorZ>("ColorZ", kAxes),
};

// ---- [ContourColor]: Color01 .. Color20 --------------------------------------------------------

constexpr int kLegendColors = CContourColorMap::kLegendColorCount;
// Each key holds exactly two decimal digits, so more than 99 colours could not be spelled.
static_assert(kLegendColors <= 99);

// The keys are built at compile time into an array with static storage. Each row's const char* Key
// points into it for the life of the program.
constexpr auto kLegendColorKeys = [] {
  // Eight chars per key: five for the word, two digits, then the terminating zero.
  std::array<std::array<char, 8>, kLegendColors> keys{};
  for (int i = 0; i < kLegendColors; ++i)
    keys[i] = {'C', 'o', 'l', 'o', 'r', char('0' + (i + 1) / 10), char('0' + (i + 1) % 10), 0};
  return keys;
}();

// Row functions are plain function pointers and cannot capture, so the colour index is a template
// parameter. Each N gets its own pair of lambdas.
template <int N>
SettingRow LegendColorRow() {
  // Get converts LegendColors[N] as a ColorRGB. Set passes the three reals to SetLegendColor with
  // the same index N.
  return {kLegendColorKeys[N].data(), F::Colour,
          [](const M& g, int) { return ToSettingValue(g.ColorMap.LegendColors[N]); },
          [](M& g, int, const SettingValue& v) { g.ColorMap.SetLegendColor(N, v.Reals[0], v.Reals[1], v.Reals[2]); }};
}

template <int... N>
std::array<SettingRow, sizeof...(N)> LegendColorRows(std::integer_sequence<int, N...>) {
  // The pack expands to LegendColorRow<0>() through LegendColorRow<kLegendColors-1>(), in key
  // order.
  return {LegendColorRow<N>()...};
}

// Held as a std::array so the ContourColor section's span can view it like the C arrays.
const std::array<SettingRow, kLegendColors> kContourColor =
    LegendColorRows(std::make_integer_sequence<int, kLegendColors>());

// ---- [ContourDraw]: legend and colour map ------------------------------------------------------

constexpr auto kLegend = [](auto& g, int) -> auto& { return g.ContourBar; };
// Separate reaches for the value and label fonts let the same TS member pointers serve both groups
// of keys.
constexpr auto kLegendValueFont = [](auto& g, int) -> auto& { return g.ContourBar.ValueFont; };
constexpr auto kLegendLabelFont = [](auto& g, int) -> auto& { return g.ContourBar.LabelFont; };
constexpr auto kColorMap = [](auto& g, int) -> auto& { return g.ColorMap; };
using CB = CContourBarSettings;
using CM = CContourColorMap;

// A legend bound: the number and, as written, its typed text or the number in the legend's
// tick-value format.
template <double CM::*Bound, std::string (M::*GetText)() const, void (CM::*SetText)(const std::string&)>
SettingRow LegendBoundRow(const char* key) {
  // Both lambdas ignore the instance because the legend has one colour map.
  return {key, F::Bound,
          [](const M& g, int) {
            SettingValue v;
            v.Reals[0] = g.ColorMap.*Bound;
            // The text comes from a CGraphModel member, not from the colour map. Getting the text
            // and setting it therefore go through different objects.
            v.Text = (g.*GetText)();
            return v;
          },
          [](M& g, int, const SettingValue& v) {
            // The number is stored before SetText runs, so whatever SetText does with the text,
            // the bound already holds the file's number.
            g.ColorMap.*Bound = v.Reals[0];
            (g.ColorMap.*SetText)(v.Text);
          }};
}

// The section mixes rows on the legend (ContourBar, via kLegend) and on the colour map (via
// kColorMap and the bound rows). Each key's reach decides which object it changes.
const SettingRow kContourDraw[] = {
    R::Field<&CB::DrawFlg>("DrawFlg", kLegend),
    R::Field<&CM::ReverseFlg>("ReverseFlg", kColorMap),
    R::Field<&CM::LogScaleFlg>("LogScaleFlg", kColorMap),
    R::Field<&CM::AbsoluteFlg>("AbsoluteFlg", kColorMap),
    R::Field<&CB::FrequencyGraphFlg>("FrequencyGraphFlg", kLegend),
    R::Field<&CM::AutoScaleFlg>("AutoScaleFlg", kColorMap),
    R::Field<&CB::DrawPosition>("DrawPosition", kLegend),
    R::Field<&CB::Height, &CB::SetHeight>("Height", kLegend),
    R::Field<&CB::Width, &CB::SetWidth>("Width", kLegend),
    R::Field<&CB::Size, &CB::SetSize>("Size", kLegend),
    R::Field<&CB::FrequencyGraphSize, &CB::SetFrequencyGraphSize>("FrequencyGraphSize", kLegend),
    R::Field<&CB::Label>("Label", kLegend),
    LegendBoundRow<&CM::ScaleMin, &M::ContourScaleMinText, &CM::SetScaleMinText>("ScaleMin"),
    LegendBoundRow<&CM::ScaleMax, &M::ContourScaleMaxText, &CM::SetScaleMaxText>("ScaleMax"),
    R::Field<&CM::ColorCount, &CM::SetColorCount>("ColorCount", kColorMap),
    R::Field<&CM::ContourBarValueMax, &CM::SetContourBarValueMax>("ContourBarValueMax", kColorMap),
    R::Field<&CM::ScaleDataType>("ScaleDataType", kColorMap),
    R::Field<&CB::FrameColor>("FrameColor", kLegend),
    R::Field<&CB::FrequencyGraphColor>("FrequencyGraphColor", kLegend),
    R::Field<&TS::FontNameOrEmpty, &TS::SetFontName>("ValueFontName", kLegendValueFont),
    R::Field<&TS::FontSize, &TS::SetFontSize>("ValueFontSize", kLegendValueFont),
    R::Field<&TS::PrintValueFigures, &TS::SetFigures>("ValueFontPrintValueFiguret", kLegendValueFont),
    R::Field<&TS::PrintValueType>("ValueFontPrintValueType", kLegendValueFont),
    R::Field<&TS::Color>("ValueFontColor", kLegendValueFont),
    R::Field<&TS::FontNameOrEmpty, &TS::SetFontName>("LabelFontName", kLegendLabelFont),
    R::Field<&TS::FontSize, &TS::SetFontSize>("LabelFontSize", kLegendLabelFont),
    R::Field<&TS::Color>("LabelFontColor", kLegendLabelFont),
};

// ---- [ScaleDraw]: font keys read into all three axes, written from the X axis ------------------

constexpr auto kScales = [](auto& g, int) -> auto& { return g.ScaleDraw; };
// These reaches are fixed to the X axis whatever the instance. Only the getters below use them;
// the setters go through ScaleDraw or model methods.
constexpr auto kScaleLabelX = [](auto& g, int) -> auto& { return g.ScaleDraw.LabelText[kAxisX]; };
constexpr auto kScaleUnitX = [](auto& g, int) -> auto& { return g.ScaleDraw.UnitText[kAxisX]; };
using SD = CScaleDrawSettings;
// SameDataScaleFlg uses the default WholeTarget reach, so it is a member of the model itself.
const SettingRow kScaleDraw[] = {
    R::Field<&SD::DrawFlg>("DrawFlg", kScales),
    R::Field<&M::SameDataScaleFlg>("SameDataScaleFlg"),
    R::Typed(
        "ValueFontName", [](const M& g, int) { return g.ScaleValueFont().FontNameOrEmpty(); },
        [](M& g, int, const std::string& name) { g.SetScaleValueFontName(name); }),
    R::Typed(
        "ValueFontSize", [](const M& g, int) { return g.ScaleValueFont().FontSize; },
        [](M& g, int, int32_t size) { g.SetScaleValueFontSize(size); }),
    R::Typed(
        "ValueFontColor", [](const M& g, int) { return g.ScaleValueFont().Color; },
        [](M& g, int, const ColorRGB& c) { g.SetScaleValueFontColor(c); }),
    R::Typed(
        "LabelFontName", [](const M& g, int) { return kScaleLabelX(g, 0).FontNameOrEmpty(); },
        [](M& g, int, const std::string& name) { g.ScaleDraw.SetLabelFontName(name); }),
    R::Typed(
        "LabelFontSize", [](const M& g, int) { return kScaleLabelX(g, 0).FontSize; },
        [](M& g, int, int32_t size) { g.ScaleDraw.SetLabelFontSize(size); }),
    R::Typed(
        "LabelFontColor", [](const M& g, int) { return kScaleLabelX(g, 0).Color; },
        [](M& g, int, const ColorRGB& c) { g.ScaleDraw.SetLabelFontColor(c); }),
    R::Typed(
        "UnitFontName", [](const M& g, int) { return kScaleUnitX(g, 0).FontNameOrEmpty(); },
        [](M& g, int, const std::string& name) { g.ScaleDraw.SetUnitFontName(name); }),
    R::Typed(
        "UnitFontSize", [](const M& g, int) { return kScaleUnitX(g, 0).FontSize; },
        [](M& g, int, int32_t size) { g.ScaleDraw.SetUnitFontSize(size); }),
    R::Typed(
        "UnitFontColor", [](const M& g, int) { return kScaleUnitX(g, 0).Color; },
        [](M& g, int, const ColorRGB& c) { g.ScaleDraw.SetUnitFontColor(c); }),
};

// ---- [ScaleX], [ScaleY], [ScaleZ]: one table, the instance picks the axis ----------------------

constexpr auto kAxis = [](auto& g, int axis) -> auto& { return g.Scales[axis]; };
// Unlike the fixed-X reaches above, these follow the instance, so each [ScaleX/Y/Z] section works
// on its own g.Scales[axis].
constexpr auto kAxisValueFont = [](auto& g, int axis) -> auto& { return g.Scales[axis].ValueFont; };
using AS = CAxisScale;

// An axis bound: the number and, as written, its typed text or the number in the axis's format.
// Reading keeps the typed text only when it validates.
template <double AS::*Bound, std::string (AS::*GetText)() const, void (AS::*SetText)(const std::string&)>
SettingRow AxisBoundRow(const char* key) {
  // Same shape as LegendBoundRow, but the instance picks g.Scales[axis], and both the text getter
  // and setter are on the axis.
  return {key, F::Bound,
          [](const M& g, int axis) {
            SettingValue v;
            v.Reals[0] = g.Scales[axis].*Bound;
            v.Text = (g.Scales[axis].*GetText)();
            return v;
          },
          [](M& g, int axis, const SettingValue& v) {
            // The number is assigned first, then SetText receives the file's text for the same
            // axis.
            g.Scales[axis].*Bound = v.Reals[0];
            (g.Scales[axis].*SetText)(v.Text);
          }};
}

// One table serves three sections; the section's Instance (kAxisX, kAxisY or kAxisZ) becomes the
// axis argument of every row.
const SettingRow kAxisScale[] = {
    AxisBoundRow<&AS::ScaleMin, &AS::GetScaleMinText, &AS::SetScaleMinText>("ScaleMin"),
    AxisBoundRow<&AS::ScaleMax, &AS::GetScaleMaxText, &AS::SetScaleMaxText>("ScaleMax"),
    AxisBoundRow<&AS::ScaleStep, &AS::GetScaleStepText, &AS::SetScaleStepText>("ScaleStep"),
    AxisBoundRow<&AS::ScaleSubStep, &AS::GetScaleSubStepText, &AS::SetScaleSubStepText>("ScaleSubStep"),
    R::Field<&AS::ScaleInputTypeStep>("ScaleInputTypeStep", kAxis),
    R::Field<&AS::ScaleCountStep>("ScaleCountStep", kAxis),
    R::Field<&AS::ScaleCountSubStep>("ScaleCountSubStep", kAxis),
    R::Field<&AS::Size, &AS::SetSize>("Size", kAxis),
    R::Field<&AS::Label>("Label", kAxis),
    R::Field<&AS::Unit>("Unit", kAxis),
    R::Field<&AS::ScaleColor>("ScaleColor", kAxis),
    R::Field<&AS::ScaleSubColor>("ScaleSubColor", kAxis),
    R::Field<&TS::PrintValueFigures, &TS::SetFigures>("ValueFontPrintValueFiguret", kAxisValueFont),
    R::Field<&TS::PrintValueType>("ValueFontPrintValueType", kAxisValueFont),
    R::Field<&AS::ReverseFlg>("ReverseFlg", kAxis),
    R::Field<&AS::LogScaleFlg>("LogScaleFlg", kAxis),
    R::Field<&AS::DrawSubScaleFlg>("DrawSubScaleFlg", kAxis),
    R::Field<&AS::AutoScaleFlg>("AutoScaleFlg", kAxis),
};

// ---- [ScalePlaneDrawXY], [ScalePlaneDrawXZ], [ScalePlaneDrawYZ] --------------------------------

constexpr auto kPlane = [](auto& g, int plane) -> auto& { return g.ScalePlanes[plane]; };
using SP = CScalePlaneSettings;
// Shared by the three plane sections in the same way, with kPlaneXY, kPlaneXZ or kPlaneYZ as the
// instance.
const SettingRow kScalePlane[] = {
    R::Field<&SP::PlaneType>("PlaneType", kPlane),
    R::Field<&SP::PlaneScaleDrawFlg>("PlaneScaleDrawFlg", kPlane),
    R::Field<&SP::Plane2DScaleType>("Plane2DScaleType", kPlane),
    R::Field<&SP::PlaneColor>("PlaneColor", kPlane),
    R::Field<&SP::ImageFileName>("ImageFileName", kPlane),
    R::Field<&SP::ImageSpecifyPositionFlg>("ImageSpecifyPositionFlg", kPlane),
    R::Field<&SP::ImagePosition0>("ImagePosition0", kPlane),
    R::Field<&SP::ImagePosition1>("ImagePosition1", kPlane),
};

// ---- [Window] ----------------------------------------------------------------------------------

const SettingRow kWindow[] = {
    R::Typed(
        "WindowSize",
        [](const M& g, int) {
          // The window size uses the Ints2 form: width in Ints[0], height in Ints[1], both passed
          // to SetWindowSize.
          return std::array<int32_t, 2>{g.View.WindowWidth(), g.View.WindowHeight()};
        },
        [](M& g, int, std::array<int32_t, 2> size) { g.View.SetWindowSize(size[0], size[1]); }),
    R::Field<&CWindowSettings::BackColor>(
        "BackColor", [](auto& g, int) -> auto& { return g.Window; }),
};

// Array order is the writing order. Instance is 0 wherever a section has a single target; the axis
// and plane sections pass their own index into the shared table.
const SettingSection kSections[] = {
    {"GraphData", 0, kGraphData},
    {"GraphContour", 0, kGraphContour},
    {"GraphPoint", 0, kGraphPoint},
    {"GraphVector", 0, kGraphVector},
    {"GraphLine", 0, kGraphLine},
    {"TitleDraw", 0, kTitleDraw},
    {"BackImageDraw", 0, kBackImageDraw},
    {"AxisDraw", 0, kAxisDraw},
    {"ContourColor", 0, kContourColor},
    {"ContourDraw", 0, kContourDraw},
    {"ScaleDraw", 0, kScaleDraw},
    {"ScaleX", kAxisX, kAxisScale},
    {"ScaleY", kAxisY, kAxisScale},
    {"ScaleZ", kAxisZ, kAxisScale},
    {"ScalePlaneDrawXY", kPlaneXY, kScalePlane},
    {"ScalePlaneDrawXZ", kPlaneXZ, kScalePlane},
    {"ScalePlaneDrawYZ", kPlaneYZ, kScalePlane},
    {"Window", 0, kWindow},
};

}  // namespace

// The span views a namespace-scope array, so it stays valid for the whole run.
std::span<const SettingSection> AppearanceSchema() { return kSections; }

// Lookup is linear: first the section by name, then the key within that section only. A key such
// as DrawPosition, which several sections have, is told apart by its section.
SettingRef FindSetting(std::string_view section, std::string_view key) {
  for (const SettingSection& s : kSections)
    if (section == s.Name) {
      // Within a section Find returns the first row with a matching key. A key missing there gives
      // an empty reference even when another section has it.
      const SettingRow* row = s.Find(key);
      return row ? SettingRef{&s, row} : SettingRef{};
    }
  // An unknown section name gives both pointers null.
  return {};
}

}  // namespace tarvex
