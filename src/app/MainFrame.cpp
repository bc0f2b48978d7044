// The main window's menu, its commands and the document hooks it provides.
#include "app/MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "app/GraphDocument.h"
#include "app/UiFileDialogs.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "settings/FileDialogMemory.h"
#include "view/PixelImage.h"
#include "view/ViewWindow.h"

namespace tarvex {

namespace {

// The outer size a new frame starts with.
constexpr int kInitialFrameWidth = 775;
// The constructor resizes the whole window, menu bar and borders included, to 775 by 560 before
// ApplyWindowSize may change it.
constexpr int kInitialFrameHeight = 560;

// One view-direction menu entry. type is the number SetViewPreset receives, and it does not follow
// menu order (XY plus is 2, XY minus 1).
struct PresetItem {
  int id;
  const char* text;
  int type;
};
// In menu order.
constexpr PresetItem kPresetItems[] = {
    {kCmdViewOblique, "XY斜め", 0},           {kCmdViewXYPlus, "XY面(プラス方向)", 2},
    {kCmdViewXYMinus, "XY面(マイナス方向)", 1}, {kCmdViewXZPlus, "XZ面(プラス方向)", 4},
    {kCmdViewXZMinus, "XZ面(マイナス方向)", 3}, {kCmdViewYZPlus, "YZ面(プラス方向)", 6},
    {kCmdViewYZMinus, "YZ面(マイナス方向)", 5},
};

// One mouse-mode entry. mode is what SetMouseMode passes to the view's interaction and what
// UpdateCommandStates compares to check the action; key becomes its shortcut.
struct ModeItem {
  int id;
  const char* text;
  int mode;
  Qt::Key key;
};
// The keys do not follow list order: zoom has F2 and rotate has F3.
constexpr ModeItem kModeItems[] = {
    {kCmdMouseMove, "グラフの移動", kMouseMove, Qt::Key_F1},
    {kCmdMouseRotate, "グラフの回転", kMouseRotate, Qt::Key_F3},
    {kCmdMouseZoom, "グラフの拡大・縮小", kMouseZoom, Qt::Key_F2},
    {kCmdMouseAxisMove, "軸の移動", kMouseAxisMove, Qt::Key_F8},
    {kCmdMouseAxisSize, "軸の拡大・縮小", kMouseAxisSize, Qt::Key_F9},
    {kCmdMouseLegendMove, "凡例の移動", kMouseLegendMove, Qt::Key_F11},
    {kCmdMouseLegendSize, "凡例の拡大・縮小", kMouseLegendSize, Qt::Key_F12},
};

}  // namespace

// The view is built first, because the hooks and UpdateCommandStates use view_. Each menu action
// is made through AddCommand so it lands in actions_. The document hooks come last; they capture
// this and are cleared again by the destructor.
CMainFrame::CMainFrame(CGraphDocument& document, CGraphDraw& graph, QWidget* parent)
    : QMainWindow(parent), document_(document), graph_(graph) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  resize(kInitialFrameWidth, kInitialFrameHeight);
  view_ = new CViewWindow(graph_, this);
  setCentralWidget(view_);

  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  connect(AddCommand(file, kCmdOpen, "開く(&O)\tCtrl+O", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered,
          this, &CMainFrame::OnOpen);
  connect(AddCommand(file, kCmdReload, "再読み込み(&E)\tF5", QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
          [this] {
            document_.ReloadCommand();
            // A reload may change whether data exists, so the enabled states are refreshed right
            // after it.
            UpdateCommandStates();
          });
  connect(AddCommand(file, kCmdSave, "保存(&S)\tCtrl+S", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered,
          this, &CMainFrame::OnSave);
  connect(AddCommand(file, kCmdSaveImage, "画像の保存(&I)"), &QAction::triggered, this, &CMainFrame::OnSaveImage);
  file->addSeparator();
  connect(AddCommand(file, kCmdExit, "終了(&X)"), &QAction::triggered, this, &QWidget::close);

  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  QMenu* directions = viewMenu->addMenu(QStringLiteral("ビュー方向"));
  for (const PresetItem& p : kPresetItems) {
    const int type = p.type;
    connect(AddCommand(directions, p.id, p.text), &QAction::triggered, this, [this, type] { SetViewPreset(type); });
  }
  QMenu* modes = viewMenu->addMenu(QStringLiteral("マウスによる変更"));
  // A QActionGroup is exclusive by default, so checking one mode action unchecks the others.
  modeGroup_ = new QActionGroup(this);
  for (const ModeItem& m : kModeItems) {
    QAction* a = AddCommand(modes, m.id, m.text, QKeySequence(m.key));
    a->setCheckable(true);
    modeGroup_->addAction(a);
    modeOfCommand_[m.id] = m.mode;
    const int mode = m.mode;
    connect(a, &QAction::triggered, this, [this, mode] { SetMouseMode(mode); });
  }
  connect(AddCommand(viewMenu, kCmdFit, "フィット\tF", QKeySequence(Qt::Key_F)), &QAction::triggered, this,
          &CMainFrame::FitToWindow);

  QMenu* settings = menuBar()->addMenu(QStringLiteral("設定(&S)"));
  connect(AddCommand(settings, kCmdOpenSetting, "設定ファイルを開く(&O)"), &QAction::triggered, this,
          &CMainFrame::OnOpenSetting);
  connect(AddCommand(settings, kCmdSaveSetting, "設定ファイルの保存(&S)"), &QAction::triggered, this,
          &CMainFrame::OnSaveSetting);

  // States are also refreshed each time one of the three menus opens, so enabling follows HasData
  // even after changes made outside these menus.
  for (QMenu* m : {file, viewMenu, settings}) connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);

  DocumentHooks& h = document_.Hooks;
  h.SetCaption = [this](const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    UpdateCommandStates();
  };
  h.ApplyWindowSize = [this] { ApplyWindowSize(); };
  h.Rebuild = [this] {
    // The view's size follows the stored window size when the system setting allows it.
    if (graph_.View.WindowSizeChangeFlg) ApplyWindowSize();
    view_->RebuildAndRedraw();
    UpdateCommandStates();
  };
  h.ReloadImages = [this](const std::string& path) { view_->ReloadImagesBeside(path); };
  h.LoadBackgroundImage = [this](const std::string& path) { return view_->LoadBackground(path); };
  // A dropped file opens by name without the readability check of the other ways in.
  view_->FileDropped = [this](const std::string& path) {
    document_.OpenDocumentFile(path, false);
    UpdateCommandStates();
  };
  UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
  // The hooks point into this frame.
  document_.Hooks = DocumentHooks{};
}

// The shortcut is set only for a non-empty key sequence. The action is stored under id, so a
// second command with the same id would replace the first in actions_.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const char* text, const QKeySequence& key) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  if (!key.isEmpty()) a->setShortcut(key);
  actions_[id] = a;
  return a;
}

// Gives nullptr for an id that AddCommand was never given.
QAction* CMainFrame::CommandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Open and Exit are always enabled; every other action needs data. The mode loop uses
// actions_[id], relying on each mode id having been added by the constructor.
void CMainFrame::UpdateCommandStates() {
  const bool data = document_.HasData();
  for (auto& [id, action] : actions_) action->setEnabled(id == kCmdOpen || id == kCmdExit || data);
  const int mode = view_->Interaction().LeftButtonMode;
  for (auto& [id, m] : modeOfCommand_) actions_[id]->setChecked(m == mode);
}

void CMainFrame::ApplyWindowSize() {
  // The stored size is divided by the device pixel ratio to get Qt's device-independent size, so
  // 1550 by 1120 at a ratio of 2 asks for 775 by 560.
  const double dpr = view_->devicePixelRatioF();
  QSize want(static_cast<int>(graph_.View.WindowWidth() / dpr), static_cast<int>(graph_.View.WindowHeight() / dpr));
  // Whatever the menu bar and borders take stays added around the view.
  const QSize frame = size() - view_->size();
  // No bigger than the screen can show: a setting file may ask for 100000000 pixels, which
  // would become the view's frame buffer.
  if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
  // The wanted view size is first clipped to the screen's free area minus the frame and kept at
  // least 1 by 1. The frame is then added back, so a 775 by 560 view with a frame taking 0 by 25
  // gives a 775 by 585 window.
  resize(want + frame);
}

void CMainFrame::SetViewPreset(int type) {
  graph_.View.SetViewPreset(type);
  view_->update();
}

void CMainFrame::FitToWindow() {
  // Without data there is nothing to fit, so nothing happens.
  if (!document_.HasData()) return;
  graph_.View.FitToWindow(graph_.WorldScaleBox());
  view_->update();
}

void CMainFrame::SetMouseMode(int mode) {
  // The mode changes first so that UpdateCommandStates checks the matching action; the repaint
  // follows.
  view_->Interaction().SetMouseMode(mode);
  UpdateCommandStates();
  view_->update();
}

bool CMainFrame::SavePicture(const std::string& path) {
  // An empty path counts as a failure and shows the same Save Error box. The result goes back to
  // callers such as the screenshot run.
  const bool ok = !path.empty() && view_->SavePicture(path);
  if (!ok) ShowWarning("Save Error");
  return ok;
}

void CMainFrame::OnOpen() {
  FileDialogState state;
  FileDialogRequest request;
  request.memoryName = kDialogOpenGraph;
  request.filter = kOpenGraphFilter;
  // Each dialog here passes its own memoryName to RunFileDialog, and the document is called only
  // when the dialog was accepted.
  if (RunFileDialog(this, request, state)) document_.OpenCommand(state.PathName);
  UpdateCommandStates();
}

void CMainFrame::OnSave() {
  FileDialogState state;
  FileDialogRequest request;
  request.memoryName = kDialogSaveGraph;
  request.filter = kSaveGraphFilter;
  request.save = true;
  // The dialog gets csv as its default suffix and the document's DefaultSaveName as the name it
  // offers.
  request.defaultSuffix = QStringLiteral("csv");
  request.defaultName = QString::fromStdString(document_.DefaultSaveName());
  if (RunFileDialog(this, request, state)) document_.SaveCommand(state.PathName);
  UpdateCommandStates();
}

void CMainFrame::OnSaveImage() {
  FileDialogState state;
  FileDialogRequest request;
  request.memoryName = kDialogSaveImage;
  request.filter = ImageFileFilter();
  request.title = QStringLiteral("画像の保存");
  request.save = true;
  // PicturePathForFilter makes the picture's path from the chosen path and filter index before
  // SavePicture, which shows any failure itself. No state refresh follows, since saving a picture
  // leaves the data unchanged.
  if (RunFileDialog(this, request, state)) SavePicture(PicturePathForFilter(state.PathName, state.FilterIndex));
}

void CMainFrame::OnOpenSetting() {
  FileDialogState state;
  FileDialogRequest request;
  // Opening and saving settings share kDialogSetting as memoryName.
  request.memoryName = kDialogSetting;
  request.filter = kSettingFileFilter;
  if (RunFileDialog(this, request, state)) document_.OpenSettingCommand(state.PathName);
  UpdateCommandStates();
}

void CMainFrame::OnSaveSetting() {
  FileDialogState state;
  FileDialogRequest request;
  request.memoryName = kDialogSetting;
  request.filter = kSettingFileFilter;
  request.save = true;
  // Unlike the open above, a settings save is not followed by a refresh of the command states.
  request.defaultSuffix = QStringLiteral("txt");
  if (RunFileDialog(this, request, state)) document_.SaveSettingCommand(state.PathName);
}

}  // namespace tarvex
