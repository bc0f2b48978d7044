// The main window without a display (Qt's offscreen platform): menu texts and which commands
// are enabled with and without data, the mouse-mode check marks, view directions and fit, mouse,
// wheel and key events reaching the camera through the view, dropped files, and the file dialogs'
// filters. (The offscreen platform has no OpenGL, so the frame is never shown here; the
// end-to-end test draws.)
#include "app/MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/GraphDocument.h"
#include "app/UiFileDialogs.h"
#include "graph/GraphDraw.h"
#include "platform/MessageSink.h"
#include "view/ViewWindow.h"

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
      {kCmdMouseLegendSize, "凡例の拡大・縮小", true},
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

  // A failed open empties the data: the data commands go off again.
  EXPECT_FALSE(document_->OpenCommand(std::string(TARVEX_BINARY_DIR) + "/no-such-file.csv"));
  EXPECT_FALSE(frame_->CommandAction(kCmdReload)->isEnabled());
  EXPECT_TRUE(frame_->CommandAction(kCmdOpen)->isEnabled());
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back(), "Open Error");
}

TEST_F(MainFrameTest, ModeCommandsCheckTheirItem) {
  OpenExample();
  const std::pair<int, int> modes[] = {{kCmdMouseZoom, kMouseZoom},           {kCmdMouseRotate, kMouseRotate},
                                       {kCmdMouseAxisSize, kMouseAxisSize},   {kCmdMouseAxisMove, kMouseAxisMove},
                                       {kCmdMouseLegendMove, kMouseLegendMove}, {kCmdMouseMove, kMouseMove}};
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

  // Without data the item is off and does nothing.
  EXPECT_FALSE(document_->OpenCommand(std::string(TARVEX_BINARY_DIR) + "/no-such-file.csv"));
  graph_->View.SetTranslation(0.5, 0);
  frame_->CommandAction(kCmdFit)->trigger();
  EXPECT_EQ(graph_->View.TranslationX(), 0.5);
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
  QWheelEvent wheel({50, 50}, frame_->View()->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  Send(&wheel);
  EXPECT_NEAR(v.DrawScale(), scale * std::pow(1.02, -6.0), 1e-9);

  // Left drag in the axis-size mode grows the axes, not the graph.
  frame_->SetMouseMode(kMouseAxisSize);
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
  Send(&drop);
  EXPECT_EQ(frame_->windowTitle().toStdString(), "bubbles - Tarvex ver.2.47");
  EXPECT_TRUE(frame_->CommandAction(kCmdReload)->isEnabled());
  EXPECT_EQ(graph_->DataSet.FilePath, (dir + "bubbles.csv").toStdString());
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

}  // namespace
}  // namespace tarvex
