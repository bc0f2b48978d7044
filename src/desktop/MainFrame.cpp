// The main window: menus, toolbar and status bar from the command table, the document services it
// provides, and the window's own commands (the bars, the automatic reload, About).
#include "desktop/MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <memory>
#include <new>

#include "desktop/TableImportDialog.h"
#include "desktop/UiAboutBox.h"
#include "desktop/UiAutoReload.h"
#include "desktop/UiFileCommands.h"
#include "desktop/UiLoadRunner.h"
#include "desktop/UiRecentFiles.h"
#include "desktop/UiViewCommands.h"
#include "desktop/ViewWindow.h"
#include "document/GraphDocument.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "platform/Trace.h"

namespace tarvex {

namespace {

// The outer size a new frame starts with.
constexpr int kInitialFrameWidth = 775;
constexpr int kInitialFrameHeight = 560;

}  // namespace

CMainFrame::CMainFrame(CGraphDocument& document, CGraphDraw& graph, QWidget* parent)
    : QMainWindow(parent), document_(document), graph_(graph) {
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  resize(kInitialFrameWidth, kInitialFrameHeight);
  view_ = new CViewWindow(graph_, this);
  setCentralWidget(view_);
  BindCommands();
  BuildCommands();
  loadRunner_ = new CUiLoadRunner(statusBar(), this);
  loadRunner_->StateChanged = [this] { UpdateCommandStates(); };
  FollowDocument();
  ProvideServices();
  ConnectView();
  UpdateCommandStates();
}

void CMainFrame::BindCommands() {
  fileCommands_ = std::make_unique<CUiFileCommands>(*this, document_);
  fileCommands_->Bind(handlers_);
  viewCommands_ = std::make_unique<CUiViewCommands>(*this, document_, graph_, *view_, *fileCommands_);
  viewCommands_->Bind(handlers_);
  handlers_[kCmdAbout] = [this] {
    std::unique_ptr<QDialog> box(MakeAboutBox(this));
    box->exec();
  };
  // The data file is reloaded, keeping the view, whenever it has changed and settled; a file
  // that cannot be read just then leaves the graph as it is.
  autoReload_ = new CUiAutoReload(this);
  autoReload_->Changed = [this] { document_.AutoReloadCommand(); };
  // Not under an open dialog (settings, a file dialog, a message): it waits until it is closed.
  autoReload_->Busy = [this] { return QApplication::activeModalWidget() != nullptr || Loading(); };
  handlers_[kCmdAutoReload] = [this] {
    graph_.AutoReloadFlg = !graph_.AutoReloadFlg;
    UpdateCommandStates();
  };
  handlers_[kCmdToolBar] = [this] {
    toolBar_->setVisible(toolBar_->isHidden());
    UpdateCommandStates();
  };
  handlers_[kCmdStatusBar] = [this] {
    statusBar()->setVisible(statusBar()->isHidden());
    UpdateCommandStates();
  };
}

void CMainFrame::FollowDocument() {
  document_.Changed = [this](DocumentChange what) {
    switch (what) {
      case DocumentChange::kGraph:
        // The view's size follows the stored window size when the system setting allows it.
        if (graph_.View.WindowSizeChangeFlg) ApplyWindowSize();
        loadRunner_->ShowRebuild([this] { view_->RebuildAndRedraw(); });
        ShowLoadNotes();
        viewCommands_->RefreshSection();
        UpdateCommandStates();
        break;
      case DocumentChange::kWindowSize:
        ApplyWindowSize();
        break;
      case DocumentChange::kCaption:
        setWindowTitle(QString::fromStdString(document_.CaptionText()));
        UpdateCommandStates();
        break;
    }
  };
}

void CMainFrame::ProvideServices() {
  DocumentServices& h = document_.Services;
  // Files are read off this thread; the window keeps drawing and answering meanwhile.
  h.RunLoad = [this](CDataLoadJob& job) { loadRunner_->Run(job); };
  h.AddRecentFile = [](const std::string& path) { CUiRecentFiles().Add(QString::fromStdString(path)); };
  h.OneMessagePerFailure = true;
  h.ReloadImages = [this](const std::string& path) { view_->ReloadImagesBeside(path); };
  h.LoadBackgroundImage = [this](const std::string& path) { return view_->LoadBackground(path); };
  h.ClipboardText = [](std::string& text) {
    // The one copy of the text this thread makes; a text beyond the memory left is refused
    // rather than ending the program.
    try {
      // Its UTF-8 bytes as they come, where the clipboard offers them: no detour through UTF-16,
      // which takes twice the text and time on this thread.
      const QMimeData* data = QGuiApplication::clipboard()->mimeData();
      static const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
      if (data && data->hasFormat(kUtf8Text)) {
        const QByteArray bytes = data->data(kUtf8Text);
        text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
      } else {
        text = QGuiApplication::clipboard()->text().toStdString();
      }
    } catch (const std::bad_alloc&) {
      text.clear();
      NoteFailureReason("not enough memory for the clipboard's text");
      return false;
    }
    if (text.size() > 2) return true;
    NoteFailureReason("the clipboard holds no text table");
    return false;
  };
  h.AskColumnMapping = [this](const std::string& path, ColumnMapping& mapping, const std::string& shownName) {
    CTableImportDialog dialog(this, path, shownName);
    if (dialog.exec() != QDialog::Accepted) return false;
    mapping = dialog.Mapping();
    return true;
  };
}

void CMainFrame::ConnectView() {
  view_->StatusText = [this](const QString& text) {
    if (text.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(text);
  };
  // A dropped file opens by name without the readability check of the other ways in; a drop
  // that opens nothing says so, as the other ways in do.
  view_->FileDropped = [this](const std::string& path) {
    // Opened once the drop has been answered: the load lets the event loop turn meanwhile.
    QTimer::singleShot(0, this, [this, path] {
      if (!document_.OpenDocumentFile(path, false)) ShowWarning("Open Error");
      UpdateCommandStates();
    });
  };
  connect(view_, &QOpenGLWidget::frameSwapped, this, &CMainFrame::RunBatchOutput);
}

void CMainFrame::ShowLoadNotes() {
  const CGraphDataSet& d = graph_.DataSet;
  std::string text;
  for (const std::string& note : d.LoadNotes) text += (text.empty() ? "" : "; ") + note;
  // The graph is rebuilt for settings too: the same load's notes are shown once.
  if (d.Points.data() == notesData_ && text == notesText_) return;
  notesData_ = d.Points.data();
  notesText_ = text;
  if (text.empty()) {
    statusBar()->clearMessage();
  } else {
    statusBar()->showMessage(QStringLiteral("読み込みの注記: ") + QString::fromStdString(text));
  }
}

void CMainFrame::RunBatchOutput() {
  // A picture that cannot be written is not reported and keeps the program open.
  const BatchOutputResult result =
      document_.Batch.RunOutputRequest([this](const std::string& path) { return view_->SavePicture(path); });
  if (result != BatchOutputResult::kClose) return;
  if (EndForBatch) {
    EndForBatch();
  } else {
    QCoreApplication::exit(0);
  }
}

void CMainFrame::BuildCommands() {
  toolBar_ = new QToolBar(QStringLiteral("ツールバー"), this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  addToolBar(Qt::TopToolBarArea, toolBar_);

  // The idle text is the status bar's normal content; a command's prompt covers it while the
  // command is highlighted and it comes back afterwards.
  auto* idle = new QLabel(QString::fromUtf8(kIdleStatusText));
  statusBar()->addWidget(idle, 1);

  modeGroup_ = new QActionGroup(this);
  for (const CommandRow& row : CommandRows()) {
    if (row.popup == kMarkerMenu) continue;  // the view's own menu
    QMenu* menu = MenuAt(QString::fromUtf8(row.popup));
    if (row.separatorBefore) menu->addSeparator();
    QAction* a = menu->addAction(QString::fromStdString(MenuText(row)));
    if (row.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    a->setStatusTip(QString::fromUtf8(row.prompt));
    a->setToolTip(QString::fromUtf8(row.tooltip));
    a->setIconText(QString::fromUtf8(row.tooltip));
    // SVG pictures, drawn by Qt's SVG icon engine at whatever size and pixel ratio is asked for.
    if (row.icon) a->setIcon(QIcon(QString::fromLatin1(row.icon)));
    a->setCheckable(row.check != CommandCheck::kNone);
    if (row.check == CommandCheck::kMouseMode) modeGroup_->addAction(a);
    const int id = row.id;
    connect(a, &QAction::triggered, this, [this, id] {
      auto it = handlers_.find(id);
      if (it != handlers_.end()) it->second();
    });
    actions_[id] = a;
  }
  for (int id : ToolbarSlots()) {
    if (id == 0)
      toolBar_->addSeparator();
    else
      toolBar_->addAction(actions_.at(id));
  }
  // The bars' check marks follow them however they were hidden (the toolbar's own menu too).
  connect(toolBar_, &QToolBar::visibilityChanged, this,
          [this] { actions_[kCmdToolBar]->setChecked(!toolBar_->isHidden()); });
  for (auto& [path, m] : menus_) connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
  if (TraceOn())
    for (auto& [path, m] : menus_)
      connect(m, &QMenu::aboutToShow, this,
              [m = m] { TraceMenu(m->title().remove(QLatin1Char('&')).toUtf8().constData()); });
  connect(MenuAt(QString::fromUtf8(FindCommand(kCmdRecentFiles)->popup)), &QMenu::aboutToShow, this,
          &CMainFrame::RefreshRecentFiles);
  RefreshRecentFiles();
}

void CMainFrame::RefreshRecentFiles() {
  QAction* placeholder = actions_.at(kCmdRecentFiles);
  QMenu* menu = MenuAt(QString::fromUtf8(FindCommand(kCmdRecentFiles)->popup));
  for (QAction* a : recentActions_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  recentActions_.clear();
  const QStringList files = CUiRecentFiles().Files();
  // The list's own item shows, disabled, only while the list is empty.
  placeholder->setVisible(files.isEmpty());
  const QList<QAction*> items = menu->actions();
  const qsizetype at = items.indexOf(placeholder);
  QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), menu);
    a->setStatusTip(path);
    connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    menu->insertAction(before, a);
    recentActions_.push_back(a);
  }
}

void CMainFrame::OpenRecentFile(const QString& path) {
  // A file that is gone leaves the list; one that is there but fails to open stays.
  if (!QFileInfo::exists(path)) CUiRecentFiles().Remove(path);
  if (!document_.OpenDocumentFile(path.toStdString())) ShowWarning("Open Error");
  UpdateCommandStates();
}

bool CMainFrame::Checked(const CommandRow& row) const {
  switch (row.check) {
    case CommandCheck::kNone:
      return false;
    case CommandCheck::kMouseMode:
      return row.mouseMode == view_->Interaction().LeftButtonMode;
    case CommandCheck::kSection:
      return viewCommands_->SectionDialog() != nullptr;
    case CommandCheck::kToolBar:
      return !toolBar_->isHidden();
    case CommandCheck::kStatusBar:
      return !statusBar()->isHidden();
    case CommandCheck::kAutoReload:
      return graph_.AutoReloadFlg;
  }
  return false;
}

QMenu* CMainFrame::MenuAt(const QString& path) {
  auto it = menus_.find(path);
  if (it != menus_.end()) return it->second;
  const int slash = path.lastIndexOf(u'/');
  QMenu* menu = slash < 0 ? menuBar()->addMenu(path) : MenuAt(path.left(slash))->addMenu(path.mid(slash + 1));
  menus_[path] = menu;
  return menu;
}

CMainFrame::~CMainFrame() {
  // The services and the notification point into this frame.
  document_.Services = DocumentServices{};
  document_.Changed = nullptr;
}

QAction* CMainFrame::CommandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::Loading() const { return loadRunner_ && loadRunner_->Loading(); }

void CMainFrame::UpdateCommandStates() {
  // The commands on the data wait for a load to end: the data they would work on is about to go.
  const bool data = document_.HasData() && !Loading();
  for (const CommandRow& row : CommandRows()) {
    QAction* action = CommandAction(row.id);
    if (!action) continue;
    action->setEnabled(handlers_.count(row.id) && (row.enable == CommandEnable::kAlways || data));
    if (row.check != CommandCheck::kNone) action->setChecked(Checked(row));
  }
  // The watch follows the data's source: a file, or nothing for clipboard data.
  autoReload_->SetEnabled(graph_.AutoReloadFlg);
  autoReload_->Watch(document_.HasData() && !graph_.ClipboardDataFlg ? QString::fromStdString(graph_.DataSet.FilePath)
                                                                     : QString());
}

namespace {
constexpr const char* kPlaceKey = "Window/Place";
// Whether the toolbar and the status bar were shown when the window last closed.
constexpr const char* kToolBarKey = "Window/ToolBar";
constexpr const char* kStatusBarKey = "Window/StatusBar";
}  // namespace

bool CMainFrame::RestorePlace() {
  const QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
  toolBar_->setVisible(settings.value(kToolBarKey, true).toBool());
  statusBar()->setVisible(settings.value(kStatusBarKey, true).toBool());
  UpdateCommandStates();
  const QByteArray place = settings.value(kPlaceKey).toByteArray();
  return !place.isEmpty() && restoreGeometry(place);
}

void CMainFrame::SavePlace() const {
  QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
  settings.setValue(kPlaceKey, saveGeometry());
  settings.setValue(kToolBarKey, !toolBar_->isHidden());
  settings.setValue(kStatusBarKey, !statusBar()->isHidden());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  SavePlace();
  QMainWindow::closeEvent(event);
}

void CMainFrame::ApplyWindowSize() {
  const double dpr = view_->devicePixelRatioF();
  QSize want(static_cast<int>(graph_.View.WindowWidth() / dpr), static_cast<int>(graph_.View.WindowHeight() / dpr));
  // Whatever the menu bar and borders take stays added around the view.
  const QSize frame = size() - view_->size();
  // No bigger than the screen can show: a setting file may ask for 100000000 pixels, which
  // would become the view's frame buffer.
  if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
  resize(want + frame);
}

bool CMainFrame::SavePicture(const std::string& path) {
  // The message shows this save's reason, not one an earlier command left.
  ClearFailureReason();
  const bool ok = !path.empty() && view_->SavePicture(path);
  if (!ok) ShowWarning("Save Error");
  return ok;
}

}  // namespace tarvex
