// CMainFrame: the top-level window: menus, toolbar and status bar built from the command table,
// and the view as its client. It provides the document's services (pictures, the clipboard, loads,
// the recent files) and follows its changes (rebuild, section, window size, caption); the file
// commands and the view's commands (with the settings dialog) live in their own controllers.
// A command without a handler stays disabled. Document and graph are owned by the caller and must
// outlive the frame.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/CommandTable.h"

class QAction;
class QActionGroup;
class QToolBar;

namespace tarvex {

class CGraphDocument;
class CGraphDraw;
class CViewWindow;
class CUiFileCommands;
class CUiViewCommands;
class CSectionDialog;
class CUiAutoReload;
class CUiLoadRunner;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CGraphDocument& document, CGraphDraw& graph, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CViewWindow* View() const { return view_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The action of a command id, shared by its menu item and toolbar button; nullptr for ids
  // the table does not have.
  QAction* CommandAction(int id) const;
  // Enables each command by its rule (data commands only while data is loaded) when it has a
  // handler, and checks the current mouse mode and the shown bars.
  void UpdateCommandStates();
  // Resizes the frame, without moving it, so the view gets the camera's window size.
  void ApplyWindowSize();
  // The size and place the window had when it was last closed (kept with QSettings); false
  // when none is remembered. A setting file's window size, applied later, still wins.
  // The toolbar and the status bar come back shown or hidden as they were left.
  bool RestorePlace();
  // Keeps the size and place and the bars' states for RestorePlace (done when the window closes).
  void SavePlace() const;

  // The entries of the recent-file list as the File menu shows them, newest first.
  std::vector<QAction*> RecentFileActions() const { return recentActions_; }

  // The view's commands: directions, fit, modes, the section dialog, the clipboard picture.
  CUiViewCommands& ViewCommands() const { return *viewCommands_; }
  // Writes the view's picture; "Save Error" when it cannot be written.
  bool SavePicture(const std::string& path);
  // Ends the program for a batch command file that asks to close after its picture; without a
  // setter the application's event loop ends with exit code 0.
  std::function<void()> EndForBatch;
  // The watch on the data file behind the automatic reload.
  // The runner of the data loads, and whether one is running.
  CUiLoadRunner* LoadRunner() const { return loadRunner_; }
  bool Loading() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // After each frame: a waiting batch output request writes its picture and may end the program.
  void RunBatchOutput();
  // Menus, toolbar, shortcuts and status-bar help from the command table.
  void BuildCommands();
  // The recent-file entries of the File menu, placed where the list's item stands.
  void RefreshRecentFiles();
  void OpenRecentFile(const QString& path);
  QMenu* MenuAt(const QString& path);
  // After new data: what its load read but does not show as it is (rows merged, points or faces
  // left out) goes to the status bar, once per load.
  void ShowLoadNotes();
  // The steps of building the frame: the handlers of the commands, the document's notification,
  // the services it asks for, and the view's callbacks.
  void BindCommands();
  void FollowDocument();
  void ProvideServices();
  void ConnectView();
  // Whether a checkable item is checked: the state its row names.
  bool Checked(const CommandRow& row) const;

  CGraphDocument& document_;
  CGraphDraw& graph_;
  CViewWindow* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::unique_ptr<CUiFileCommands> fileCommands_;
  std::unique_ptr<CUiViewCommands> viewCommands_;
  CUiAutoReload* autoReload_ = nullptr;
  CUiLoadRunner* loadRunner_ = nullptr;
  CommandHandlers handlers_;
  std::map<int, QAction*> actions_;
  std::map<QString, QMenu*> menus_;
  QActionGroup* modeGroup_ = nullptr;
  std::vector<QAction*> recentActions_;
  // The load whose notes the status bar shows (its points' memory and the notes' text).
  const void* notesData_ = nullptr;
  std::string notesText_;
};

}  // namespace tarvex
