// The rows of the command table and the toolbar's slots.
#include "desktop/CommandTable.h"

#include "model/ViewInteraction.h"

namespace tarvex {

namespace {

// kDirections and kModes begin with the exact text of kView followed by a slash, so their rows
// share the view menu's text as a prefix. Rows name their menu through these constants rather than
// literals, which keeps the same menu's text identical across all its rows.
constexpr const char* kFile = "ファイル(&F)";
constexpr const char* kDirections = "表示(&V)/ビュー方向";
constexpr const char* kModes = "表示(&V)/マウスによる変更";
constexpr const char* kView = "表示(&V)";
constexpr const char* kEdit = "編集(&E)";
constexpr const char* kSettings = "設定(&S)";
constexpr const char* kHelp = "ヘルプ(&H)";

using E = CommandEnable;
using C = CommandCheck;

// The settings item says F7, the key that opens the dialog (an older menu text said F6, a key
// that does nothing).
const CommandRow kRows[] = {
    {.id = kCmdOpen, .popup = kFile, .text = "開く(&O)", .shortcut = "Ctrl+O",
     .prompt = "グラフデータファイルを開きます", .tooltip = "開く", .icon = ":/icons/open.svg"},
    {.id = kCmdReload, .popup = kFile, .text = "再読み込み(&E)", .shortcut = "F5",
     .prompt = "開いているグラフデータファイルを読み込み直します", .tooltip = "再読み込み", .enable = E::kWithData,
     .icon = ":/icons/reload.svg"},
    {.id = kCmdAutoReload, .popup = kFile, .text = "自動再読み込み",
     .prompt = "開いているグラフデータファイルが書き換えられるたびに読み込み直します", .tooltip = "自動再読み込み",
     .check = C::kAutoReload},
    {.id = kCmdSave, .popup = kFile, .text = "保存(&S)", .shortcut = "Ctrl+S",
     .prompt = "グラフデータを設定と一緒にファイルへ保存します", .tooltip = "保存", .enable = E::kWithData,
     .icon = ":/icons/save.svg"},
    {.id = kCmdSaveImage, .popup = kFile, .text = "画像の保存(&I)",
     .prompt = "表示しているグラフを画像ファイルに保存します", .tooltip = "画像の保存", .enable = E::kWithData,
     .icon = ":/icons/save-image.svg"},
    {.id = kCmdSaveJob, .popup = kFile, .text = "ジョブとして保存(&J)...",
     .prompt = "表示しているグラフを、同じ画像を描き直すバッチファイルとして保存します",
     .tooltip = "ジョブとして保存", .enable = E::kWithData},
    {.id = kCmdClipboardData, .popup = kFile, .text = "クリップボードデータの読み込み", .shortcut = "Ctrl+V",
     .prompt = "クリップボードの表をグラフデータとして読み込みます", .tooltip = "クリップボードデータの読み込み"},
    {.id = kCmdBackImage, .popup = kFile, .text = "背景画像の読み込み(&B)",
     .prompt = "背景に表示する画像ファイルを読み込みます", .tooltip = "背景画像の読み込み", .enable = E::kWithData},
    {.id = kCmdRecentFiles, .popup = kFile, .text = "最近使ったﾌｧｲﾙ", .prompt = "このファイルを開きます",
     .tooltip = "最近使ったファイル", .separatorBefore = true},
    {.id = kCmdExit, .popup = kFile, .text = "終了(&X)", .prompt = "Tarvex を終了します", .tooltip = "終了",
     .separatorBefore = true},

    {.id = kCmdViewOblique, .popup = kDirections, .text = "XY斜め", .prompt = "斜め上から見た向きにします",
     .tooltip = "XY斜め", .enable = E::kWithData, .icon = ":/icons/view-oblique.svg", .viewPreset = 0},
    {.id = kCmdViewXYPlus, .popup = kDirections, .text = "XY面(プラス方向)", .prompt = "XY面をZのプラス側から見ます",
     .tooltip = "XY面(プラス方向)", .enable = E::kWithData, .icon = ":/icons/view-xy-plus.svg", .viewPreset = 2},
    {.id = kCmdViewXYMinus, .popup = kDirections, .text = "XY面(マイナス方向)",
     .prompt = "XY面をZのマイナス側から見ます", .tooltip = "XY面(マイナス方向)", .enable = E::kWithData,
     .icon = ":/icons/view-xy-minus.svg", .viewPreset = 1},
    {.id = kCmdViewXZPlus, .popup = kDirections, .text = "XZ面(プラス方向)", .prompt = "XZ面をYのプラス側から見ます",
     .tooltip = "XZ面(プラス方向)", .enable = E::kWithData, .icon = ":/icons/view-xz-plus.svg", .viewPreset = 4},
    {.id = kCmdViewXZMinus, .popup = kDirections, .text = "XZ面(マイナス方向)",
     .prompt = "XZ面をYのマイナス側から見ます", .tooltip = "XZ面(マイナス方向)", .enable = E::kWithData,
     .icon = ":/icons/view-xz-minus.svg", .viewPreset = 3},
    {.id = kCmdViewYZPlus, .popup = kDirections, .text = "YZ面(プラス方向)", .prompt = "YZ面をXのプラス側から見ます",
     .tooltip = "YZ面(プラス方向)", .enable = E::kWithData, .icon = ":/icons/view-yz-plus.svg", .viewPreset = 6},
    {.id = kCmdViewYZMinus, .popup = kDirections, .text = "YZ面(マイナス方向)",
     .prompt = "YZ面をXのマイナス側から見ます", .tooltip = "YZ面(マイナス方向)", .enable = E::kWithData,
     .icon = ":/icons/view-yz-minus.svg", .viewPreset = 5},

    // The mode commands answer the function keys as they always have, with data or without.
    {.id = kCmdMouseMove, .popup = kModes, .text = "グラフの移動", .shortcut = "F1",
     .prompt = "マウス左ボタンのドラッグでグラフを移動します", .tooltip = "グラフの移動",
     .icon = ":/icons/mouse-move.svg", .mouseMode = kMouseMove, .check = C::kMouseMode},
    {.id = kCmdMouseRotate, .popup = kModes, .text = "グラフの回転", .shortcut = "F3",
     .prompt = "マウス左ボタンのドラッグでグラフを回転します", .tooltip = "グラフの回転",
     .icon = ":/icons/mouse-rotate.svg", .mouseMode = kMouseRotate, .check = C::kMouseMode},
    {.id = kCmdMouseZoom, .popup = kModes, .text = "グラフの拡大・縮小", .shortcut = "F2",
     .prompt = "マウス左ボタンのドラッグでグラフを拡大・縮小します", .tooltip = "グラフの拡大・縮小",
     .icon = ":/icons/mouse-zoom.svg", .mouseMode = kMouseZoom, .check = C::kMouseMode},
    {.id = kCmdMouseAxisMove, .popup = kModes, .text = "軸の移動", .shortcut = "F8",
     .prompt = "マウス左ボタンのドラッグで軸を移動します", .tooltip = "軸の移動", .icon = ":/icons/axes-move.svg",
     .mouseMode = kMouseAxisMove, .check = C::kMouseMode},
    {.id = kCmdMouseAxisSize, .popup = kModes, .text = "軸の拡大・縮小", .shortcut = "F9",
     .prompt = "マウス左ボタンのドラッグで軸を拡大・縮小します", .tooltip = "軸の拡大・縮小",
     .icon = ":/icons/axes-size.svg", .mouseMode = kMouseAxisSize, .check = C::kMouseMode},
    {.id = kCmdMouseLegendMove, .popup = kModes, .text = "凡例の移動", .shortcut = "F11",
     .prompt = "マウス左ボタンのドラッグで凡例を移動します", .tooltip = "凡例の移動",
     .icon = ":/icons/legend-move.svg", .mouseMode = kMouseLegendMove, .check = C::kMouseMode},
    {.id = kCmdMouseLegendSize, .popup = kModes, .text = "凡例の拡大・縮小", .shortcut = "F12",
     .prompt = "マウス左ボタンのドラッグで凡例を拡大・縮小します", .tooltip = "凡例の拡大・縮小",
     .icon = ":/icons/legend-size.svg", .mouseMode = kMouseLegendSize, .check = C::kMouseMode},
    {.id = kCmdMousePointInfo, .popup = kModes, .text = "選択点情報",
     .prompt = "クリックした点の番号・座標・値を表示します", .tooltip = "選択点情報",
     .icon = ":/icons/point-info.svg", .mouseMode = kMousePointInfo, .check = C::kMouseMode},

    {.id = kCmdFit, .popup = kView, .text = "フィット", .shortcut = "F",
     .prompt = "グラフ全体がウインドウに収まるようにします", .tooltip = "フィット", .enable = E::kWithData,
     .icon = ":/icons/fit.svg"},
    {.id = kCmdSection, .popup = kView, .text = "断面表示", .prompt = "断面表示の設定を開きます",
     .tooltip = "断面表示", .enable = E::kWithData, .icon = ":/icons/section.svg", .check = C::kSection},
    {.id = kCmdToolBar, .popup = kView, .text = "ツールバー(&T)", .prompt = "ツールバーの表示・非表示を切り替えます",
     .tooltip = "ツールバー", .separatorBefore = true, .check = C::kToolBar},
    {.id = kCmdStatusBar, .popup = kView, .text = "ステータスバー(&S)",
     .prompt = "ステータスバーの表示・非表示を切り替えます", .tooltip = "ステータスバー", .check = C::kStatusBar},

    {.id = kCmdCopy, .popup = kEdit, .text = "コピー(&C)", .shortcut = "Ctrl+C",
     .prompt = "表示しているグラフを画像としてクリップボードにコピーします", .tooltip = "コピー",
     .enable = E::kWithData, .icon = ":/icons/copy.svg"},

    {.id = kCmdSettings, .popup = kSettings, .text = "設定(&S)", .shortcut = "F7",
     .prompt = "グラフの表示設定を変更します", .tooltip = "設定", .enable = E::kWithData,
     .icon = ":/icons/settings.svg"},
    {.id = kCmdOpenSetting, .popup = kSettings, .text = "設定ファイルを開く(&O)",
     .prompt = "設定ファイルを読み込んで適用します", .tooltip = "設定ファイルを開く", .enable = E::kWithData},
    {.id = kCmdSaveSetting, .popup = kSettings, .text = "設定ファイルの保存(&S)",
     .prompt = "現在の設定を設定ファイルに保存します", .tooltip = "設定ファイルの保存", .enable = E::kWithData},

    {.id = kCmdAbout, .popup = kHelp, .text = "バージョン情報(&A)...",
     .prompt = "プログラムの情報とバージョンを表示します", .tooltip = "バージョン情報"},

    {.id = kCmdMarkerDelete, .popup = kMarkerMenu, .text = "削除", .prompt = "この選択点のマーカーを削除します"},
    {.id = kCmdMarkerCopyTable, .popup = kMarkerMenu, .text = "選択点を表としてコピー",
     .prompt = "すべての選択点の番号・座標・値をタブ区切りの表としてクリップボードにコピーします"},
};

// The cross-section button follows the classic slots at the end.
const int kToolbar[] = {
    kCmdOpen, kCmdReload, 0, kCmdSave, 0, kCmdSaveImage, 0, kCmdCopy, 0, kCmdSettings, 0,
    kCmdMouseMove, kCmdMouseZoom, kCmdMouseRotate, 0, kCmdMouseAxisMove, kCmdMouseAxisSize, 0,
    kCmdMouseLegendMove, kCmdMouseLegendSize, 0, kCmdMousePointInfo, 0, kCmdFit, 0,
    kCmdViewOblique, 0, kCmdViewXYPlus, kCmdViewXYMinus, kCmdViewXZPlus, kCmdViewXZMinus, kCmdViewYZPlus,
    kCmdViewYZMinus, 0, kCmdSection,
};

}  // namespace

// Returns a view straight into the static kRows array, in table order: the file rows first and the
// two marker rows last. The array lives for the whole run, so a caller may keep the span or
// pointers taken from it.
std::span<const CommandRow> CommandRows() { return kRows; }

// Looks a command up by id in the 36-row table. A null return means no row has that id. A found
// pointer points into kRows and stays valid for the rest of the run.
const CommandRow* FindCommand(int id) {
  // A linear scan in table order is cheap at this size. If two rows ever shared an id, only the
  // earlier one would be found.
  for (const CommandRow& r : kRows)
    if (r.id == id) return &r;
  // This is also the result for toolbar slot values that match no row, such as the zeros in
  // kToolbar, unless some row's id is 0.
  return nullptr;
}

// Builds the menu item label as the row's text, followed by a tab and the shortcut when the row
// has one. For example, the open row gives "開く(&O)\tCtrl+O", while the auto-reload row has no
// shortcut and gives its text alone. row.text must not be null, because constructing a std::string
// from a null pointer is undefined.
std::string MenuText(const CommandRow& row) {
  std::string text = row.text;
  // Only a null shortcut is skipped. An empty but non-null string would still append a tab with
  // nothing after it.
  if (row.shortcut) text.append("\t").append(row.shortcut);
  return text;
}

// Returns the 35 toolbar slots in display order, independent of the table's order. The mouse-mode
// buttons run Move, Zoom, Rotate here, matching F1, F2 and F3, while the table lists rotate before
// zoom. The zeros fall between command groups, so a caller walking the slots has to handle them
// apart from real command ids. The marker, exit and several other commands have no slot at all.
std::span<const int> ToolbarSlots() { return kToolbar; }

}  // namespace tarvex
