// CMainFrame: the top-level window with the menu and the view as its client. It plugs the view
// into the document's hooks (rebuild, pictures, caption, window size) and serves the commands
// that exist so far: open, reload, save, save picture, the setting file, exit, the view
// directions, fit and the left-button modes. Document and graph are owned by the caller and
// must outlive the frame.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <map>
#include <string>

class QAction;
class QActionGroup;

namespace tarvex {

class CGraphDocument;
class CGraphDraw;
class CViewWindow;

// Command ids of the menu, as the program has always numbered them.
enum CommandId : int {
  kCmdOpen = 57601,
  kCmdReload = 32785,
  kCmdSave = 32793,
  kCmdSaveImage = 32771,
  kCmdExit = 57665,
  kCmdOpenSetting = 32860,
  kCmdSaveSetting = 32861,
  kCmdFit = 32872,
  kCmdViewOblique = 32788,
  kCmdViewXYMinus = 32836,
  kCmdViewXZMinus = 32837,
  kCmdViewYZMinus = 32838,
  kCmdViewXYPlus = 32839,
  kCmdViewXZPlus = 32840,
  kCmdViewYZPlus = 32841,
  kCmdMouseRotate = 32774,
  kCmdMouseMove = 32775,
  kCmdMouseZoom = 32780,
  kCmdMouseAxisMove = 32813,
  kCmdMouseAxisSize = 32814,
  kCmdMouseLegendSize = 32815,
  kCmdMouseLegendMove = 32816,
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CGraphDocument& document, CGraphDraw& graph, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CViewWindow* View() const { return view_; }
  // The menu item of a command id; nullptr for ids this frame does not offer.
  QAction* CommandAction(int id) const;
  // Enables the data commands only while data is loaded and checks the current mouse mode.
  void UpdateCommandStates();
  // Resizes the frame, without moving it, so the view gets the camera's window size.
  void ApplyWindowSize();

  // The commands after their file dialogs (also what tests drive).
  void SetViewPreset(int type);
  void FitToWindow();
  void SetMouseMode(int mode);
  bool SavePicture(const std::string& path);

 private:
  QAction* AddCommand(QMenu* menu, int id, const char* text, const QKeySequence& key = {});
  void OnOpen();
  void OnSave();
  void OnSaveImage();
  void OnOpenSetting();
  void OnSaveSetting();

  CGraphDocument& document_;
  CGraphDraw& graph_;
  CViewWindow* view_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, int> modeOfCommand_;
  QActionGroup* modeGroup_ = nullptr;
};

}  // namespace tarvex
