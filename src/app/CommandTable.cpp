// The rows of the command table and the toolbar's slots.
#include "app/CommandTable.h"

#include <array>

#include "view/ViewInteraction.h"

namespace tarvex {

namespace {

// Menu paths for the rows below. kDirections and kModes repeat kView's 表示(&V) text followed by a
// slash and a further name, so view-direction and mouse-mode rows carry a two-part path while the
// view menu's other rows carry kView alone.
constexpr const char* kFile = "ファイル(&F)";
constexpr const char* kDirections = "表示(&V)/ビュー方向";
// Rows under this path carry their kMouse* mode value after the icon, where other rows give -1 or
// leave that field out.
constexpr const char* kModes = "表示(&V)/マウスによる変更";
// Fit and the cross-section row are enabled only with data (E::kWithData), while the tool bar and
// status bar toggles use E::kAlways.
constexpr const char* kView = "表示(&V)";
constexpr const char* kEdit = "編集(&E)";
constexpr const char* kSettings = "設定(&S)";
constexpr const char* kHelp = "ヘルプ(&H)";

using E = CommandEnable;

// The settings item says F7, the key that opens the dialog (an older menu text said F6, a key
// that does nothing).
const CommandRow kRows[] = {
    {kCmdOpen, kFile, "開く(&O)\tCtrl+O", "Ctrl+O", "グラフデータファイルを開きます", "開く", E::kAlways,
     ":/icons/open.svg"},
    {kCmdReload, kFile, "再読み込み(&E)\tF5", "F5", "開いているグラフデータファイルを読み込み直します",
     "再読み込み", E::kWithData, ":/icons/reload.svg"},
    {kCmdAutoReload, kFile, "自動再読み込み", nullptr,
     "開いているグラフデータファイルが書き換えられるたびに読み込み直します", "自動再読み込み", E::kAlways, nullptr, -1,
     false, true},
    {kCmdSave, kFile, "保存(&S)\tCtrl+S", "Ctrl+S", "グラフデータを設定と一緒にファイルへ保存します", "保存",
     E::kWithData, ":/icons/save.svg"},
    {kCmdSaveImage, kFile, "画像の保存(&I)", nullptr, "表示しているグラフを画像ファイルに保存します", "画像の保存",
     E::kWithData, ":/icons/save-image.svg"},
    {kCmdSaveJob, kFile, "ジョブとして保存(&J)...", nullptr,
     "表示しているグラフを、同じ画像を描き直すバッチファイルとして保存します", "ジョブとして保存", E::kWithData},
    {kCmdClipboardData, kFile, "クリップボードデータの読み込み\tCtrl+V", "Ctrl+V",
     "クリップボードの表をグラフデータとして読み込みます", "クリップボードデータの読み込み", E::kAlways},
    {kCmdBackImage, kFile, "背景画像の読み込み(&B)", nullptr, "背景に表示する画像ファイルを読み込みます",
     "背景画像の読み込み", E::kWithData},
    {kCmdRecentFiles, kFile, "最近使ったﾌｧｲﾙ", nullptr, "このファイルを開きます", "最近使ったファイル", E::kAlways,
     nullptr, -1, true},
    {kCmdExit, kFile, "終了(&X)", nullptr, "Tarvex を終了します", "終了", E::kAlways, nullptr, -1, true},

    {kCmdViewOblique, kDirections, "XY斜め", nullptr, "斜め上から見た向きにします", "XY斜め", E::kWithData,
     ":/icons/view-oblique.svg"},
    {kCmdViewXYPlus, kDirections, "XY面(プラス方向)", nullptr, "XY面をZのプラス側から見ます", "XY面(プラス方向)",
     E::kWithData, ":/icons/view-xy-plus.svg"},
    {kCmdViewXYMinus, kDirections, "XY面(マイナス方向)", nullptr, "XY面をZのマイナス側から見ます",
     "XY面(マイナス方向)", E::kWithData, ":/icons/view-xy-minus.svg"},
    {kCmdViewXZPlus, kDirections, "XZ面(プラス方向)", nullptr, "XZ面をYのプラス側から見ます", "XZ面(プラス方向)",
     E::kWithData, ":/icons/view-xz-plus.svg"},
    {kCmdViewXZMinus, kDirections, "XZ面(マイナス方向)", nullptr, "XZ面をYのマイナス側から見ます",
     "XZ面(マイナス方向)", E::kWithData, ":/icons/view-xz-minus.svg"},
    {kCmdViewYZPlus, kDirections, "YZ面(プラス方向)", nullptr, "YZ面をXのプラス側から見ます", "YZ面(プラス方向)",
     E::kWithData, ":/icons/view-yz-plus.svg"},
    {kCmdViewYZMinus, kDirections, "YZ面(マイナス方向)", nullptr, "YZ面をXのマイナス側から見ます",
     "YZ面(マイナス方向)", E::kWithData, ":/icons/view-yz-minus.svg"},

    {kCmdMouseMove, kModes, "グラフの移動", nullptr, "マウス左ボタンのドラッグでグラフを移動します", "グラフの移動",
     E::kAlways, ":/icons/mouse-move.svg", kMouseMove},
    {kCmdMouseRotate, kModes, "グラフの回転", nullptr, "マウス左ボタンのドラッグでグラフを回転します", "グラフの回転",
     E::kAlways, ":/icons/mouse-rotate.svg", kMouseRotate},
    {kCmdMouseZoom, kModes, "グラフの拡大・縮小", nullptr, "マウス左ボタンのドラッグでグラフを拡大・縮小します",
     "グラフの拡大・縮小", E::kAlways, ":/icons/mouse-zoom.svg", kMouseZoom},
    {kCmdMouseAxisMove, kModes, "軸の移動", nullptr, "マウス左ボタンのドラッグで軸を移動します", "軸の移動",
     E::kAlways, ":/icons/axes-move.svg", kMouseAxisMove},
    {kCmdMouseAxisSize, kModes, "軸の拡大・縮小", nullptr, "マウス左ボタンのドラッグで軸を拡大・縮小します",
     "軸の拡大・縮小", E::kAlways, ":/icons/axes-size.svg", kMouseAxisSize},
    {kCmdMouseLegendMove, kModes, "凡例の移動", nullptr, "マウス左ボタンのドラッグで凡例を移動します", "凡例の移動",
     E::kAlways, ":/icons/legend-move.svg", kMouseLegendMove},
    {kCmdMouseLegendSize, kModes, "凡例の拡大・縮小", nullptr, "マウス左ボタンのドラッグで凡例を拡大・縮小します",
     "凡例の拡大・縮小", E::kAlways, ":/icons/legend-size.svg", kMouseLegendSize},
    {kCmdMousePointInfo, kModes, "選択点情報", nullptr, "クリックした点の番号・座標・値を表示します", "選択点情報",
     E::kAlways, ":/icons/point-info.svg", kMousePointInfo},

    {kCmdFit, kView, "フィット\tF", "F", "グラフ全体がウインドウに収まるようにします", "フィット", E::kWithData,
     ":/icons/fit.svg"},
    {kCmdSection, kView, "断面表示", nullptr, "断面表示の設定を開きます", "断面表示", E::kWithData,
     ":/icons/section.svg", -1, false, true},
    {kCmdToolBar, kView, "ツールバー(&T)", nullptr, "ツールバーの表示・非表示を切り替えます", "ツールバー", E::kAlways,
     nullptr, -1, true, true},
    {kCmdStatusBar, kView, "ステータスバー(&S)", nullptr, "ステータスバーの表示・非表示を切り替えます",
     "ステータスバー", E::kAlways, nullptr, -1, false, true},

    {kCmdCopy, kEdit, "コピー(&C)\tCtrl+C", "Ctrl+C", "表示しているグラフを画像としてクリップボードにコピーします",
     "コピー", E::kWithData, ":/icons/copy.svg"},

    {kCmdSettings, kSettings, "設定(&S)\tF7", "F7", "グラフの表示設定を変更します", "設定", E::kWithData,
     ":/icons/settings.svg"},
    {kCmdOpenSetting, kSettings, "設定ファイルを開く(&O)", nullptr, "設定ファイルを読み込んで適用します",
     "設定ファイルを開く", E::kWithData},
    {kCmdSaveSetting, kSettings, "設定ファイルの保存(&S)", nullptr, "現在の設定を設定ファイルに保存します",
     "設定ファイルの保存", E::kWithData},

    {kCmdAbout, kHelp, "バージョン情報(&A)...", nullptr, "プログラムの情報とバージョンを表示します", "バージョン情報",
     E::kAlways},
};

// The cross-section button follows the classic slots at the end.
constexpr std::array<int, 35> kToolbar = {
    kCmdOpen,           kCmdReload,         0,          kCmdSave,          0,
    kCmdSaveImage,      0,                  kCmdCopy,   0,                 kCmdSettings,
    0,                  kCmdMouseMove,      kCmdMouseZoom, kCmdMouseRotate, 0,
    kCmdMouseAxisMove,  kCmdMouseAxisSize,  0,          kCmdMouseLegendMove, kCmdMouseLegendSize,
    0,                  kCmdMousePointInfo, 0,          kCmdFit,           0,
    kCmdViewOblique,    0,                  kCmdViewXYPlus, kCmdViewXYMinus, kCmdViewXZPlus,
    kCmdViewXZMinus,    kCmdViewYZPlus,     kCmdViewYZMinus, 0,            kCmdSection,
};

}  // namespace

// The span covers kRows, which has static storage, so it stays valid for the whole run. Rows come
// in the order written above, grouped by menu path from the file menu to the help menu.
std::span<const CommandRow> CommandRows() { return kRows; }

// Linear search over the rows, returning the first row whose id matches; the table has only a few
// dozen rows.
const CommandRow* FindCommand(int id) {
  for (const CommandRow& r : kRows)
    if (r.id == id) return &r;
  // Any id absent from kRows gives nullptr, so callers must check before use.
  return nullptr;
}

// Returns kToolbar's 35 entries in left-to-right order: command ids with zero entries between
// groups (for example between kCmdReload and kCmdSave), and the cross-section button last.
// std::array's declared size must match the list: extra initializers fail to compile and missing
// ones leave trailing zeros, so a new slot needs the 35 raised with it.
std::span<const int> ToolbarSlots() { return kToolbar; }

}  // namespace tarvex
