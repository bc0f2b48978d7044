// The main window without a display (Qt's offscreen platform): menu texts and which commands
// are enabled with and without data, the mouse-mode check marks, view directions and fit, mouse,
// wheel and key events reaching the camera through the view, dropped files, the toolbar's pictures
// and the file dialogs' filters. (The offscreen platform has no OpenGL, so the frame is never
// shown here; the end-to-end test draws.)
#include "desktop/MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "../support/TestFolder.h"
#include "desktop/SectionDialog.h"
#include "desktop/UiFileDialogs.h"
#include "desktop/UiLoadRunner.h"
#include "desktop/UiViewCommands.h"
#include "desktop/ViewWindow.h"
#include "dialogs/SettingDataPages.h"
#include "dialogs/SettingDlg_Main.h"
#include "document/GraphDocument.h"
#include "gl/PixelImage.h"
#include "graph/GraphDraw.h"
#include "model/GraphModel.h"
#include "platform/MessageSink.h"
#include "settings/FileDialogMemory.h"

namespace tarvex {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "MainFrame_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Dialog memory and system settings stay inside the build folder.
    setenv("TARVEX_INI", TARVEX_BINARY_DIR "/mainframe_test.ini", 1);
    // The recent-file list (QSettings) too.
    setenv("XDG_CONFIG_HOME", TARVEX_BINARY_DIR "/mainframe_test_config", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    graph_ = std::make_unique<CGraphDraw>();
    document_ = std::make_unique<CGraphDocument>(*graph_);
    frame_ = std::make_unique<CMainFrame>(*document_, *graph_);
  }
  void TearDown() override {
    frame_.reset();
    document_.reset();
    graph_.reset();
  }
  void OpenExample() {
    ASSERT_TRUE(document_->OpenDocumentFile(std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv"));
  }
  void Send(QEvent* e) { QApplication::sendEvent(frame_->View(), e); }
  // A drop opens its file once the drop has been answered: the events waiting run it.
  void Drop(QDropEvent* e) {
    Send(e);
    QCoreApplication::processEvents();
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, frame_->View()->mapToGlobal(at), button, held, mods);
    Send(&e);
  }

  RecordingMessageSink messages_;
  ScopedMessageSink sinkScope_{&messages_};
  std::unique_ptr<CGraphDraw> graph_;
  std::unique_ptr<CGraphDocument> document_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameTest, MenuTextsAndCommandsEnabledByData) {
  struct Row {
    int id;
    const char* text;
    bool needsData;
  };
  const Row rows[] = {
      {kCmdOpen, "開く(&O)\tCtrl+O", false},
      {kCmdReload, "再読み込み(&E)\tF5", true},
      {kCmdSave, "保存(&S)\tCtrl+S", true},
      {kCmdSaveImage, "画像の保存(&I)", true},
      {kCmdExit, "終了(&X)", false},
      {kCmdOpenSetting, "設定ファイルを開く(&O)", true},
      {kCmdViewOblique, "XY斜め", true},
      {kCmdViewYZMinus, "YZ面(マイナス方向)", true},
      {kCmdMouseLegendSize, "凡例の拡大・縮小\tF12", false},
      {kCmdFit, "フィット\tF", true},
  };
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Tarvex ver.2.47");
  for (const Row& row : rows) {
    QAction* a = frame_->CommandAction(row.id);
    ASSERT_NE(a, nullptr) << row.id;
    EXPECT_EQ(a->text().toStdString(), row.text);
    EXPECT_EQ(a->isEnabled(), !row.needsData) << row.text << " without data";
  }
  OpenExample();
  EXPECT_EQ(frame_->windowTitle().toStdString(), "grid-surface - Tarvex ver.2.47");
  for (const Row& row : rows) EXPECT_TRUE(frame_->CommandAction(row.id)->isEnabled()) << row.text << " with data";

  // A failed open keeps the graph shown, and with it the data commands.
  EXPECT_FALSE(document_->OpenCommand(std::string(TARVEX_BINARY_DIR) + "/no-such-file.csv"));
  EXPECT_TRUE(frame_->CommandAction(kCmdReload)->isEnabled());
  EXPECT_EQ(frame_->windowTitle().toStdString(), "grid-surface - Tarvex ver.2.47");
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back(), "Open Error");
}

// The menus, toolbar, shortcuts and status-bar help are the command table's, nothing else.
TEST_F(MainFrameTest, BarsAndShortcutsFollowTheCommandTable) {
  // Every row's item sits under its popup path, with its text, shortcut and help.
  for (const CommandRow& row : CommandRows()) {
    SCOPED_TRACE(row.text);
    QAction* a = frame_->CommandAction(row.id);
    if (row.popup == kMarkerMenu) {
      EXPECT_EQ(a, nullptr) << "the label menu's rows stay out of the menu bar";
      continue;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text().toStdString(), MenuText(row));
    EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), row.shortcut ? row.shortcut : "");
    EXPECT_EQ(a->statusTip().toStdString(), row.prompt);
    EXPECT_EQ(a->toolTip().toStdString(), row.tooltip);
    std::string path;
    const QMenu* menu = nullptr;
    for (QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<const QMenu*>(o)) menu = m;
    ASSERT_NE(menu, nullptr);
    for (const QMenu* m = menu; m; m = qobject_cast<const QMenu*>(m->menuAction()->associatedObjects().value(0)))
      path = m->title().toStdString() + (path.empty() ? "" : "/" + path);
    EXPECT_EQ(path, row.popup);
  }
  // The popups in menu-bar order.
  std::vector<std::string> popups;
  for (QAction* a : frame_->menuBar()->actions()) popups.push_back(a->text().toStdString());
  EXPECT_EQ(popups, (std::vector<std::string>{"ファイル(&F)", "表示(&V)", "編集(&E)", "設定(&S)", "ヘルプ(&H)"}));

  // The toolbar holds the buttons in order, separators included, sharing the menu's actions.
  std::vector<int> buttons;
  for (QAction* a : frame_->ToolBar()->actions()) {
    int id = 0;
    for (const CommandRow& row : CommandRows())
      if (frame_->CommandAction(row.id) == a) id = row.id;
    EXPECT_TRUE(a->isSeparator() || id != 0);
    buttons.push_back(a->isSeparator() ? 0 : id);
  }
  const std::span<const int> want = ToolbarSlots();
  EXPECT_EQ(buttons, std::vector<int>(want.begin(), want.end()));
  EXPECT_EQ(buttons.size(), 35u) << "the classic 33 buttons, a separator and the cross-section";

  // The left-button modes answer their function keys.
  const std::pair<int, Qt::Key> modeKeys[] = {
      {kCmdMouseMove, Qt::Key_F1},        {kCmdMouseZoom, Qt::Key_F2},     {kCmdMouseRotate, Qt::Key_F3},
      {kCmdMouseAxisMove, Qt::Key_F8},    {kCmdMouseAxisSize, Qt::Key_F9}, {kCmdMouseLegendMove, Qt::Key_F11},
      {kCmdMouseLegendSize, Qt::Key_F12},
  };
  for (auto [id, key] : modeKeys) EXPECT_EQ(frame_->CommandAction(id)->shortcut(), QKeySequence(key)) << id;

  // F7 is the settings key and the menu says so; no command answers F6.
  EXPECT_EQ(frame_->CommandAction(kCmdSettings)->shortcut(), QKeySequence(Qt::Key_F7));
  for (const CommandRow& row : CommandRows())
    if (QAction* a = frame_->CommandAction(row.id)) EXPECT_NE(a->shortcut(), QKeySequence(Qt::Key_F6)) << row.text;

  // The idle text stands in the status bar.
  bool idle = false;
  for (QLabel* l : frame_->statusBar()->findChildren<QLabel*>())
    idle = idle || l->text().toStdString() == kIdleStatusText;
  EXPECT_TRUE(idle);

  // The bars' items show and hide them and carry the check mark.
  QAction* toolBarItem = frame_->CommandAction(kCmdToolBar);
  EXPECT_TRUE(toolBarItem->isChecked());
  toolBarItem->trigger();
  EXPECT_TRUE(frame_->ToolBar()->isHidden());
  EXPECT_FALSE(toolBarItem->isChecked());
  toolBarItem->trigger();
  EXPECT_FALSE(frame_->ToolBar()->isHidden());
  QAction* statusItem = frame_->CommandAction(kCmdStatusBar);
  statusItem->trigger();
  EXPECT_TRUE(frame_->statusBar()->isHidden());
  EXPECT_FALSE(statusItem->isChecked());
}

TEST_F(MainFrameTest, ToolbarIconsDrawSharpAtEverySize) {
  // Every toolbar button has its own picture, drawn (not scaled from a small bitmap) at the
  // toolbar sizes and at twice the pixels for a high-density screen. A missing resource or a
  // missing SVG icon engine gives null or empty pixmaps here.
  std::vector<std::pair<int, QImage>> drawn;
  for (int id : ToolbarSlots()) {
    if (id == 0) continue;
    const CommandRow* row = FindCommand(id);
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(row->tooltip);
    ASSERT_NE(row->icon, nullptr);
    const QIcon icon = frame_->CommandAction(id)->icon();
    ASSERT_FALSE(icon.isNull());
    for (qreal dpr : {1.0, 2.0}) {
      for (int size : {16, 24, 48}) {
        SCOPED_TRACE(::testing::Message() << size << " px at ratio " << dpr);
        const QPixmap pixmap = icon.pixmap(QSize(size, size), dpr);
        ASSERT_FALSE(pixmap.isNull());
        const int side = qRound(size * dpr);
        EXPECT_EQ(pixmap.size(), QSize(side, side));
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
        // A glyph, neither blank nor a filled square.
        EXPECT_GT(inked, side * side / 20);
        EXPECT_LT(inked, side * side * 3 / 4);
        if (size == 24 && dpr == 1.0) drawn.emplace_back(id, image);
      }
    }
  }
  // No two buttons share a picture (a copied table row keeps its neighbour's path).
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j)
      EXPECT_TRUE(drawn[i].second != drawn[j].second)
          << FindCommand(drawn[i].first)->tooltip << " / " << FindCommand(drawn[j].first)->tooltip;
}

// Opened files enter the File menu newest first, at most eight, each once; an entry opens its
// file, and one whose file is gone leaves the list with a message.
TEST_F(MainFrameTest, RecentFilesNewestFirstAtMostEight) {
  std::filesystem::remove_all(TARVEX_BINARY_DIR "/mainframe_test_config");
  const std::string dir = testing::FreshTestFolder().string();
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("data" + std::to_string(i) + ".csv");
    std::filesystem::copy_file(std::string(TARVEX_SOURCE_DIR) + "/examples/grid-surface.csv", dir + "/" + names.back());
    ASSERT_TRUE(document_->OpenDocumentFile(dir + "/" + names.back()));
  }
  // Opening one again moves it to the top instead of listing it twice.
  ASSERT_TRUE(document_->OpenDocumentFile(dir + "/" + names[5]));
  // The entries are laid out as the menu opens.
  const auto openFileMenu = [this] {
    QMetaObject::invokeMethod(
        qobject_cast<QMenu*>(frame_->CommandAction(kCmdRecentFiles)->associatedObjects().value(0)), "aboutToShow");
  };
  std::vector<std::string> shown;
  openFileMenu();
  for (QAction* a : frame_->RecentFileActions()) shown.push_back(a->text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"&1 data5.csv", "&2 data9.csv", "&3 data8.csv", "&4 data7.csv",
                                             "&5 data6.csv", "&6 data4.csv", "&7 data3.csv", "&8 data2.csv"}));
  EXPECT_FALSE(frame_->CommandAction(kCmdRecentFiles)->isVisible());

  // An entry opens its file.
  frame_->RecentFileActions()[3]->trigger();
  EXPECT_EQ(graph_->DataSet.FilePath, dir + "/data7.csv");
  EXPECT_TRUE(messages_.messages.empty());

  // A file that is gone: a message, and the entry leaves the list.
  std::filesystem::remove(dir + "/data6.csv");
  frame_->RecentFileActions()[4]->trigger();
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back(), "Open Error");
  openFileMenu();
  shown.clear();
  for (QAction* a : frame_->RecentFileActions()) shown.push_back(a->text().toStdString());
  EXPECT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown.front(), "&1 data7.csv");
  for (const std::string& s : shown) EXPECT_EQ(s.find("data6"), std::string::npos);
}

// Copy needs data; where the view cannot draw (no OpenGL here) it says so instead of putting
// nothing on the clipboard. The picture itself is checked on a real display.
TEST_F(MainFrameTest, CopyWithoutAPictureSaysSo) {
  EXPECT_FALSE(frame_->CommandAction(kCmdCopy)->isEnabled());
  OpenExample();
  ASSERT_TRUE(frame_->CommandAction(kCmdCopy)->isEnabled());
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  frame_->CommandAction(kCmdCopy)->trigger();
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back(), "Copy Error");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
}

// The window comes back at the size it was closed with.
TEST_F(MainFrameTest, WindowPlaceRememberedAcrossRuns) {
  std::filesystem::remove_all(TARVEX_BINARY_DIR "/mainframe_test_config");
  EXPECT_FALSE(frame_->RestorePlace()) << "nothing remembered yet";
  frame_->resize(640, 420);
  frame_->close();
  CMainFrame next(*document_, *graph_);
  EXPECT_NE(next.size(), QSize(640, 420));
  ASSERT_TRUE(next.RestorePlace());
  EXPECT_EQ(next.size(), QSize(640, 420));
}

TEST_F(MainFrameTest, ModeCommandsCheckTheirItem) {
  OpenExample();
  const std::pair<int, int> modes[] = {{kCmdMouseZoom, kMouseZoom},
                                       {kCmdMouseRotate, kMouseRotate},
                                       {kCmdMouseAxisSize, kMouseAxisSize},
                                       {kCmdMouseAxisMove, kMouseAxisMove},
                                       {kCmdMouseLegendMove, kMouseLegendMove},
                                       {kCmdMousePointInfo, kMousePointInfo},
                                       {kCmdMouseMove, kMouseMove}};
  EXPECT_TRUE(frame_->CommandAction(kCmdMouseMove)->isChecked()) << "graph move is the start mode";
  for (auto [id, mode] : modes) {
    frame_->CommandAction(id)->trigger();
    EXPECT_EQ(frame_->View()->Interaction().LeftButtonMode, mode);
    for (auto [other, unused] : modes) EXPECT_EQ(frame_->CommandAction(other)->isChecked(), other == id) << id;
  }
}

TEST_F(MainFrameTest, ViewCommandsTurnAndFit) {
  // Each direction item applies its own preset.
  const std::pair<int, int> presets[] = {{kCmdViewOblique, 0}, {kCmdViewXYMinus, 1}, {kCmdViewXYPlus, 2},
                                         {kCmdViewXZMinus, 3}, {kCmdViewXZPlus, 4},  {kCmdViewYZMinus, 5},
                                         {kCmdViewYZPlus, 6}};
  // Without data the fit item is off and does nothing.
  graph_->View.SetTranslation(0.5, 0);
  frame_->CommandAction(kCmdFit)->trigger();
  EXPECT_EQ(graph_->View.TranslationX(), 0.5);

  OpenExample();
  for (auto [id, type] : presets) {
    CViewTransform want;
    want.SetViewPreset(type);
    frame_->CommandAction(id)->trigger();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(graph_->View.Rotation()[i], want.Rotation()[i], 1e-12) << id;
  }

  // Fit brings the world origin to the middle and changes the zoom.
  graph_->View.SetTranslation(0.5, -0.25);
  graph_->View.SetDrawScale(20);
  frame_->CommandAction(kCmdFit)->trigger();
  EXPECT_EQ(graph_->View.TranslationX(), 0.0);
  EXPECT_EQ(graph_->View.TranslationY(), 0.0);
  EXPECT_NE(graph_->View.DrawScale(), 20.0);
}

TEST_F(MainFrameTest, EventsReachTheCamera) {
  OpenExample();
  CViewTransform& v = graph_->View;
  const double x0 = v.TranslationX();
  // Right drag with Ctrl moves by one pixel's worth per pixel.
  Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
  Mouse(QEvent::MouseMove, {30, 10}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, {30, 10}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_NEAR(v.TranslationX(), x0 + 20 * 0.005, 1e-9);
  EXPECT_EQ(v.DragMode, kDragNone);

  // One wheel notch away from the user zooms out.
  const double scale = v.DrawScale();
  QWheelEvent wheel({50, 50}, frame_->View()->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  Send(&wheel);
  EXPECT_NEAR(v.DrawScale(), scale * std::pow(1.02, -6.0), 1e-9);

  // Left drag in the axis-size mode grows the axes, not the graph.
  frame_->ViewCommands().SetMouseMode(kMouseAxisSize);
  Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, {120, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_NEAR(graph_->AxisDraw.Size, 100 * std::pow(1.02, 10.0), 1e-9);
  EXPECT_NEAR(v.DrawScale(), scale * std::pow(1.02, -6.0), 1e-9);

  // Shift+Right turns about the viewing direction.
  const Mat4 r0 = v.Rotation();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
  Send(&key);
  Mat4 want = MatRotateZ(v.KeySettingRotateDelta);
  MatMultiply(want, r0);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(v.Rotation()[i], want[i], 1e-12) << i;
}

TEST_F(MainFrameTest, StoredWindowSizeGivesTheViewThatSizeUpToTheScreen) {
  // The frame is not shown (no GL context off-screen), so its size is checked against what the
  // view is given: the stored size plus the frame's own borders, bounded by the screen.
  const QSize screen = frame_->screen()->availableGeometry().size();
  const double dpr = frame_->View()->devicePixelRatioF();
  struct Row {
    const char* what;
    int w, h;
    bool bounded;
  };
  for (const Row& row : {Row{"small", 40, 30, false}, Row{"a hundred million pixels wide", 100000000, 1, true},
                         Row{"largest ints", INT32_MAX, INT32_MAX, true}}) {
    graph_->View.SetWindowSize(row.w, row.h);
    const QSize borders = frame_->size() - frame_->View()->size();
    frame_->ApplyWindowSize();
    if (row.bounded) {
      EXPECT_LE(frame_->width(), screen.width()) << row.what;
      EXPECT_LE(frame_->height(), screen.height()) << row.what;
    } else {
      EXPECT_EQ(frame_->size(), QSize(static_cast<int>(row.w / dpr), static_cast<int>(row.h / dpr)) + borders)
          << row.what;
    }
  }
}

TEST_F(MainFrameTest, DroppedFilesOpenOnlyTheFirst) {
  const QString dir = QString::fromUtf8(TARVEX_SOURCE_DIR "/examples/");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(dir + "bubbles.csv"), QUrl::fromLocalFile(dir + "grid-surface.csv"),
                QUrl::fromLocalFile(dir + "vortex.csv")});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  Send(&enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
  Drop(&drop);
  EXPECT_EQ(frame_->windowTitle().toStdString(), "bubbles - Tarvex ver.2.47");
  EXPECT_TRUE(frame_->CommandAction(kCmdReload)->isEnabled());
  EXPECT_EQ(graph_->DataSet.FilePath, (dir + "bubbles.csv").toStdString());

  // A drop that cannot be read says so and keeps the graph.
  const std::string before = graph_->DataSet.FilePath;
  messages_.messages.clear();
  QMimeData bad;
  bad.setUrls({QUrl::fromLocalFile(QString::fromUtf8(TARVEX_BINARY_DIR "/no-such-file.stl"))});
  QDragEnterEvent badEnter(QPoint(20, 20), Qt::CopyAction, &bad, Qt::NoButton, Qt::NoModifier);
  Send(&badEnter);
  QDropEvent badDrop(QPointF(20, 20), Qt::CopyAction, &bad, Qt::NoButton, Qt::NoModifier);
  Drop(&badDrop);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages.back(), "Open Error");
  EXPECT_EQ(graph_->DataSet.FilePath, before);
}

// An ordinary table dropped on the window brings up the import dialog; accepting its first
// choice opens the table, cancelling leaves the graph as it was.
TEST_F(MainFrameTest, DroppedTableAsksForColumns) {
  OpenExample();
  const std::string example = graph_->DataSet.FilePath;
  const QString table = QString::fromUtf8(TARVEX_TEST_DATA "/table/quakes.tsv");
  for (bool accept : {false, true}) {
    QString title;
    // The dialog comes after the first read of the table, which lets the event loop turn.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      answer.stop();
      title = dialog->windowTitle();
      accept ? dialog->accept() : dialog->reject();
    });
    answer.start();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(table)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    Send(&enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    Drop(&drop);
    EXPECT_EQ(title, QStringLiteral("表の読み込み"));
    EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.back();
    EXPECT_EQ(graph_->DataSet.FilePath, accept ? table.toStdString() : example) << accept;
  }
  EXPECT_EQ(graph_->DataSet.PointCount, 5);
  EXPECT_EQ(frame_->windowTitle().toStdString(), "quakes - Tarvex ver.2.47");
}

// Ctrl+V reads the clipboard's table in the layout the reader finds; the temporary file goes
// away; an empty clipboard keeps what was shown and says "Clipboard Error".
TEST_F(MainFrameTest, PastedTablesOpen) {
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TMPDIR", dir.c_str(), 1);
  struct Row {
    const char* what;
    const char* text;
    int formatType, points;
  } rows[] = {
      {"tabs", "0\t0\t1\n1\t0\t2\n0\t1\t3\n", 102, 3},
      {"commas", "0,0,1,5\n1,0,2,6\n0,1,3,7\n", 103, 3},
      {"spaces", "0 0 1\n1 0 2\n0 1 3\n1 1 2\n", 102, 4},
      {"graph data text", "FormatType,2\nt\nx,y,z\n0,0,1\n1,0,2\n0,1,3\n1,1,4\n", 2, 4},
  };
  QAction* paste = frame_->CommandAction(kCmdClipboardData);
  EXPECT_EQ(paste->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
  for (const Row& row : rows) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(row.text));
    paste->trigger();
    EXPECT_TRUE(messages_.messages.empty()) << row.what << ": " << messages_.messages.back();
    EXPECT_EQ(graph_->DataSet.FormatType, row.formatType) << row.what;
    EXPECT_EQ(graph_->DataSet.PointCount, row.points) << row.what;
    EXPECT_EQ(frame_->windowTitle().toStdString(), "ClipBoard - Tarvex ver.2.47") << row.what;
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << row.what << ": the temporary file is removed";
  }
  QGuiApplication::clipboard()->clear();
  paste->trigger();
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages.back(), "Clipboard Error");
  EXPECT_EQ(graph_->DataSet.PointCount, 4);
  unsetenv("TMPDIR");
}

// The About box: its caption, name and version, and the link to the product's address.
// The toolbar and the status bar come back as the person left them, for each of the four ways.
TEST_F(MainFrameTest, BarsComeBackAsLeft) {
  for (const bool toolBar : {false, true})
    for (const bool statusBar : {false, true}) {
      SCOPED_TRACE(std::to_string(toolBar) + std::to_string(statusBar));
      {
        CMainFrame left(*document_, *graph_);
        left.show();
        if (!toolBar) left.CommandAction(kCmdToolBar)->trigger();
        if (!statusBar) left.CommandAction(kCmdStatusBar)->trigger();
        left.close();  // closing keeps them
      }
      CMainFrame again(*document_, *graph_);
      again.RestorePlace();
      again.show();
      EXPECT_EQ(again.findChild<QToolBar*>()->isVisible(), toolBar);
      EXPECT_EQ(again.statusBar()->isVisible(), statusBar);
      EXPECT_EQ(again.CommandAction(kCmdToolBar)->isChecked(), toolBar);
      EXPECT_EQ(again.CommandAction(kCmdStatusBar)->isChecked(), statusBar);
    }
}

TEST_F(MainFrameTest, AboutBox) {
  QString caption, texts, link;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) texts += label->text() + "|";
    link = box->findChild<QLabel*>(QStringLiteral("AboutLink"))->text();
    box->accept();
  });
  frame_->CommandAction(kCmdAbout)->trigger();
  EXPECT_EQ(caption, QStringLiteral("バージョン情報"));
  EXPECT_TRUE(texts.contains(QStringLiteral("Tarvex version 2.47"))) << texts.toStdString();
  // One version: the caption's, the About box's, --version's and the package's.
  EXPECT_EQ(std::string(TARVEX_VERSION), "2.47");
  EXPECT_TRUE(link.contains(QStringLiteral("href=\"https://"))) << link.toStdString();
}

// The background picture command: its dialog and the picture it names. (Without OpenGL here the
// picture itself is read when the view's context exists; the end-to-end test draws it.)
TEST_F(MainFrameTest, BackgroundPictureCommand) {
  OpenExample();
  const QString picture = QString::fromUtf8(TARVEX_SOURCE_DIR "/docs/images/grid-surface.png");
  QString title;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      title = dialog->windowTitle();
      dialog->selectFile(picture);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  frame_->CommandAction(kCmdBackImage)->trigger();
  EXPECT_EQ(title, QStringLiteral("背景画像の読み込み"));
  EXPECT_EQ(graph_->BackImage.FileName, picture.toStdString());
  EXPECT_TRUE(messages_.messages.empty());
}

// The settings dialog's "選択" buttons run the window's picture choices: each its own file
// dialog, the picture taken at once and kept although the settings dialog is cancelled.
TEST_F(MainFrameTest, SettingDialogPictureButtonsTakeThePictureAtOnce) {
  OpenExample();
  const QString picture = QString::fromUtf8(TARVEX_SOURCE_DIR "/examples/pictured-floor.png");
  QStringList titles;
  auto choose = [&] {
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        titles << dialog->windowTitle();
        dialog->selectFile(picture);
        static_cast<QDialog*>(dialog)->accept();
      }
    });
  };
  QString shownPlane, shownBack;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CSettingDlg_Main*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    choose();
    d->DataPage(kPagePlaneYZ)->Control<QPushButton>("1439")->click();
    shownPlane = d->DataPage(kPagePlaneYZ)->Control<QLineEdit>("1438")->text();
    choose();
    d->DataPage(kPageWindow)->Control<QPushButton>("1412")->click();
    shownBack = d->DataPage(kPageWindow)->Control<QLineEdit>("1414")->text();
    d->reject();
  });
  frame_->CommandAction(32822)->trigger();
  EXPECT_EQ(titles, QStringList({QStringLiteral("平面画像の読み込み"), QStringLiteral("背景画像の読み込み")}));
  EXPECT_EQ(shownPlane, picture);
  EXPECT_EQ(shownBack, picture);
  EXPECT_EQ(graph_->ScalePlanes[kPlaneYZ].ImageFileName, picture.toStdString());
  EXPECT_EQ(graph_->ScalePlanes[kPlaneXY].ImageFileName, "");
  EXPECT_EQ(graph_->BackImage.FileName, picture.toStdString());
  EXPECT_TRUE(messages_.messages.empty());
}

// A point list of n rows in a file of the build folder.
std::string WritePoints(const std::string& name, int n) {
  const std::string path = std::string(TARVEX_BINARY_DIR) + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << "FormatType,102\ntitle\nsub\n";
  for (int i = 0; i < n; ++i) out << (i % 300) << ',' << (i / 300) << ',' << ((i * 7) % 13) << '\n';
  return path;
}

// A load runs while the event loop turns: the window still shows the previous graph, answers,
// and keeps the commands on the data disabled until the new data is there. Esc given during a
// load leaves the previous graph, its file and its caption exactly as they were, and says
// nothing; a second open while one loads is the one that counts.
TEST_F(MainFrameTest, LoadsLetTheWindowTurnAndCanBeGivenUp) {
  // The recent-file list is another test's, which may run at the same time.
  document_->Services.AddRecentFile = nullptr;
  OpenExample();
  const std::string example = graph_->DataSet.FilePath;
  const int32_t exampleCount = graph_->DataSet.PointCount;
  const QString caption = frame_->windowTitle();
  const std::string big = WritePoints("load_turns.csv", 200000);
  const std::string other = std::string(TARVEX_SOURCE_DIR) + "/examples/bubbles.csv";
  struct Row {
    const char* what;
    bool escape;      // Esc is pressed during the load
    bool secondOpen;  // another file is opened during the load
    std::string shownAfter;
  };
  const Row rows[] = {
      {"plain load", false, false, big},
      {"Esc", true, false, example},
      {"second open", false, true, other},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(document_->OpenDocumentFile(example));
    messages_.messages.clear();
    bool turned = false;
    QTimer::singleShot(0, [&] {
      turned = true;
      EXPECT_TRUE(frame_->Loading());
      EXPECT_EQ(graph_->DataSet.FilePath, example) << "the graph shown stays until the new one is read";
      EXPECT_EQ(graph_->DataSet.PointCount, exampleCount);
      EXPECT_FALSE(frame_->CommandAction(kCmdReload)->isEnabled());
      EXPECT_FALSE(frame_->CommandAction(kCmdSettings)->isEnabled());
      EXPECT_TRUE(frame_->CommandAction(kCmdOpen)->isEnabled());
      if (!row.escape && !row.secondOpen) {
        // A load that takes a while shows the wait cursor and its stage; the load cannot end
        // before this returns, whatever the reader's speed.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < CUiLoadRunner::kShowAfterMs + 100) QCoreApplication::processEvents();
        EXPECT_TRUE(frame_->LoadRunner()->ProgressShown());
        EXPECT_FALSE(frame_->LoadRunner()->StageText().isEmpty());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      }
      if (row.escape) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        Send(&esc);
      }
      if (row.secondOpen) {
        EXPECT_TRUE(document_->OpenCommand(other));
      }
    });
    EXPECT_TRUE(document_->OpenCommand(big));
    EXPECT_TRUE(turned);
    EXPECT_FALSE(frame_->Loading());
    EXPECT_FALSE(frame_->LoadRunner()->ProgressShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
    EXPECT_EQ(graph_->DataSet.FilePath, row.shownAfter);
    if (row.escape) {
      EXPECT_EQ(graph_->DataSet.PointCount, exampleCount);
      EXPECT_EQ(frame_->windowTitle(), caption);
    }
    if (row.shownAfter == big) {
      EXPECT_EQ(graph_->DataSet.PointCount, 200000);
    }
    EXPECT_TRUE(frame_->CommandAction(kCmdReload)->isEnabled());
  }
  std::remove(big.c_str());
}

// The messages of a load that ran off the window's thread come, in their order and each with
// its reason, exactly as when the same open runs on one thread; the graph shown stays.
TEST_F(MainFrameTest, MessagesOfALoadComeInOrderAndAFailedLoadKeepsTheGraph) {
  // The recent-file list is another test's, which may run at the same time.
  document_->Services.AddRecentFile = nullptr;
  OpenExample();
  const std::string example = graph_->DataSet.FilePath;
  const std::string bad = std::string(TARVEX_BINARY_DIR) + "/load_messages.csv";
  std::ofstream(bad, std::ios::binary)
      << "FormatType,200\nt\ns\n<point>\n0,0,0\n1,0,0\n0,1,0\n<element>\n0,1,2\n<data>\n1\n2\n";
  // Headless (and --info) every message shows by itself: the reader's, then the open's.
  RecordingMessageSink separate;
  {
    ScopedMessageSink scope(&separate);
    CGraphModel model;
    CGraphDocument alone(model);
    EXPECT_FALSE(alone.OpenCommand(bad));
  }
  ASSERT_GE(separate.messages.size(), 2u) << "a reader message, then the open's";
  // The window shows one box for the failure, the reader's message being its reason.
  RecordingMessageSink plain;
  {
    ScopedMessageSink scope(&plain);
    CGraphModel model;
    CGraphDocument alone(model);
    alone.Services.OneMessagePerFailure = true;
    EXPECT_FALSE(alone.OpenCommand(bad));
  }
  ASSERT_EQ(plain.messages, std::vector<std::string>{"Open Error"});
  ASSERT_EQ(plain.reasons.size(), 1u);
  EXPECT_NE(plain.reasons[0].find(separate.messages[0]), std::string::npos) << plain.reasons[0];
  messages_.messages.clear();
  messages_.reasons.clear();
  EXPECT_FALSE(document_->OpenCommand(bad));
  EXPECT_EQ(messages_.messages, plain.messages);
  EXPECT_EQ(messages_.reasons, plain.reasons);
  EXPECT_EQ(graph_->DataSet.FilePath, example);
  EXPECT_GT(graph_->DataSet.PointCount, 0);
  std::remove(bad.c_str());
}

// What a load read but does not show as it is stands in the status bar after it, once: a
// rebuild for the settings leaves it, data without notes clears it.
TEST_F(MainFrameTest, LoadNotesInTheStatusBar) {
  document_->Services.AddRecentFile = nullptr;
  ASSERT_TRUE(document_->OpenCommand(std::string(TARVEX_TEST_DATA) + "/mesh/blocks.dxf"));
  QCoreApplication::processEvents();
  const QString shown = frame_->statusBar()->currentMessage();
  EXPECT_TRUE(shown.contains(QStringLiteral("DXF: 1 block of 1 face never inserted, not drawn")))
      << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("読み込みの注記: "))) << shown.toStdString();
  frame_->statusBar()->clearMessage();
  document_->NotifyChanged(DocumentChange::kGraph);
  EXPECT_TRUE(frame_->statusBar()->currentMessage().isEmpty()) << "shown again for the same load";
  OpenExample();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame_->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(messages_.messages.empty());
}

// The real dialog, driven as a person would: the picture type chosen in it is the one the name
// gets and the one remembered for next time; the first dialog opens in the data's folder.
TEST(FileDialogTest, ChosenPictureTypeIsUsedAndRemembered) {
  App();
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TARVEX_INI", (dir + "/dialogs.ini").c_str(), 1);
  struct Row {
    int filter;  // one-based, as chosen in the dialog
    const char* typed;
    const char* saved;
  };
  const Row rows[] = {{2, "plot2.txt", "plot2.jpeg"}, {4, "plot3.tiff", "plot3.bmp"}, {5, "plot4", "plot4.tiff"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    FileDialogRequest request;
    request.memoryName = kDialogSaveImage;
    request.filter = ImageFileFilter();
    request.save = true;
    request.fallbackDir = QString::fromStdString(dir);
    QString shownDir;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        shownDir = dialog->directory().absolutePath();
        dialog->selectNameFilter(QtNameFilters(ImageFileFilter())[row.filter - 1]);
        dialog->selectFile(QString::fromUtf8(row.typed));
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    FileDialogState state;
    ASSERT_TRUE(RunFileDialog(nullptr, request, state));
    EXPECT_EQ(shownDir.toStdString(), dir);
    EXPECT_EQ(state.FilterIndex, row.filter);
    EXPECT_EQ(PicturePathForFilter(state.PathName, state.FilterIndex), dir + "/" + row.saved);
    FileDialogState remembered;
    RestoreFileDialogMemory(kDialogSaveImage, remembered);
    EXPECT_EQ(remembered.FilterIndex, row.filter);
  }
  setenv("TARVEX_INI", TARVEX_BINARY_DIR "/mainframe_test.ini", 1);
}

// The real dialog: the overwrite question names the file the command will write, not the name
// typed. A picture typed as .jpg under the PNG type is written as .png, so an existing .png is
// asked about (and a typed name that exists but is not written is not); answered no, the dialog
// comes back for another name. The same for graph data (written as .csv), setting files and jobs
// (the job, its settings and its picture).
TEST(FileDialogTest, OverwriteQuestionNamesTheFileWritten) {
  App();
  const std::string dir = testing::FreshTestFolder().string();
  setenv("TARVEX_INI", (dir + "/dialogs.ini").c_str(), 1);
  for (const char* name : {"pic1.png", "pic3.jpg", "data.csv", "look.txt", "job-settings.txt"})
    std::ofstream(dir + "/" + name) << "keep";
  CGraphModel model;
  CGraphDocument doc(model);
  using Targets = std::function<std::vector<std::string>(const std::string&, int)>;
  const Targets picture = [](const std::string& p, int i) {
    return std::vector<std::string>{PicturePathForFilter(p, i)};
  };
  const Targets data = [](const std::string& p, int) {
    return std::vector<std::string>{CGraphDocument::WithCsvExtension(p)};
  };
  const Targets asTyped = [](const std::string& p, int) { return std::vector<std::string>{p}; };
  const Targets job = [&](const std::string& p, int) { return doc.JobFiles(p); };
  struct Row {
    const char* name;
    std::string filter;
    int filterIndex;
    Targets targets;
    QString suffix;
    std::vector<const char*> typed;  // typed each time the dialog shows
    std::vector<bool> answers;       // to the questions, in turn
    QStringList asked;               // the names each question gives
    const char* chosen;
  };
  const Row rows[] = {
      {"jpg typed under PNG, no, then a new name",
       ImageFileFilter(),
       1,
       picture,
       {},
       {"pic1.jpg", "pic2.jpg"},
       {false},
       {"pic1.png"},
       "pic2.jpg"},
      {"jpg typed under PNG, yes", ImageFileFilter(), 1, picture, {}, {"pic1.jpg"}, {true}, {"pic1.png"}, "pic1.jpg"},
      {"the typed name exists, the written one does not",
       ImageFileFilter(),
       1,
       picture,
       {},
       {"pic3.jpg"},
       {},
       {},
       "pic3.jpg"},
      {"data typed as .txt is written as .csv",
       kSaveGraphFilter,
       1,
       data,
       "csv",
       {"data.txt", "data2"},
       {false},
       {"data.csv"},
       "data2.csv"},
      {"setting file", kSettingFileFilter, 1, asTyped, "txt", {"look"}, {true}, {"look.txt"}, "look.txt"},
      {"a job's settings beside it",
       "Batch Command File (*.txt)|*.txt||",
       1,
       job,
       "txt",
       {"job.bat"},
       {true},
       {"job-settings.txt"},
       "job.bat"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileDialogRequest request;
    request.memoryName = kDialogSaveImage;
    request.filter = row.filter;
    request.save = true;
    request.defaultSuffix = row.suffix;
    request.fallbackDir = QString::fromStdString(dir);
    request.targets = row.targets;
    size_t typedAt = 0, answerAt = 0;
    int tries = 0, shownFor = 0;
    QStringList asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
          asked << box->text().split(u'\n').first();
          const bool yes = answerAt < row.answers.size() && row.answers[answerAt];
          ++answerAt;
          box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
          return;
        }
      }
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        if (typedAt >= row.typed.size() || ++tries > 200) {
          dialog->reject();
          return;
        }
        dialog->selectNameFilter(QtNameFilters(row.filter)[row.filterIndex - 1]);
        // Typed once the folder's listing has settled: a listing still loading may reset the name.
        if (++shownFor < 5) return;
        shownFor = 0;
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(row.typed[typedAt]));
        static_cast<QDialog*>(dialog)->accept();
        if (!dialog->isVisible()) ++typedAt;
        return;
      }
    });
    poll.start(10);
    FileDialogState state;
    ASSERT_TRUE(RunFileDialog(nullptr, request, state));
    poll.stop();
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(answerAt, row.answers.size());
    EXPECT_EQ(state.PathName, dir + "/" + row.chosen);
  }
  std::ifstream kept(dir + "/pic1.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep") << "nothing is written by the dialog";
  setenv("TARVEX_INI", TARVEX_BINARY_DIR "/mainframe_test.ini", 1);
}

TEST(QtNameFiltersTest, DescriptionsKeptPatternsSeparated) {
  App();
  const QStringList open = QtNameFilters(kOpenGraphFilter);
  ASSERT_EQ(open.size(), 6);
  EXPECT_EQ(open[0].toStdString(), "Supported Files (*.csv,*stl,*.dxf) (*csv *.stl *.dxf *.ply)");
  EXPECT_EQ(open[5].toStdString(), "All Files (*.*) (*)");
  const QStringList save = QtNameFilters(kSaveGraphFilter);
  ASSERT_EQ(save.size(), 1);
  EXPECT_EQ(save[0].toStdString(), "Graph Data File (*.csv) (*.csv)");
  EXPECT_TRUE(QtNameFilters("").isEmpty());
  EXPECT_TRUE(QtNameFilters("|").isEmpty());
}

// The section dialog: opened and closed by its command (checked while open), placed at the
// view's corner, and every control changing the section state that the view draws with.
TEST_F(MainFrameTest, SectionDialogEditsTheCut) {
  QAction* command = frame_->CommandAction(kCmdSection);
  EXPECT_FALSE(command->isEnabled()) << "no data";
  OpenExample();
  // What the graph build does (the offscreen platform has no OpenGL to build with).
  ComputeScales(graph_->Scales, graph_->SameDataScaleFlg);
  graph_->Section.ResetRanges(graph_->Scales);
  ASSERT_TRUE(command->isEnabled());
  EXPECT_EQ(command->text().toStdString(), "断面表示");
  command->trigger();
  CSectionDialog* dialog = frame_->ViewCommands().SectionDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(command->isChecked());
  EXPECT_TRUE(graph_->Section.ShownFlg);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle().toStdString(), "断面表示");
  EXPECT_EQ(dialog->pos(), frame_->View()->mapToGlobal(QPoint(5, 5)));

  const CCrossSection& s = graph_->Section;
  const double lo = s.Minimum[0], hi = s.Maximum[0];
  ASSERT_LT(lo, hi);
  EXPECT_EQ(dialog->ScrollBar()->value(), 500);
  EXPECT_EQ(dialog->ScrollBar()->maximum(), 1000);
  dialog->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog->ScrollBar()->value(), 505);
  EXPECT_NEAR(s.Position[0], lo + (hi - lo) * 0.505, 1e-9);
  dialog->ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_NEAR(s.Position[0], lo + (hi - lo) * 0.495, 1e-9);
  EXPECT_EQ(dialog->PositionEdit()->text().toStdString(), FormatNumber(s.Position[0], 0, 3));

  dialog->AxisButton(1)->click();
  EXPECT_EQ(s.Axis, 1);
  dialog->DirectionButton(kSectionPlus)->click();
  EXPECT_EQ(s.ClipPlane, 2);
  dialog->PositionEdit()->setText(QStringLiteral("abc"));
  dialog->findChild<QPushButton*>()->click();
  EXPECT_DOUBLE_EQ(s.Position[1], std::clamp(0.0, s.Minimum[1], s.Maximum[1]));

  // After a reload the dialog shows the state again.
  graph_->Section.Position[1] = s.Maximum[1];
  ASSERT_TRUE(document_->ReloadCommand());
  EXPECT_EQ(dialog->ScrollBar()->value(), 1000);
  EXPECT_EQ(dialog->PositionEdit()->text().toStdString(), FormatNumber(s.Maximum[1], 0, 3));
  EXPECT_EQ(s.Axis, 1) << "the axis stays for the document's life";

  // Esc or the close box: the cut goes with the dialog.
  dialog->reject();
  QApplication::processEvents();
  EXPECT_EQ(frame_->ViewCommands().SectionDialog(), nullptr);
  EXPECT_FALSE(graph_->Section.ShownFlg);
  EXPECT_FALSE(command->isChecked());
  // And the command opens it again, and closes it again.
  command->trigger();
  ASSERT_NE(frame_->ViewCommands().SectionDialog(), nullptr);
  command->trigger();
  EXPECT_EQ(frame_->ViewCommands().SectionDialog(), nullptr);
  EXPECT_FALSE(graph_->Section.ShownFlg);
}

// The point-information mode through the view's events: a click marks the point under it (in
// device pixels), the status bar reads out the point under the cursor, the marks go to the
// clipboard as a table and go away with the data.
TEST_F(MainFrameTest, PointInformationModeMarksAndReadsPoints) {
  OpenExample();
  frame_->CommandAction(kCmdMousePointInfo)->trigger();
  CViewWindow* view = frame_->View();
  view->resize(400, 300);
  graph_->View.SetWindowSize(view->PixelWidth(), view->PixelHeight());
  graph_->View.SetViewPreset(2);
  // Where point 7 is shown, in the widget's own (logical) coordinates.
  const double* p = graph_->DataSet.Point(7);
  const WorldPoint w = MapToWorld(graph_->Scales, p[0], p[1], p[2]);
  const auto v = MatTransformPoint(graph_->View.ModelMatrix(), w.x, w.y, w.z);
  const double dpr = view->devicePixelRatioF();
  const QPointF at((v[0] / kViewUnitsPerPixel + graph_->View.WindowWidth() / 2.0) / dpr,
                   (graph_->View.WindowHeight() / 2.0 - v[1] / kViewUnitsPerPixel) / dpr);

  const QString text =
      view->PointTextAt(static_cast<int>(std::lround(at.x() * dpr)), static_cast<int>(std::lround(at.y() * dpr)));
  EXPECT_TRUE(text.startsWith(QStringLiteral("点番号 8 "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Data="))) << text.toStdString();
  EXPECT_TRUE(view->PointTextAt(0, 0).isEmpty());

  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(graph_->Selection.Markers.size(), 1u);
  EXPECT_EQ(graph_->Selection.Markers[0].PointIndex, 7);

  ASSERT_TRUE(view->CopyMarkersAsTable());
  const QStringList rows = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toStdString(), "No.\tX\tY\tZ\tData");
  const QStringList cells = rows[1].split(u'\t');
  ASSERT_EQ(cells.size(), 5);
  EXPECT_EQ(cells[1].toDouble(), p[0]);
  EXPECT_EQ(cells[3].toDouble(), p[2]);

  // The marker menu carries delete and copy.
  QMenu* menu = view->MarkerMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->title().toStdString(), "選択点マーカー");
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), "削除");

  ASSERT_TRUE(document_->ReloadCommand());
  EXPECT_TRUE(graph_->Selection.Markers.empty()) << "marks go with the data";
  EXPECT_FALSE(view->CopyMarkersAsTable());
}

}  // namespace
}  // namespace tarvex
