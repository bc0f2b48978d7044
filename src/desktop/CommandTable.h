// The desktop's command vocabulary in one table: every command's id, where its menu item sits,
// its menu text, its shortcut, its status-bar prompt and tooltip and when it is enabled. The
// main window builds its menus, toolbar, shortcuts, check marks and status-bar help from these
// rows alone; the toolbar's slot order is the second table here. A new command is an id, a row
// and a handler.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

namespace tarvex {

// Command ids, as the program has always numbered them.
enum CommandId : int {
  kCmdOpen = 57601,
  kCmdReload = 32785,
  kCmdSave = 32793,
  kCmdSaveImage = 32771,
  kCmdClipboardData = 32820,
  kCmdBackImage = 32821,
  kCmdRecentFiles = 57616,  // the first entry of the recent-file list (57616-57631)
  kCmdExit = 57665,
  kCmdViewOblique = 32788,
  kCmdViewXYPlus = 32839,
  kCmdViewXYMinus = 32836,
  kCmdViewXZPlus = 32840,
  kCmdViewXZMinus = 32837,
  kCmdViewYZPlus = 32841,
  kCmdViewYZMinus = 32838,
  kCmdMouseMove = 32775,
  kCmdMouseRotate = 32774,
  kCmdMouseZoom = 32780,
  kCmdMouseAxisMove = 32813,
  kCmdMouseAxisSize = 32814,
  kCmdMouseLegendMove = 32816,
  kCmdMouseLegendSize = 32815,
  kCmdMousePointInfo = 32882,
  kCmdFit = 32872,
  kCmdSection = 32877,
  kCmdToolBar = 59392,
  kCmdStatusBar = 59393,
  kCmdCopy = 57634,
  kCmdSettings = 32822,
  kCmdOpenSetting = 32860,
  kCmdSaveSetting = 32861,
  kCmdAbout = 57664,
  kCmdSaveJob = 32900,     // the view as a batch job (data, settings, picture)
  kCmdAutoReload = 32901,  // reload the data file whenever it changes (a check item)

  kCmdMarkerDelete = 32885,     // the marker menu: delete the right-clicked marker
  kCmdMarkerCopyTable = 32886,  // the marker menu: copy every marker as a table
};

// When a command can be used.
enum class CommandEnable {
  kAlways,    // opening, the clipboard, the mouse modes, the bars, exit, the About box
  kWithData,  // everything that works on loaded data
};

// What an item's check mark follows; the frame reads each state where it lives.
enum class CommandCheck {
  kNone,
  kMouseMode,  // the left button's mode is the row's mouseMode
  kSection,    // the cross-section is shown
  kToolBar,    // the bar is shown
  kStatusBar,
  kAutoReload,  // the data file is watched
};

// The popup of the view's right-click menu on a point label; its rows are not in the menu bar. An
// array, so that the rows and every comparison share its one address (equal literals need not).
inline constexpr char kMarkerMenu[] = "選択点マーカー";

struct CommandRow {
  int id;
  // Popup path of the menu item, levels separated by '/' (kMarkerMenu: the view's label menu).
  const char* popup;
  // Menu text without the shortcut; MenuText adds it.
  const char* text;
  // The shortcut in Qt's portable key text ("Ctrl+O", "F5"); nullptr for none.
  const char* shortcut = nullptr;
  // The status-bar help while the item or its toolbar button is highlighted, and the button's
  // tooltip.
  const char* prompt = "";
  const char* tooltip = "";
  CommandEnable enable = CommandEnable::kAlways;
  // The picture of the item and its toolbar button, a resource path (":/icons/open.svg");
  // nullptr for a text-only item.
  const char* icon = nullptr;
  // The left-button mode a mode command selects; -1 for others.
  int mouseMode = -1;
  // The view direction a direction command applies; -1 for others.
  int viewPreset = -1;
  // A separator line goes above the item.
  bool separatorBefore = false;
  CommandCheck check = CommandCheck::kNone;
};

// Menu items in menu order; popups appear in the order of their first item.
std::span<const CommandRow> CommandRows();
// The row of a command id; nullptr for an id not in the table.
const CommandRow* FindCommand(int id);
// The item's text as the menu shows it: the text, and after a tab the shortcut.
std::string MenuText(const CommandRow& row);
// Toolbar buttons in order; 0 is a separator.
std::span<const int> ToolbarSlots();

// What each command does, by id; the window disables a command that has no handler.
using CommandHandlers = std::map<int, std::function<void()>>;

// The status bar's text while nothing is highlighted.
inline constexpr const char* kIdleStatusText = "回転：マウス右、拡大・縮小：マウス右+Shift、移動：マウス右+Ctrl";

}  // namespace tarvex
