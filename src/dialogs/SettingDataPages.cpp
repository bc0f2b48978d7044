// The data element pages. Control ids are the object names the tests look for; codes are those
// of the settings (PointType, LineType, ...).
#include "dialogs/SettingDataPages.h"

namespace tarvex {

namespace {

using K = RowKind;

// The colour packed as 0xRRGGBB that the surface, bubble and bar colour rows get as their
// AutoColour. The other colour rows of these tables leave AutoColour at the PageRow default.
constexpr unsigned kRed = 0xFF0000;

// ---- コンター ------------------------------------------------------------------------------------
const PageRow kContourRows[] = {
    {K::Group, nullptr, "コンター設定"},
    {K::Columns},
    {K::Group, nullptr, "面の設定"},
    {K::Radio, "1353", "表示なし", "SurfaceType", 0, {0, -1}},
    {K::Radio, "1354", "固定色で表示", "SurfaceType", 0, {1, -1}},
    {K::Radio, "1355", "コンター表示", "SurfaceType", 0, {2, -1}},
    {.Kind = K::Colour, .Id = "1166", .Label = "表示色", .Key = "SurfaceColor", .AutoColour = kRed},
    {K::Check, "1418", "影を表示する", "SurfaceShadeFlg"},
    {K::GroupEnd},
    {K::NextColumn},
    {K::Group, nullptr, "コンターラインの設定"},
    {K::Radio, "1359", "表示なし", "ContourLineType", 0, {0, -1}},
    {K::Radio, "1360", "固定色で表示", "ContourLineType", 0, {1, -1}},
    {K::Radio, "1361", "コンター表示", "ContourLineType", 0, {2, -1}},
    {K::Colour, "1168", "表示色", "ContourLineColor"},
    {K::RealEdit, "1209", "線の太さ", "ContourLineWidth"},
    {K::GroupEnd},
    {K::ColumnsEnd},
    {K::GroupEnd},
};

// ---- ワイヤーフレーム ----------------------------------------------------------------------------
const PageRow kWireFrameRows[] = {
    {K::Group, nullptr, "ワイヤーフレームの設定"},
    {K::Radio, "1356", "表示なし", "WireFrameType", 0, {0, -1}},
    {K::Radio, "1357", "固定色で表示", "WireFrameType", 0, {1, -1}},
    {K::Radio, "1358", "コンター表示", "WireFrameType", 0, {2, -1}},
    {K::Colour, "1167", "表示色", "WireFrameColor"},
    {K::RealEdit, "1208", "線の太さ", "WireFrameWidth"},
    {K::GroupEnd},
};

// ---- バブル・点 ----------------------------------------------------------------------------------
// PointType comes from the radio buttons and the list together: the point buttons stand for the
// pixel code or the circle code, whichever the list shows.
const PageRow kPointRows[] = {
    {K::Group, nullptr, "バブル・点の設定"},
    {K::Radio, "1353", "表示なし", "PointType", 0, {0, -1}},
    {K::Columns},
    {K::Group, nullptr, "バブル"},
    {K::Radio, "1354", "固定色で表示", "PointType", 0, {3, -1}},
    {K::Radio, "1355", "コンター色で表示", "PointType", 0, {4, -1}},
    {.Kind = K::Colour, .Id = "1358", .Label = "表示色", .Key = "BubbleColor", .AutoColour = kRed},
    {.Kind = K::RealEdit, .Id = "1359", .Label = "最小半径", .Key = "BubbleSizeMin", .Low = 1},
    {.Kind = K::RealEdit, .Id = "1360", .Label = "最大半径", .Key = "BubbleSizeMax", .Low = 1},
    {.Kind = K::IntEdit, .Id = "1361", .Label = "表示分割数(8～)", .Key = "BubbleSubdivNumber", .Low = 8},
    {K::Check, "1362", "半径をｽｹｰﾙと同じにする", "BubbleRadiusType"},
    {K::Note, nullptr, "LOGｽｹｰﾙ選択時は、無効"},
    {K::Note, nullptr, "※10万データ以上は点表示になります"},
    {K::GroupEnd},
    {K::NextColumn},
    {K::Group, nullptr, "点"},
    {K::Radio, "1356", "固定色で表示", "PointType", 0, {1, 5}},
    {K::Radio, "1357", "コンター色で表示", "PointType", 0, {2, 6}},
    {.Kind = K::VariantList, .Id = "1423", .Label = "表示方法", .Key = "PointType", .Entries = "ピクセル|円"},
    {K::Colour, "1167", "表示色", "PointColor"},
    {K::RealEdit, "1148", "点の大きさ", "PointSize"},
    {K::GroupEnd},
    {K::ColumnsEnd},
    {K::GroupEnd},
};

// ---- 点 (colour points) -------------------------------------------------------------------------
const PageRow kPointColorRows[] = {
    {K::Group, nullptr, "点の設定"},
    {K::Radio, "1353", "表示なし", "PointType", 0, {0, -1}},
    {K::Radio, "1356", "固定色で表示", "PointType", 0, {1, 5}},
    {K::Radio, "1357", "データ色で表示", "PointType", 0, {2, 6}},
    {.Kind = K::VariantList, .Id = "1423", .Label = "表示方法", .Key = "PointType", .Entries = "ピクセル|円"},
    {K::Colour, "1167", "表示色", "PointColor"},
    {K::RealEdit, "1148", "点の大きさ", "PointSize"},
    {K::GroupEnd},
};

// ---- ベクトル ------------------------------------------------------------------------------------
const PageRow kVectorRows[] = {
    {K::Group, nullptr, "ベクトルの設定"},
    {K::Radio, "1420", "固定色で表示", "VectorType", 0, {1, -1}},
    {K::Radio, "1421", "コンター色で表示", "VectorType", 0, {2, -1}},
    {K::Colour, "1422", "表示色", "VectorColor"},
    {.Kind = K::RealEdit, .Id = "1363", .Label = "最小サイズ", .Key = "SizeMin", .ReadOnlyWhen = "1444"},
    {.Kind = K::RealEdit, .Id = "1364", .Label = "最大サイズ", .Key = "SizeMax", .ReadOnlyWhen = "1444"},
    {K::RealEdit, "1365", "線の太さ", "Width"},
    {K::RealEdit, "1366", "矢印の大きさ", "ArrowSize"},
    {K::RealEdit, "1367", "矢印の角度(deg)", "ArrowAngle"},
    {K::Check, "1444", "ベクトルの大きさをスケールと同じにする", "VectorSizeType"},
    {K::GroupEnd},
};

// ---- 棒グラフ・垂線 ------------------------------------------------------------------------------
const PageRow kLineRows[] = {
    {K::Group, nullptr, "棒グラフ・垂線の設定"},
    {K::Radio, "1368", "表示なし", "LineType", 0, {0, -1}},
    {K::Columns},
    {K::Group, nullptr, "棒グラフ"},
    {K::Radio, "1369", "固定色で表示", "LineType", 0, {3, -1}},
    {K::Radio, "1370", "コンター色で表示", "LineType", 0, {4, -1}},
    {.Kind = K::Colour, .Id = "1380", .Label = "表示色", .Key = "BarColor", .AutoColour = kRed},
    {K::AxisList, "1376", "棒グラフの方向", "BarDirectionType"},
    {K::RealEdit, "1377", "X方向の大きさ", "BarSize", 0},
    {K::RealEdit, "1374", "Y方向の大きさ", "BarSize", 1},
    {K::RealEdit, "1378", "Z方向の大きさ", "BarSize", 2},
    {K::Check, "1379", "輪郭を表示する", "BarFrameFlg"},
    {K::RealEdit, "1381", "輪郭の太さ", "BarFrameWidth"},
    {K::Colour, "1359", "輪郭の色", "BarFrameColor"},
    {K::GroupEnd},
    {K::NextColumn},
    {K::Group, nullptr, "垂線"},
    {K::Radio, "1371", "固定色で表示", "LineType", 0, {1, -1}},
    {K::Radio, "1372", "コンター色で表示", "LineType", 0, {2, -1}},
    {K::Colour, "1382", "表示色", "LineColor"},
    {K::AxisList, "1375", "垂線の方向", "LineDirectionType"},
    {K::RealEdit, "1373", "線の太さ", "LineWidth"},
    {K::GroupEnd},
    {K::ColumnsEnd},
    {K::GroupEnd},
};

}  // namespace

// Gives each data page id its settings section and its row table. The tables are namespace-scope
// arrays, so the span in the result stays valid for the whole program. Several pages share one
// section: contour and wireframe both use GraphContour, and the two point pages both use
// GraphPoint. BuildPages builds a plain CSettingPage for every id that gets rows here.
PageTable DataPageTable(int id) {
  switch (id) {
    case kPageContour:
      // Contour and wireframe edit different keys of the same GraphContour section, so storing one
      // page does not overwrite the other's keys.
      return {id, "GraphContour", kContourRows};
    case kPageWireFrame:
      return {id, "GraphContour", kWireFrameRows};
    case kPagePoint:
      // Both point pages edit PointType in GraphPoint. BuildTree offers kPagePoint for the grid,
      // mesh, scatter and vector-point structures and kPagePointColor only for colour points. At
      // most one of the two is in the tree, and ApplyPages stores only pages that are in the tree.
      return {id, "GraphPoint", kPointRows};
    case kPagePointColor:
      return {id, "GraphPoint", kPointColorRows};
    case kPageVector:
      return {id, "GraphVector", kVectorRows};
    case kPageLine:
      return {id, "GraphLine", kLineRows};
    default:
      // Frame and system ids fall through to here. For example, DataPageTable(kPageAxis) gives
      // {10, nullptr, empty}, and the empty span tells BuildPages to ask MakeFramePage for that
      // page instead.
      return {id, nullptr, {}};
  }
}

}  // namespace tarvex
