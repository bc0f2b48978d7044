// The frame and system pages. Control ids are the object names the tests look for; the rules
// of the legend, the axis scale, the scale plane, the window and the system page live in small
// page classes over the common table page.
#include "dialogs/SettingFramePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cmath>
#include <string_view>

#include "dialogs/ColourPicker.h"
#include "model/AxisScale.h"
#include "model/GraphModel.h"
#include "platform/NumberText.h"
#include "settings/ScalePlaneSettings.h"

namespace tarvex {

namespace {

using K = RowKind;

// Colours packed as 0xRRGGBB, the same layout Packed produces. They serve as AutoColour of the
// colour rows; red, green and blue go to the X, Y and Z axis colours.
constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
// The greys are the AutoColours of the scale and sub-scale colours on the axis scale pages and of
// the plane colour; white is the AutoColour of the background colour.
constexpr unsigned kScaleGrey = 0x7F7F7F, kSubScaleGrey = 0x4C4C4C, kPlaneGrey = 0xD9D9D9, kWhite = 0xFFFFFF;

// ---- 軸 -----------------------------------------------------------------------------------------
const PageRow kAxisRows[] = {
    {.Kind = K::Group, .Label = "軸の設定"},
    {.Kind = K::Check, .Id = "1196", .Label = "軸を表示する", .Key = "DrawFlg"},
    {.Kind = K::Check,
     .Id = "1197",
     .Label = "原点に表示する(表示範囲に原点がない場合、表示なし)",
     .Key = "PositionType"},
    {.Kind = K::Columns},
    {.Kind = K::TextEdit, .Id = "1384", .Label = "Xラベル", .Key = "LabelX"},
    {.Kind = K::TextEdit, .Id = "1385", .Label = "Yラベル", .Key = "LabelY"},
    {.Kind = K::TextEdit, .Id = "1386", .Label = "Zラベル", .Key = "LabelZ"},
    {.Kind = K::FontName, .Id = "1275", .Label = "フォント", .Key = "FontName"},
    {.Kind = K::FontSize, .Id = "1276", .Label = "文字の大きさ", .Key = "FontSize"},
    {.Kind = K::Colour, .Id = "1387", .Label = "文字の色", .Key = "LabelColor"},
    {.Kind = K::NextColumn},
    {.Kind = K::RealEdit, .Id = "1200", .Label = "位置：横", .Key = "DrawPosition", .Element = 0, .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1199", .Label = "位置：縦", .Key = "DrawPosition", .Element = 1, .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1155", .Label = "大きさ(%)", .Key = "Size", .Low = 10, .High = 999},
    {.Kind = K::Colour, .Id = "1264", .Label = "X軸の色", .Key = "ColorX", .AutoColour = kRed},
    {.Kind = K::Colour, .Id = "1265", .Label = "Y軸の色", .Key = "ColorY", .AutoColour = kGreen},
    {.Kind = K::Colour, .Id = "1266", .Label = "Z軸の色", .Key = "ColorZ", .AutoColour = kBlue},
    {.Kind = K::ColumnsEnd},
    {.Kind = K::GroupEnd},
};

// ---- 凡例: 設定 -----------------------------------------------------------------------------------
const PageRow kLegendRows[] = {
    {.Kind = K::Group, .Label = "凡例の設定"},
    {.Kind = K::Check, .Id = "1205", .Label = "凡例を表示する", .Key = "DrawFlg"},
    {.Kind = K::Columns},
    {.Kind = K::QuantityList, .Id = "1211", .Label = "凡例色データ", .Key = "ScaleDataType"},
    {.Kind = K::BoundEdit, .Id = "1287", .Label = "目盛の最小値", .Key = "ScaleMin"},
    {.Kind = K::ShowEdit, .Id = "1289", .Label = "データの最小値"},
    {.Kind = K::BoundEdit, .Id = "1288", .Label = "目盛の最大値", .Key = "ScaleMax"},
    {.Kind = K::ShowEdit, .Id = "1294", .Label = "データの最大値"},
    {.Kind = K::IntEdit, .Id = "1293", .Label = "分割数(2～512)", .Key = "ColorCount", .Low = 2, .High = 512},
    {.Kind = K::NumberFormat, .Id = "1292", .Label = "目盛の表示形式", .Key = "ValueFontPrintValueType"},
    {.Kind = K::IntEdit, .Id = "1291", .Label = "小数点の桁数", .Key = "ValueFontPrintValueFiguret", .Low = 0},
    {.Kind = K::FontName, .Id = "1389", .Label = "目盛のフォント", .Key = "ValueFontName"},
    {.Kind = K::FontSize, .Id = "1390", .Label = "目盛の文字の大きさ", .Key = "ValueFontSize"},
    {.Kind = K::Colour, .Id = "1282", .Label = "目盛の文字の色", .Key = "ValueFontColor"},
    {.Kind = K::IntEdit,
     .Id = "1158",
     .Label = "目盛の最大数(～50)",
     .Key = "ContourBarValueMax",
     .Low = 1,
     .High = 50},
    {.Kind = K::Check, .Id = "1297", .Label = "色の反転", .Key = "ReverseFlg"},
    {.Kind = K::Check,
     .Id = "1296",
     .Label = "対数目盛 (ゼロ以下のデータがある場合、選択できません)",
     .Key = "LogScaleFlg"},
    {.Kind = K::Check, .Id = "1298", .Label = "絶対値で表示", .Key = "AbsoluteFlg"},
    {.Kind = K::Check, .Id = "1419", .Label = "自動スケール (目盛の最小値、最大値)", .Key = "AutoScaleFlg"},
    {.Kind = K::NextColumn},
    {.Kind = K::TextEdit, .Id = "1290", .Label = "ラベル", .Key = "Label"},
    {.Kind = K::FontName, .Id = "1277", .Label = "ラベルのフォント", .Key = "LabelFontName"},
    {.Kind = K::FontSize, .Id = "1278", .Label = "ラベルの文字の大きさ", .Key = "LabelFontSize"},
    {.Kind = K::Colour, .Id = "1388", .Label = "ラベルの文字の色", .Key = "LabelFontColor"},
    {.Kind = K::RealEdit, .Id = "1207", .Label = "位置：横", .Key = "DrawPosition", .Element = 0, .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1206", .Label = "位置：縦", .Key = "DrawPosition", .Element = 1, .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1208", .Label = "高さ", .Key = "Height", .Format = "%.f", .Low = 1},
    {.Kind = K::RealEdit, .Id = "1209", .Label = "幅", .Key = "Width", .Format = "%.f", .Low = 1},
    {.Kind = K::RealEdit, .Id = "1156", .Label = "大きさ(%)", .Key = "Size", .Format = "%.f", .Low = 10, .High = 999},
    {.Kind = K::Colour, .Id = "1266", .Label = "枠の色", .Key = "FrameColor"},
    {.Kind = K::Check, .Id = "1299", .Label = "度数分布を表示する", .Key = "FrequencyGraphFlg"},
    {.Kind = K::RealEdit,
     .Id = "1157",
     .Label = "度数分布の大きさ",
     .Key = "FrequencyGraphSize",
     .Format = "%.f",
     .Low = 1},
    {.Kind = K::Colour, .Id = "1267", .Label = "度数分布の色", .Key = "FrequencyGraphColor", .AutoColour = kScaleGrey},
    {.Kind = K::ColumnsEnd},
    {.Kind = K::GroupEnd},
};

// ---- 凡例: 色の設定 --------------------------------------------------------------------------------
// Button ids from the top (Color20) to the bottom (Color01).
constexpr const char* kLegendColourIds[20] = {"1410", "1409", "1408", "1407", "1406", "1405", "1404",
                                              "1403", "1402", "1401", "1400", "1396", "1395", "1394",
                                              "1393", "1392", "1391", "1390", "1389", "1388"};
// This array runs parallel to kLegendColourIds: index k pairs a button id with key Color(20-k).
// The row label is the key with its first five characters ("Color") skipped, so k = 0 gives the
// label "20" and k = 19 gives "01".
constexpr const char* kLegendColourKeys[20] = {
    "Color20", "Color19", "Color18", "Color17", "Color16", "Color15", "Color14", "Color13", "Color12", "Color11",
    "Color10", "Color09", "Color08", "Color07", "Color06", "Color05", "Color04", "Color03", "Color02", "Color01"};

// Puts the three components, each passed through ColorByte, into the 0xRRGGBB layout.
// QColor::fromRgb ignores the zero top byte and uses full opacity.
unsigned Packed(const ColorRGB& c) {
  return unsigned(ColorByte(c.r)) << 16 | unsigned(ColorByte(c.g)) << 8 | unsigned(ColorByte(c.b));
}

// The rows are built once, on the first call. They are returned by reference to static storage, so
// the span in the page table stays valid. There are 23 rows: the opening group, twenty colours,
// the 初期値 button and the group end.
const std::array<PageRow, 23>& LegendColourRows() {
  static const std::array<PageRow, 23> rows = [] {
    std::array<PageRow, 23> r{};
    r[0] = {.Kind = K::Group, .Label = "凡例色の設定"};
    // Row 1 + k holds button kLegendColourIds[k]. Its AutoColour is the default legend colour at
    // index 19 - k, so Color20 at the top gets index 19 and Color01 at the bottom gets index 0.
    for (int k = 0; k < 20; ++k)
      r[1 + k] = {.Kind = K::Colour,
                  .Id = kLegendColourIds[k],
                  .Label = kLegendColourKeys[k] + 5,
                  .Key = kLegendColourKeys[k],
                  .AutoColour = Packed(CContourColorMap::DefaultLegendColor(19 - k))};
    // This row has no key; CLegendColourPage connects its click to the reset of all twenty
    // pickers.
    r[21] = {.Kind = K::Button, .Id = "1256", .Label = "初期値"};
    r[22] = {.Kind = K::GroupEnd};
    return r;
  }();
  return rows;
}

// ---- スケール: 設定 --------------------------------------------------------------------------------
const PageRow kScaleRows[] = {
    {.Kind = K::Group, .Label = "スケールの設定"},
    {.Kind = K::Check, .Id = "1211", .Label = "スケールを表示する", .Key = "DrawFlg"},
    {.Kind = K::Check, .Id = "1212", .Label = "Ｘ，Ｙ，Ｚスケールの数値間隔を同じにする", .Key = "SameDataScaleFlg"},
    {.Kind = K::FontName, .Id = "1293", .Label = "目盛のフォント", .Key = "ValueFontName"},
    {.Kind = K::FontSize, .Id = "1294", .Label = "目盛の文字の大きさ", .Key = "ValueFontSize"},
    {.Kind = K::Colour, .Id = "1393", .Label = "目盛の文字の色", .Key = "ValueFontColor"},
    {.Kind = K::FontName, .Id = "1277", .Label = "ラベルのフォント", .Key = "LabelFontName"},
    {.Kind = K::FontSize, .Id = "1278", .Label = "ラベルの文字の大きさ", .Key = "LabelFontSize"},
    {.Kind = K::Colour, .Id = "1395", .Label = "ラベルの文字の色", .Key = "LabelFontColor"},
    {.Kind = K::FontName, .Id = "1279", .Label = "単位のフォント", .Key = "UnitFontName"},
    {.Kind = K::FontSize, .Id = "1280", .Label = "単位の文字の大きさ", .Key = "UnitFontSize"},
    {.Kind = K::Colour, .Id = "1396", .Label = "単位の文字の色", .Key = "UnitFontColor"},
    {.Kind = K::GroupEnd},
};

// ---- Ｘ/Ｙ/Ｚスケール (the page gives the group its axis's caption) --------------------------------
const PageRow kAxisScaleRows[] = {
    {.Kind = K::Group, .Id = "1406", .Label = "Ｘスケールの設定"},
    {.Kind = K::Columns},
    {.Kind = K::Group, .Label = "目盛の間隔の指定方法"},
    {.Kind = K::Radio, .Id = "1445", .Label = "分割数", .Key = "ScaleInputTypeStep", .Codes = {1, -1}},
    {.Kind = K::Radio, .Id = "1446", .Label = "数値", .Key = "ScaleInputTypeStep", .Codes = {0, -1}},
    {.Kind = K::GroupEnd},
    {.Kind = K::BoundEdit, .Id = "1396", .Label = "目盛の最小値", .Key = "ScaleMin"},
    {.Kind = K::ShowEdit, .Id = "1397", .Label = "データの最小値"},
    {.Kind = K::BoundEdit, .Id = "1398", .Label = "目盛の最大値", .Key = "ScaleMax"},
    {.Kind = K::ShowEdit, .Id = "1399", .Label = "データの最大値"},
    {.Kind = K::RealEdit, .Id = "1291", .Label = "目盛の分割数", .Key = "ScaleCountStep", .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1294", .Label = "補助目盛の分割数", .Key = "ScaleCountSubStep", .Format = "%.0f"},
    {.Kind = K::BoundEdit, .Id = "1290", .Label = "目盛の間隔", .Key = "ScaleStep"},
    {.Kind = K::BoundEdit, .Id = "1293", .Label = "補助目盛の間隔", .Key = "ScaleSubStep"},
    {.Kind = K::ShowEdit, .Id = "AutoScale", .Label = "自動スケールでは"},
    {.Kind = K::NextColumn},
    {.Kind = K::NumberFormat, .Id = "1400", .Label = "目盛の表示形式", .Key = "ValueFontPrintValueType"},
    {.Kind = K::IntEdit, .Id = "1411", .Label = "小数点の桁数 ※1", .Key = "ValueFontPrintValueFiguret", .Low = 0},
    {.Kind = K::Check, .Id = "1298", .Label = "補助目盛の表示", .Key = "DrawSubScaleFlg"},
    {.Kind = K::Check, .Id = "1403", .Label = "軸の反転", .Key = "ReverseFlg"},
    {.Kind = K::Check,
     .Id = "1404",
     .Label = "対数目盛 (ゼロ以下のデータがある場合、選択できません)",
     .Key = "LogScaleFlg"},
    {.Kind = K::Check,
     .Id = "1408",
     .Label = "自動スケール (目盛の最小値、最大値、間隔、補助目盛の間隔) ※2",
     .Key = "AutoScaleFlg"},
    {.Kind = K::RealEdit, .Id = "1407", .Label = "大きさ(%)", .Key = "Size", .Format = "%.f", .Low = 1},
    {.Kind = K::Colour, .Id = "1402", .Label = "目盛の色", .Key = "ScaleColor", .AutoColour = kScaleGrey},
    {.Kind = K::Colour, .Id = "1267", .Label = "補助目盛の色", .Key = "ScaleSubColor", .AutoColour = kSubScaleGrey},
    {.Kind = K::TextEdit, .Id = "1405", .Label = "ラベル", .Key = "Label"},
    {.Kind = K::TextEdit, .Id = "1409", .Label = "単位", .Key = "Unit"},
    {.Kind = K::ColumnsEnd},
    {.Kind = K::Note, .Label = "※1 「目盛の表示形式」が[実数], [指数]の場合のみ有効"},
    {.Kind = K::Note,
     .Label = "※2 目盛の最小値、最大値などの数値を入力する場合、「自動スケール」のチェックを外してください"},
    {.Kind = K::GroupEnd},
};

// ---- ＸＹ/ＸＺ/ＹＺ平面 -----------------------------------------------------------------------------
const PageRow kPlaneRows[] = {
    {.Kind = K::Group, .Id = "1433", .Label = "ＸＹ平面の設定"},
    {.Kind = K::Radio, .Id = "1434", .Label = "表示なし", .Key = "PlaneType", .Codes = {0, -1}},
    {.Kind = K::Radio, .Id = "1435", .Label = "固定色で表示", .Key = "PlaneType", .Codes = {1, -1}},
    {.Kind = K::Radio, .Id = "1436", .Label = "画像表示", .Key = "PlaneType", .Codes = {2, -1}},
    {.Kind = K::Colour, .Id = "1437", .Label = "表示色", .Key = "PlaneColor", .AutoColour = kPlaneGrey},
    {.Kind = K::ShowEdit, .Id = "1438", .Label = "画像ファイル名", .Key = "ImageFileName"},
    {.Kind = K::Button, .Id = "1439", .Label = "選択"},
    {.Kind = K::Check, .Id = "1431", .Label = "表示位置を指定する", .Key = "ImageSpecifyPositionFlg"},
    {.Kind = K::RealEdit,
     .Id = "1440",
     .Label = "画像左下：横位置",
     .Key = "ImagePosition0",
     .Element = 0,
     .Format = kFormatNumber},
    {.Kind = K::RealEdit,
     .Id = "1441",
     .Label = "画像左下：縦位置",
     .Key = "ImagePosition0",
     .Element = 1,
     .Format = kFormatNumber},
    {.Kind = K::RealEdit,
     .Id = "1208",
     .Label = "画像右上：横位置",
     .Key = "ImagePosition1",
     .Element = 0,
     .Format = kFormatNumber},
    {.Kind = K::RealEdit,
     .Id = "1209",
     .Label = "画像右上：縦位置",
     .Key = "ImagePosition1",
     .Element = 1,
     .Format = kFormatNumber},
    {.Kind = K::Check, .Id = "1432", .Label = "平面上にスケールを表示する", .Key = "PlaneScaleDrawFlg"},
    {.Kind = K::Check,
     .Id = "1442",
     .Label = "平面図で表示した場合、スケールの線を手前に表示する",
     .Key = "Plane2DScaleType"},
    {.Kind = K::GroupEnd},
};

// ---- 背景・ウインドウ ------------------------------------------------------------------------------
const PageRow kWindowRows[] = {
    {.Kind = K::Group, .Label = "背景・ウインドウの設定"},
    {.Kind = K::Check, .Id = "1413", .Label = "背景画像を表示する", .Key = "DrawFlg", .Section = "BackImageDraw"},
    {.Kind = K::ShowEdit, .Id = "1414", .Label = "背景画像ファイル名", .Key = "FileName", .Section = "BackImageDraw"},
    {.Kind = K::Button, .Id = "1412", .Label = "選択"},
    {.Kind = K::Colour, .Id = "1415", .Label = "背景の色", .Key = "BackColor", .AutoColour = kWhite},
    {.Kind = K::IntEdit, .Id = "1416", .Label = "ウインドウの大きさ：横", .Key = "WindowSize", .Element = 0, .Low = 1},
    {.Kind = K::IntEdit, .Id = "1417", .Label = "ウインドウの大きさ：縦", .Key = "WindowSize", .Element = 1, .Low = 1},
    {.Kind = K::GroupEnd},
};

// ---- タイトル ----------------------------------------------------------------------------------------
const PageRow kTitleRows[] = {
    {.Kind = K::Group, .Label = "タイトルの設定"},
    {.Kind = K::Check, .Id = "1383", .Label = "タイトルを表示する", .Key = "DrawFlg"},
    {.Kind = K::TextEdit, .Id = "1136", .Label = "タイトル", .Key = "Title"},
    {.Kind = K::FontName, .Id = "1273", .Label = "フォント", .Key = "FontName"},
    {.Kind = K::FontSize, .Id = "1274", .Label = "文字の大きさ", .Key = "FontSize"},
    {.Kind = K::Colour, .Id = "1263", .Label = "文字の色", .Key = "TitleColor"},
    {.Kind = K::RealEdit, .Id = "1202", .Label = "位置：横", .Key = "DrawPosition", .Element = 0, .Format = "%.0f"},
    {.Kind = K::RealEdit, .Id = "1201", .Label = "位置：縦", .Key = "DrawPosition", .Element = 1, .Format = "%.0f"},
    {.Kind = K::GroupEnd},
};

// ---- システム (the INI's settings) -------------------------------------------------------------------
const PageRow kSystemRows[] = {
    {.Kind = K::Group, .Label = "ファイル読み込み"},
    {.Kind = K::Check, .Id = "1307", .Label = "Tarvexファイルの設定データを有効にする", .Key = "ReadCsvSettingDataFlg"},
    {.Kind = K::Check,
     .Id = "1308",
     .Label = "ファイル読み込み後、スケールをリセットする",
     .Key = "ReadAfterScaleResetFlg"},
    {.Kind = K::GroupEnd},
    {.Kind = K::Group, .Label = "設定データ"},
    {.Kind = K::Check, .Id = "1309", .Label = "Windowサイズ変更を有効にする", .Key = "WindowSizeChangeFlg"},
    {.Kind = K::GroupEnd},
    {.Kind = K::Group, .Label = "マウスの回転方法"},
    {.Kind = K::Radio,
     .Id = "1442",
     .Label = "ビュー回転",
     .Key = "MouseRotateType",
     .Codes = {0, -1},
     .Section = "DrawData"},
    {.Kind = K::Radio,
     .Id = "1443",
     .Label = "XZ軸回転",
     .Key = "MouseRotateType",
     .Codes = {1, -1},
     .Section = "DrawData"},
    {.Kind = K::GroupEnd},
    {.Kind = K::Group, .Label = "キーボード設定"},
    {.Kind = K::RealEdit,
     .Id = "1446",
     .Label = "回転角度[deg]",
     .Key = "KeySettingRotateDelta",
     .Section = "DrawData"},
    {.Kind = K::GroupEnd},
};

// ==== page classes ==============================================================================

QLineEdit* Edit(const CSettingPage& p, const char* id) { return p.Control<QLineEdit>(id); }
// Shorthand lookups of a page's controls by their object name, which is the Id of the row that
// made them.
QCheckBox* Check(const CSettingPage& p, const char* id) { return p.Control<QCheckBox>(id); }

// 軸: the position edits stay editable with the axes at the origin, and what is typed there is
// kept for when they go back to their window position (the setting's own rule, made for the
// setting file, drops a position while the axes stand at the origin).
class CAxisPage : public CSettingPage {
 public:
  using CSettingPage::CSettingPage;

 protected:
  // Writes the two position edits into the axis position directly, so the values typed while the
  // axes stand at the origin are kept. Edit 1200 feeds x and edit 1199 feeds y, as in the row
  // table.
  void Applied(CGraphModel& g) const override {
    const char* ids[2] = {"1200", "1199"};
    for (int k = 0; k < 2; ++k) {
      QLineEdit* e = Edit(*this, ids[k]);
      // QLineEdit sets its modified flag only on user edits and clears it on setText. A position
      // that was only shown by Fill and never edited is therefore skipped here.
      if (!e->isModified()) continue;
      const QByteArray text = e->text().toUtf8();
      // Any result that is not finite is stored as 0.0 instead of being passed to the graph.
      const double v = ParseDouble(std::string_view(text.constData(), static_cast<size_t>(text.size())));
      (k == 0 ? g.AxisDraw.DrawPosition.x : g.AxisDraw.DrawPosition.y) = std::isfinite(v) ? v : 0.0;
    }
  }
};

// 凡例: the data range of the chosen quantity, the logarithm only where it is possible, the
// locks of the bounds and the exclusion of 絶対値 and 対数.
class CLegendPage : public CSettingPage {
 public:
  using CSettingPage::CSettingPage;

 protected:
  // Keeps copies of the colour map and of the value font's format, so Rules can format the data
  // range of whichever quantity the list shows without going back to the graph.
  void Filled(const CGraphModel& g) override {
    map_ = g.ColorMap;
    type_ = g.ContourBar.ValueFont.PrintValueType;
    figures_ = g.ContourBar.ValueFont.PrintValueFigures;
  }
  // Only list indexes 0 to 3 update the data range and the log box. An index of -1, meaning no
  // selection, leaves them as they are, but the locks below still run.
  void Rules() override {
    if (const int q = Control<QComboBox>("1211")->currentIndex(); q >= 0 && q <= 3) {
      ShowText(Edit(*this, "1289"), QString::fromStdString(FormatNumber(map_.DataMin[q], type_, figures_)));
      ShowText(Edit(*this, "1294"), QString::fromStdString(FormatNumber(map_.DataMax[q], type_, figures_)));
      Check(*this, "1296")->setVisible(map_.CanUseLog(q));
    }
    QCheckBox* log = Check(*this, "1296");
    QCheckBox* absolute = Check(*this, "1298");
    // When both arrive set, 絶対値で表示 wins.
    if (absolute->isChecked()) log->setChecked(false);
    log->setEnabled(!absolute->isChecked());
    if (log->isChecked()) absolute->setChecked(false);
    absolute->setEnabled(!log->isChecked());
    const bool autoScale = Check(*this, "1419")->isChecked();
    // The minimum edit is locked under auto scale or 絶対値; the maximum edit only under auto scale.
    SetLocked(Edit(*this, "1287"), autoScale || absolute->isChecked());
    SetLocked(Edit(*this, "1288"), autoScale);
  }

 private:
  CContourColorMap map_;
  // These defaults format the data range only until Filled replaces them with the graph's value
  // font settings.
  int type_ = 0, figures_ = 3;
};

// 色の設定: 初期値 and the live colour bar.
class CLegendColourPage : public CSettingPage {
 public:
  // The page has a single group, so findChild finds the group of the twenty colour rows, and its
  // layout is taken to be a grid. The bar goes in column 2 and spans rows 0 to 19, beside the
  // colour buttons.
  CLegendColourPage(const char* section, std::span<const PageRow> rows, const PageContext& context)
      : CSettingPage(section, rows, context) {
    bar_ = new CLegendColourBar(this);
    bar_->setObjectName(QStringLiteral("ColourBar"));
    // Beside the column of buttons, as tall as it.
    bar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* grid = static_cast<QGridLayout*>(findChild<QGroupBox*>()->layout());
    grid->addWidget(bar_, 0, 2, 20, 1);
    // Column 3 takes all spare width, so the buttons and the bar keep their natural width.
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(3, 1);
    // Each picker redraws the bar when its choice ends, so the bar follows unsaved edits.
    for (const char* id : kLegendColourIds)
      connect(Control<CColourPicker>(id), &CColourPicker::selectionEnded, this, [this] { ShowBar(); });
    // 初期値 resets only the twenty pickers to the default colours, using the same index mapping as
    // LegendColourRows, and redraws the bar. The graph changes only when the page is stored.
    connect(Control<QPushButton>("1256"), &QPushButton::clicked, this, [this] {
      for (int k = 0; k < 20; ++k)
        Control<CColourPicker>(kLegendColourIds[k])
            ->SetColour(QColor::fromRgb(Packed(CContourColorMap::DefaultLegendColor(19 - k))));
      ShowBar();
    });
  }

 protected:
  // Fill has set the pickers by this point, so the bar first shows the graph's own legend colours.
  void Filled(const CGraphModel&) override { ShowBar(); }

 private:
  // Walks k from 19 down to 0, so the list runs from Color01 (button 1388) first to Color20
  // (button 1410) last. That is the bottom-to-top order SetColours expects.
  void ShowBar() {
    std::vector<QColor> colours;
    for (int k = 19; k >= 0; --k) colours.push_back(Control<CColourPicker>(kLegendColourIds[k])->Colour());
    bar_->SetColours(std::move(colours));
  }
  CLegendColourBar* bar_;
};

// Ｘ/Ｙ/Ｚスケール: the caption, the data range and what the automatic scale would pick, the
// log box only where a logarithm is possible, and the locks of the figures and spacing edits.
class CAxisScalePage : public CSettingPage {
 public:
  // The three axis pages share one row table. Their caption is replaced here with the caption of
  // axis 0, 1 or 2. The 分割数 radio locks the edits as code 1, the 数値 radio as code 0. The auto box
  // reapplies the locks with the code the radios currently give.
  CAxisScalePage(int axis, const char* section, std::span<const PageRow> rows, const PageContext& context)
      : CSettingPage(section, rows, context), axis_(axis) {
    static const char* const kCaptions[] = {"Ｘスケールの設定", "Ｙスケールの設定", "Ｚスケールの設定"};
    findChild<QGroupBox*>(QStringLiteral("1406"))->setTitle(QString::fromUtf8(kCaptions[axis]));
    connect(Control<QRadioButton>("1445"), &QRadioButton::clicked, this, [this] { InputLocks(1); });
    connect(Control<QRadioButton>("1446"), &QRadioButton::clicked, this, [this] { InputLocks(0); });
    connect(Control<QCheckBox>("1408"), &QCheckBox::clicked, this, [this] { InputLocks(Code("ScaleInputTypeStep")); });
  }

 protected:
  // Shows the data range in the axis's own number format. It then runs the automatic scale on a
  // copy, so the graph's scale is not touched, and shows the range and step that copy would use.
  void Filled(const CGraphModel& g) override {
    const CAxisScale& a = g.Scales[axis_];
    const int type = a.ValueFont.PrintValueType, figures = a.ValueFont.PrintValueFigures;
    auto show = [](QLineEdit* e, double v, int t, int f) {
      ShowText(e, QString::fromStdString(FormatNumber(v, t, f)));
    };
    show(Edit(*this, "1397"), a.DataMin, type, figures);
    show(Edit(*this, "1399"), a.DataMax, type, figures);
    // What 自動スケール makes of this data with the page's other settings.
    CAxisScale automatic = a;
    automatic.AutoScaleFlg = true;
    automatic.ClearBoundTexts();
    automatic.ComputeAxisScale();
    QString text;
    // A collapsed automatic scale leaves the preview text empty.
    if (!automatic.CollapsedFlg)
      text = QStringLiteral("%1 ～ %2, 間隔 %3")
                 .arg(QString::fromStdString(FormatNumber(automatic.ScaleMin, type, figures)),
                      QString::fromStdString(FormatNumber(automatic.ScaleMax, type, figures)),
                      QString::fromStdString(FormatNumber(automatic.ScaleStep, type, figures)));
    ShowText(Edit(*this, "AutoScale"), text);
    // The log box is shown only when the axis reports that a logarithm is possible.
    Check(*this, "1404")->setVisible(a.LogPossibleFlg);
    // filled_ must be set before InputLocks, which does nothing until the page has been filled.
    filled_ = true;
    InputLocks(a.ScaleInputTypeStep);
  }
  // The decimal-places edit is unlocked only while the format list shows index 2 or 3, the two
  // formats note ※1 names.
  void Rules() override {
    const int format = Control<QComboBox>("1400")->currentIndex();
    SetLocked(Edit(*this, "1411"), format != 2 && format != 3);
  }

 private:
  // For code 1 (分割数), the count edits follow the auto box and the spacing edits stay locked; code
  // 0 (数値) reverses this. For example, code 0 with auto off locks 1291 and 1294 and leaves 1290
  // and 1293 editable. Other codes leave these four edits alone. The bound edits are locked
  // whenever auto is on.
  void InputLocks(int type) {
    if (!filled_) return;
    const bool autoScale = Check(*this, "1408")->isChecked();
    if (type == 1 || type == 0) {
      SetLocked(Edit(*this, "1291"), type == 1 ? autoScale : true);
      SetLocked(Edit(*this, "1294"), type == 1 ? autoScale : true);
      SetLocked(Edit(*this, "1290"), type == 1 ? true : autoScale);
      SetLocked(Edit(*this, "1293"), type == 1 ? true : autoScale);
    }
    SetLocked(Edit(*this, "1396"), autoScale);
    SetLocked(Edit(*this, "1398"), autoScale);
  }
  int axis_;
  bool filled_ = false;
};

// ＸＹ/ＸＺ/ＹＺ平面: the caption and the picture choice.
class CPlanePage : public CSettingPage {
 public:
  // The plane index runs from 0 to 2 for XY, XZ and YZ. The click handler keeps a reference to the
  // page context it was given and reads its callbacks at click time.
  CPlanePage(int plane, const char* section, std::span<const PageRow> rows, const PageContext& context)
      : CSettingPage(section, rows, context), plane_(plane) {
    static const char* const kCaptions[] = {"ＸＹ平面の設定", "ＸＺ平面の設定", "ＹＺ平面の設定"};
    findChild<QGroupBox*>(QStringLiteral("1433"))->setTitle(QString::fromUtf8(kCaptions[plane]));
    connect(Control<QPushButton>("1439"), &QPushButton::clicked, this, [this, &context] {
      // Nothing happens until Filled has stored the graph. After a choice, the file name is read
      // back from the graph and PictureTaken makes the dialog's snapshot keep that picture.
      if (!context.ChoosePlaneImage || !graph_) return;
      context.ChoosePlaneImage(plane_);
      ShowText(Edit(*this, "1438"), QString::fromStdString(graph_->ScalePlanes[plane_].ImageFileName));
      if (context.PictureTaken) context.PictureTaken();
    });
  }

 protected:
  // The graph is kept only so the click handler can read the chosen file name back.
  void Filled(const CGraphModel& g) override { graph_ = &g; }

 private:
  int plane_;
  const CGraphModel* graph_ = nullptr;
};

// 背景・ウインドウ: the background picture choice.
class CWindowPage : public CSettingPage {
 public:
  // Works like the plane page, but for the background picture: the chosen name is read back from
  // the graph and PictureTaken passes it to the snapshot.
  CWindowPage(const char* section, std::span<const PageRow> rows, const PageContext& context)
      : CSettingPage(section, rows, context) {
    connect(Control<QPushButton>("1412"), &QPushButton::clicked, this, [this, &context] {
      if (!context.ChooseBackImage || !graph_) return;
      context.ChooseBackImage();
      ShowText(Edit(*this, "1414"), QString::fromStdString(graph_->BackImage.FileName));
      if (context.PictureTaken) context.PictureTaken();
    });
  }

 protected:
  void Filled(const CGraphModel& g) override { graph_ = &g; }

 private:
  const CGraphModel* graph_ = nullptr;
};

// システム: a new rotation method starts from the oblique view.
class CSystemPage : public CSettingPage {
 public:
  using CSettingPage::CSettingPage;

 protected:
  // The rotation type is recorded once, when the page is filled.
  void Filled(const CGraphModel& g) override { filledRotateType_ = g.View.MouseRotateType; }
  // Compares the graph's current rotation type with the one seen at Fill and applies view preset 0
  // when they differ. The recorded type is never updated, so every later 適用 or OK after such a
  // change sets the preset again.
  void Applied(CGraphModel& g) const override {
    if (g.View.MouseRotateType != filledRotateType_) g.View.SetViewPreset(0);
  }

 private:
  int filledRotateType_ = 0;
};

}  // namespace

// Sections and rows of the frame and system pages. The three axis pages share kAxisRows'
// counterpart kAxisScaleRows and differ only in section; the three planes do the same with
// kPlaneRows. Other ids get a null section and no rows.
PageTable FramePageTable(int id) {
  switch (id) {
    case kPageAxis:
      return {id, "AxisDraw", kAxisRows};
    case kPageLegend:
      return {id, "ContourDraw", kLegendRows};
    case kPageLegendColor:
      return {id, "ContourColor", LegendColourRows()};
    case kPageScale:
      return {id, "ScaleDraw", kScaleRows};
    case kPageScaleX:
      return {id, "ScaleX", kAxisScaleRows};
    case kPageScaleY:
      return {id, "ScaleY", kAxisScaleRows};
    case kPageScaleZ:
      return {id, "ScaleZ", kAxisScaleRows};
    case kPagePlaneXY:
      return {id, "ScalePlaneDrawXY", kPlaneRows};
    case kPagePlaneXZ:
      return {id, "ScalePlaneDrawXZ", kPlaneRows};
    case kPagePlaneYZ:
      return {id, "ScalePlaneDrawYZ", kPlaneRows};
    case kPageWindow:
      return {id, "Window", kWindowRows};
    case kPageTitle:
      return {id, "TitleDraw", kTitleRows};
    case kPageSystem:
      return {id, "System", kSystemRows};
    default:
      return {id, nullptr, {}};
  }
}

// Chooses the page class for a frame id. The axis index is id - kPageScaleX, so ScaleY (32) gives
// 1; the plane index is id - kPagePlaneXY, in the same way. The scale and title pages use the
// plain table page. An id with no rows gives nullptr.
CSettingPage* MakeFramePage(int id, const PageContext& context) {
  const PageTable t = FramePageTable(id);
  switch (id) {
    case kPageAxis:
      return new CAxisPage(t.Section, t.Rows, context);
    case kPageLegend:
      return new CLegendPage(t.Section, t.Rows, context);
    case kPageLegendColor:
      return new CLegendColourPage(t.Section, t.Rows, context);
    case kPageScaleX:
    case kPageScaleY:
    case kPageScaleZ:
      return new CAxisScalePage(id - kPageScaleX, t.Section, t.Rows, context);
    case kPagePlaneXY:
    case kPagePlaneXZ:
    case kPagePlaneYZ:
      return new CPlanePage(id - kPagePlaneXY, t.Section, t.Rows, context);
    case kPageWindow:
      return new CWindowPage(t.Section, t.Rows, context);
    case kPageSystem:
      return new CSystemPage(t.Section, t.Rows, context);
    default:
      return t.Rows.empty() ? nullptr : new CSettingPage(t.Section, t.Rows, context);
  }
}

// Stores the colours and schedules a repaint; update() does not paint at once.
void CLegendColourBar::SetColours(std::vector<QColor> bottomToTop) {
  colours_ = std::move(bottomToTop);
  update();
}

// The rectangle is one pixel smaller, so the outline drawn last stays inside the widget. With no
// colours only the outline is drawn.
void CLegendColourBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  // One band per colour, Color01 at the bottom, as the legend shows twenty divisions.
  const int n = static_cast<int>(colours_.size());
  for (int i = 0; i < n; ++i) {
    // Band i runs from h·(n-1-i)/n to h·(n-i)/n, so bands follow one another with no gaps, and the
    // +1 makes each fill reach its lower edge. For example, with h = 199 and n = 20, band 0
    // (Color01) fills rows 189 to 199.
    const int top = r.top() + r.height() * (n - 1 - i) / n, bottom = r.top() + r.height() * (n - i) / n;
    p.fillRect(QRect(r.left(), top, r.width(), bottom - top + 1), colours_[i]);
  }
  // The outline uses the palette's text colour.
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(r);
}

}  // namespace tarvex
